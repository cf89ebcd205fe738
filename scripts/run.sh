#!/usr/bin/env bash
# Builds the terminal and runs it against the demo store: the test peer with
# its sample menu, orders and staff, on a loopback port, and a virtual
# thermal printer whose tickets become pictures in build/demo-printer/usb/.
# The demo keeps its preferences in build/demo-home, away from a real
# terminal's settings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

port=${TALVORIN_DEMO_PORT:-3001}
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target talvorin app -j "$(nproc)"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# Waits up to 10 s for a line that begins with $2 in the log $1.
wait_for_line() {
  for _ in $(seq 1 100); do
    grep -q "^$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The demo store, open around the clock so that every screen can be tried at
# any hour; TALVORIN_DEMO_HOURS=sample keeps the sample opening hours (the
# store is then closed outside them, in the store's zone).
hours=()
[ "${TALVORIN_DEMO_HOURS:-}" = sample ] || hours=(--open-around-the-clock)
log="$root/build/demo-store.log"
node "$root/tests/peer/server.js" --port "$port" --demo "${hours[@]}" >"$log" 2>&1 </dev/null &
pids+=($!)
wait_for_line "$log" LISTENING || { echo "run: the demo store did not start:"; cat "$log"; exit 1; }
echo "run: demo store at http://127.0.0.1:$port (log: $log)"

# A virtual thermal printer in the demo's own device folder: the terminal
# lists it and prints to it like to a real one; every ticket it prints
# becomes a picture beside the device.
printer_root="$root/build/demo-printer"
printer="$printer_root/usb/lp0"
printer_log="$root/build/demo-printer.log"
node "$root/tests/peer/virtual_printer.js" --device "$printer" >"$printer_log" 2>&1 </dev/null &
pids+=($!)
wait_for_line "$printer_log" READY || { echo "run: the virtual printer did not start:"; cat "$printer_log"; exit 1; }
export TALVORIN_PRINTER_DEVICE_FOLDER="$printer_root"
echo "run: virtual printer at $printer; printed tickets appear as $printer_root/usb/ticket-0001.png, ..."

# Point the terminal at the store through its "custom_server_url"
# preference, and at the virtual printer as the printer it used last, with
# automatic kitchen printing on unless the demo's settings say otherwise.
export XDG_DATA_HOME="$root/build/demo-home"
prefs="$XDG_DATA_HOME/Talvorin/talvorin/shared_preferences.json"
mkdir -p "$(dirname "$prefs")"
python3 - "$prefs" "http://127.0.0.1:$port" "$printer" <<'PY'
import json, os, sys, tempfile
path, url, printer = sys.argv[1], sys.argv[2], sys.argv[3]
try:
    with open(path, encoding="utf-8") as f:
        prefs = json.load(f)
    if not isinstance(prefs, dict):
        prefs = {}
except (OSError, ValueError):
    prefs = {}
prefs["custom_server_url"] = url
prefs["last_linux_printer"] = printer
if "auto_print_kitchen" not in prefs:
    prefs["auto_print_kitchen"] = True
    prefs["auto_print_kitchen_screen"] = True
fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path))
with os.fdopen(fd, "w", encoding="utf-8") as f:
    json.dump(prefs, f, ensure_ascii=False, indent=2)
os.replace(tmp, path)
PY

# No desktop session (a server, a container): use a virtual display.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  display=":${TALVORIN_XVFB_DISPLAY:-77}"
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY="$display"
  sleep 1
  echo "run: no display found; the terminal runs on the virtual display $display"
fi

"$root/build/talvorin" "$@"
