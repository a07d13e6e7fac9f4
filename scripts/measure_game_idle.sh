#!/usr/bin/env bash
# CPU share and peak resident memory of the real game at rest (past the title card, the cat
# idling at its desk) beside the bare SDL program that presents a 320x240 texture every
# frame, in the same run, each under its own Xvfb display.
#   scripts/measure_game_idle.sh [seconds (50)] [build folder (build)]
# The cat idles for 720 game seconds (60 real seconds) before it sets off for the caldron, so
# after the 9 s warm-up at most 50 s of rest remain to measure.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-50}
build=${2:-build}
scripts/build.sh "$build" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A game saved just now with the cat idling at its desk: the restore puts it there at once.
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME/Tovrane/Purrholm"
now=$(date +%s)
printf '{"start_time": %d.0, "elapsed_time": 600.0, "state_params": {"stt": 0, "idt": 0.0}}' $((now - 600)) \
  >"$XDG_DATA_HOME/Tovrane/Purrholm/savedata_0"

inner=$(pwd)/scripts/measure_idle.sh
xvfb-run -a -s "-screen 0 800x600x24" "$inner" --one "$(pwd)/$build/bench/bare_present/bare_present" "$seconds" 2
xvfb-run -a -s "-screen 0 800x600x24" "$inner" --one "$(pwd)/$build/purrholm" "$seconds" 9
