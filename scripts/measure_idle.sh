#!/usr/bin/env bash
# Compares the framework at rest with a bare SDL program that uploads and presents a
# 320x240 texture at scale 2 every frame: CPU share and peak resident memory of each,
# measured from outside the process, each under its own Xvfb display.
#   scripts/measure_idle.sh [seconds (30)] [build folder (build)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ "${1:-}" = "--one" ]; then
  # Inner mode, already inside Xvfb: --one <program> <seconds> [warm-up seconds (2)]
  # (scripts/measure_game_idle.sh measures the game with this too.)
  exe=$2
  seconds=$3
  warmup=${4:-2}
  tck=$(getconf CLK_TCK)
  "$exe" >/dev/null 2>&1 &
  pid=$!
  cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
  sleep "$warmup"  # start-up (and the game's title card) is not part of the idle figure
  t0=$(date +%s.%N)
  c0=$(cpu_ticks)
  sleep "$seconds"
  t1=$(date +%s.%N)
  c1=$(cpu_ticks)
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v c="$((c1 - c0))" -v tck="$tck" -v t0="$t0" -v t1="$t1" -v hwm="$hwm" -v name="$(basename "$exe")" \
    'BEGIN { printf "%-14s CPU %5.2f %%   peak RSS %6.1f MB\n", name, 100 * c / tck / (t1 - t0), hwm / 1024 }'
  exit 0
fi

seconds=${1:-30}
build=${2:-build}
scripts/build.sh "$build" >/dev/null
for exe in "$build/bench/bare_present/bare_present" "$build/bench/idle_scene/idle_scene"; do
  in_xvfb 800x600 "$script" --one "$exe" "$seconds"
done
