#!/usr/bin/env bash
# CPU share and peak resident memory of the real game at rest (past the title card, the cat
# idling at its desk) beside the bare SDL program that presents a 320x240 texture every
# frame, in the same run, each under its own Xvfb display.
#   scripts/measure_game_idle.sh [seconds (50)] [build folder (build)]
# The cat idles for 720 game seconds (60 real seconds) before it sets off for the caldron, so
# after the 9 s warm-up at most 50 s of rest remain to measure.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

seconds=${1:-50}
build=${2:-build}
scripts/build.sh "$build" >/dev/null
make_work

# A game saved just now with the cat idling at its desk: the restore puts it there at once.
export XDG_DATA_HOME=$work/data
seed_save $(($(date +%s) - 600)) 600 "" '{"stt": 0, "idt": 0.0}'

inner=$(pwd)/scripts/measure_idle.sh
in_xvfb 800x600 "$inner" --one "$(pwd)/$build/bench/bare_present/bare_present" "$seconds" 2
in_xvfb 800x600 "$inner" --one "$(pwd)/$build/purrholm" "$seconds" 9
