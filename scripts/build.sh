#!/usr/bin/env bash
# Configures and builds one build folder (relative to the repository) with two jobs, warnings
# as errors. Everything that builds build/ comes through here, so that it is always configured
# the same way and a build for playing leaves nothing to rebuild for the tests.
#   scripts/build.sh [folder (build)] [extra cmake options...] [--target <target>]...
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true

options=()
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --target) targets+=(--target "$2"); shift 2 ;;
    *) options+=("$1"); shift ;;
  esac
done

cmake -S . -B "$dir" -DPURRHOLM_WERROR=ON "${options[@]}" >/dev/null
cmake --build "$dir" -j 2 "${targets[@]}"
