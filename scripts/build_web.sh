#!/usr/bin/env bash
# Builds the browser version into <folder>/dist: the page, the game, its manifest and icons
# and the offline worker.
#   scripts/build_web.sh [folder] [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
shift || true

# Emscripten's tools find their JavaScript dependencies (acorn) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The compiler must not see the system include folder, so nlohmann's headers are offered from
# a folder that holds just them; stb's headers have a folder of their own already.
mkdir -p "$dir"
headers="$(cd "$dir" && pwd)/headers"
mkdir -p "$headers"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"

# Optimised for speed: the start-up (PNG decoding, the palette) takes a third less time than
# when optimised for size, for some 75 KiB more WebAssembly.
emcmake cmake -S . -B "$dir" -DPURRHOLM_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DPURRHOLM_STB_DIR=/usr/include/stb -DPURRHOLM_JSON_DIR="$headers" "$@" >/dev/null
cmake --build "$dir" -j 2 --target purrholm_dist
