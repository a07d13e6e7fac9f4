#!/usr/bin/env bash
# Configures and builds one build folder (relative to the repository) with two jobs, warnings
# as errors. Everything that builds build/ comes through here, so that it is always configured
# the same way and a build for playing leaves nothing to rebuild for the tests.
#   scripts/build.sh [folder (build)] [extra cmake options...] [--target <target>]...
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/build_options.sh
read_build_options build "$@"

# With ccache, a second folder built from the same sources reuses these objects wherever the
# two lie (the play script's test builds a copy of the tree).
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -DPURRHOLM_WERROR=ON "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build "$dir" -j 2 "${targets[@]}"
