#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing else. Silent when all is there.
#   scripts/setup.sh play   what building and running the game needs
#   scripts/setup.sh test   that, and what the tests need (sanitizers, fuzzer, Xvfb, browser,
#                           and the Windows cross-build, Wine and NSIS)
#   scripts/setup.sh art    that, and what tools/gen_art.py needs to redraw the art and
#                           tools/make_fonts.py to remake the fonts
set -euo pipefail
cd "$(dirname "$0")/.."

profile=${1:-play}
packages=(cmake g++ make pkg-config libsdl2-dev nlohmann-json3-dev libstb-dev)
if [ "$profile" = art ]; then
  packages+=(python3 python3-pil)
  packages+=(pcf2bdf fonts-spleen xfonts-base unifont)
fi
if [ "$profile" = test ]; then
  # googletest: the sources the Windows cross-build makes GoogleTest from; ccache: the play
  # script's test builds a copy of the tree the build folder was just made from.
  packages+=(libgtest-dev googletest libbenchmark-dev ccache)
  packages+=(clang libclang-rt-14-dev
             xvfb xauth xdotool x11-utils imagemagick openbox python3
             emscripten chromium
             dpkg-dev fakeroot file lintian appstream desktop-file-utils libglib2.0-bin pngcheck
             faketime libnss-wrapper strace diffoscope-minimal
             mingw-w64 wine wine64 nsis unzip)
  # The drop stages' drag-and-drop helper (tests/drop) is built against Xlib.
  packages+=(gcc libx11-dev)
  # Node.js may come from elsewhere with npm bundled; only ask Debian for what is absent.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" >/dev/null
fi

if [ "$profile" = test ] && [ -f tests/web/package.json ] && [ ! -d tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
