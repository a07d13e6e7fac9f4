#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. The compiler's output goes to
# build/play-build.log and shows only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
mkdir -p build
log=build/play-build.log
echo "Building the game (the first time takes a few minutes)…"
if ! scripts/build.sh build --target purrholm >"$log" 2>&1; then
  tail -n 30 "$log"
  echo "The build failed; all of its output is in $log"
  exit 1
fi
exec build/purrholm
