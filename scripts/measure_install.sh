#!/usr/bin/env bash
# What installing costs: the size of the Debian package and of the installed files, and the
# start-up time of an installed copy beside the program in the build folder, measured in turns
# in one run (scripts/measure_startup.sh, from exec to the first frame under Xvfb).
#   scripts/measure_install.sh [runs (10)] [build folder (build)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

runs=${1:-10}
build=${2:-build}
scripts/build.sh "$build" >/dev/null
make_work

# kilobytes <folder>: the files' own sizes, and the disk they take.
sizes() {
  echo "$(du -sk --apparent-size "$1" | cut -f1) KB of files, $(du -sk "$1" | cut -f1) KB on disk"
}

rm -f "$build"/purrholm_*.deb
cmake --build "$build" --target package >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb=$(ls "$build"/purrholm_*.deb)
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes," \
  "Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KB"
dpkg-deb -x "$deb" "$work/root"
echo "unpacked package (/usr, program stripped): $(sizes "$work/root")"

cmake --install "$build" --prefix "$work/plain" >/dev/null
echo "cmake --install: $(sizes "$work/plain"), of which the program" \
  "$(du -k --apparent-size "$work/plain/bin/purrholm" | cut -f1) KB (with debug information)"
cmake --install "$build" --prefix "$work/stripped" --strip >/dev/null
echo "cmake --install --strip: $(sizes "$work/stripped")"

echo
scripts/measure_startup.sh "$runs" "$build" purrholm "$work/stripped/bin/purrholm" \
  "$work/root/usr/games/purrholm" |
  sed "s|^purrholm,|$build/purrholm (source tree),|
       s|^$work/stripped/bin/purrholm,|installed by cmake --install --strip,|
       s|^$work/root/usr/games/purrholm,|unpacked from the package,|"
