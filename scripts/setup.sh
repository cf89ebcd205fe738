#!/usr/bin/env bash
# Installs every system and npm package the terminal and its tests need.
# Idempotent and quiet when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

APT_PACKAGES=(
  build-essential cmake ninja-build clang lld libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-multimedia-dev qt6-svg-dev
  python3 tzdata qt6-translations-l10n qt6-qpa-plugins libqt6svg6 libgl-dev
  fonts-noto-cjk fonts-noto-color-emoji fonts-noto-core fonts-dejavu-core
  xvfb xauth x11-utils openssl imagemagick sox nodejs npm
  # reading back the menu documents in tests: pdftotext, pdffonts, pdfinfo, pdftoppm
  poppler-utils
  # the program prints finished PDFs by drawing their pages with QtPdf
  qt6-pdf-dev
  # the test peer's spoken announcements
  espeak-ng lame
  # the media backend of the chimes and announcements, needed at run time
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # the Windows host: cross-built with mingw-w64 (windres, dlltool, objdump)
  # and tested under Wine
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed'; then
    missing+=("$p")
  fi
done
# npm may come bundled with a nodesource nodejs; do not ask apt for it then.
if command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [ "$p" = npm ] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if command -v node >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]+"${missing[@]}"}"; do [ "$p" = nodejs ] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The store-server test peer (real socket.io) and the PDF fonts come from npm.
if [ ! -d "$here/tests/peer/node_modules/socket.io" ] ||
   [ "$here/tests/peer/package-lock.json" -nt "$here/tests/peer/node_modules/.package-lock.json" ]; then
  echo "setup: installing the test peer's npm packages"
  (cd "$here/tests/peer" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
if [ ! -f "$here/assets/fonts/node_modules/@expo-google-fonts/noto-sans-sc/400Regular/NotoSansSC_400Regular.ttf" ] ||
   [ "$here/assets/fonts/package-lock.json" -nt "$here/assets/fonts/node_modules/.package-lock.json" ]; then
  echo "setup: installing the document fonts"
  (cd "$here/assets/fonts" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
fi
