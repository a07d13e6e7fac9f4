#!/usr/bin/env bash
# CPU share and peak resident memory of the real game at rest (past the title card, the cat
# idling at its desk) beside the bare SDL program that presents a 320x240 texture every
# frame, in the same run, each under its own Xvfb display.
#   scripts/measure_game_idle.sh [seconds (50)] [build folder (build)]
# The cat idles for 720 game seconds (60 real seconds) before it sets off for the caldron, so
# after the 9 s warm-up at most 50 s of rest remain to measure.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--one" ]; then
  # Inner mode, already inside Xvfb: --one <program> <seconds> <warm-up seconds>
  exe=$2 seconds=$3 warmup=$4
  tck=$(getconf CLK_TCK)
  "$exe" >/dev/null 2>&1 &
  pid=$!
  cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
  sleep "$warmup"  # start-up, the title card and the first face are not part of the rest
  t0=$(date +%s.%N)
  c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(date +%s.%N)
  c1=$(cpu_ticks)
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v c="$((c1 - c0))" -v tck="$tck" -v t0="$t0" -v t1="$t1" -v hwm="$hwm" \
    -v name="$(basename "$exe")" \
    'BEGIN { printf "%-14s CPU %5.2f %%   peak RSS %6.1f MB\n", name, 100 * c / tck / (t1 - t0), hwm / 1024 }'
  exit 0
fi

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

inner=$(pwd)/scripts/measure_game_idle.sh
xvfb-run -a -s "-screen 0 800x600x24" "$inner" --one "$(pwd)/$build/bench/bare_present/bare_present" "$seconds" 2
xvfb-run -a -s "-screen 0 800x600x24" "$inner" --one "$(pwd)/$build/purrholm" "$seconds" 9
