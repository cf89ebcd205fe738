#!/usr/bin/env bash
# Runs the Windows host's test driver under Wine on a virtual X display.
#   run_wine_tests.sh <windows build folder>
# The Wine prefix lives in the build folder (made on the first run); the
# display is one of its own, large enough for the window at 144 DPI.
set -euo pipefail
build=$(cd "$1" && pwd)

if [ -z "${TALVORIN_WINE_DISPLAY_STARTED:-}" ]; then
  export TALVORIN_WINE_DISPLAY_STARTED=1
  exec xvfb-run --auto-servernum --server-args="-screen 0 2560x1600x24 -nolisten tcp" \
       "$0" "$@"
fi

export WINEPREFIX="$build/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINESERVER

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "run_wine_tests: making the Wine prefix $WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
# One wine server for this run, ended with it.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

status=0
wine "$build/host_wine_tests.exe" "${@:2}" || status=$?
exit "$status"
