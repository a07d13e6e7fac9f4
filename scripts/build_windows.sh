#!/usr/bin/env bash
# Cross-builds purrholm.exe for 64-bit Windows with mingw-w64, against SDL2 built from Debian's
# own libsdl2 source package as a static library (fetched and built once, kept in the folder).
#   scripts/build_windows.sh [folder (build-windows)] [extra cmake options...] [--target <t>]...
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_options.sh
read_build_options build-windows "$@"

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
sdl_prefix=$dir/sdl2

# Debian's source lists, as deb-src lines in a list of our own, so that the machine's apt
# configuration stays as it is.
write_source_list() {
  local list=$1
  : >"$list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$list"
  fi
  local sources
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "")
          for (i = split(suites, s, " "); i > 0; i--)
            for (j = split(uris, u, " "); j > 0; j--)
              print "deb-src" (key != "" ? " [signed-by=" key "]" : "") " " u[j] " " s[i] " " components
        types = uris = suites = components = key = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      { field = $1; sub(/:$/, "", field); $1 = ""; sub(/^ /, "") }
      field == "Types" { types = $0 } field == "URIs" { uris = $0 }
      field == "Suites" { suites = $0 } field == "Components" { components = $0 }
      field == "Signed-By" { key = $0 }
      END { flush() }' "$sources" >>"$list"
  done
  for sources in /etc/apt/sources.list.d/*.list; do
    [ -f "$sources" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$sources" >>"$list"
  done
}

fetch_sdl_source() {
  local apt=$dir/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/source"
  write_source_list "$apt/sources.list"
  local apt_options=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=-
                     -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -q)
  if ! apt-get "${apt_options[@]}" update >"$apt/update.log" 2>&1 ||
     ! (cd "$apt/source" && apt-get "${apt_options[@]}" source libsdl2 >"$apt/source.log" 2>&1); then
    echo "build_windows: cannot fetch Debian's libsdl2 source (apt-get source libsdl2 with deb-src lines from /etc/apt; see $apt/*.log)" >&2
    exit 1
  fi
  find "$apt/source" -maxdepth 1 -type d -name 'libsdl2-*' | head -n 1
}

build_sdl() {
  [ -f "$sdl_prefix/lib/libSDL2.a" ] && return
  local source
  source=$(fetch_sdl_source)
  cmake -S "$source" -B "$dir/sdl2-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl_prefix" \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$dir=." \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$dir/sdl2-build.log" 2>&1
  cmake --build "$dir/sdl2-build" -j 2 >>"$dir/sdl2-build.log" 2>&1
  cmake --install "$dir/sdl2-build" >>"$dir/sdl2-build.log" 2>&1
}

build_sdl

# The compiler must not see the host's include folder, so the header-only libraries are
# offered from a folder that holds just them.
headers=$dir/headers
mkdir -p "$headers"
ln -sfn /usr/include/nlohmann "$headers/nlohmann"

# The asset pack is made at build time by a program that runs here, so it is built natively.
pack_maker=$dir/asset-pack-maker
scripts/build.sh "$pack_maker" -DPURRHOLM_TESTS=OFF --target purrholm_asset_pack >/dev/null

cmake -S . -B "$dir" -DPURRHOLM_WERROR=ON -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DPURRHOLM_HOST_ASSET_PACK="$pack_maker/purrholm_asset_pack" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$sdl_prefix" -DPURRHOLM_TESTS=OFF \
  -DPURRHOLM_STB_DIR=/usr/include/stb -DPURRHOLM_JSON_DIR="$headers" "${options[@]}" >/dev/null
cmake --build "$dir" -j 2 "${targets[@]}"
