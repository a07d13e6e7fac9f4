#!/usr/bin/env bash
# Configures and builds one build folder with two jobs.
#   scripts/build.sh [folder] [extra cmake options...]
set -euo pipefail
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -DPURRHOLM_WERROR=ON "$@" >/dev/null
cmake --build "$dir" -j 2
