#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake -S . -B build >/dev/null
cmake --build build -j 2 --target purrholm
exec build/purrholm
