#!/usr/bin/env bash
# The minimised game against the floor of any program that wakes 30 times a second
# (bench/bare_wake), in alternating spans on the same core: a span of the wake floor, then one
# of the game, minimised under openbox in Xvfb, resting at its desk; the game is stopped
# (SIGSTOP) while the floor runs, so that the two never share the core. Prints each round's
# ratio and their median, with the lowest and highest.
#   scripts/measure_minimised.sh [rounds (5)] [seconds per span (20)] [build folder (build)]
#                                [game program (<build folder>/purrholm)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

rounds=${1:-5}
seconds=${2:-20}
build=${3:-build}
program=${4:-$build/purrholm}
if outside_xvfb; then
  scripts/build.sh "$build" --target purrholm --target bare_wake >/dev/null
  export MEASURE_ARGS="$rounds $seconds $build $program"
  rerun_in_xvfb $((120 + 3 * rounds * seconds)) 800x600
fi
read -r rounds seconds build program <<<"$MEASURE_ARGS"
core=$(($(nproc) - 1))

# Nanoseconds on a CPU, summed over the process's threads: far finer than clock ticks.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }

# span <pid>: the process's CPU share over one span, as a percentage of one core.
span() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(cpu_ns "$1")
  sleep "$seconds"
  t1=$(date +%s.%N)
  c1=$(cpu_ns "$1")
  awk -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.4f", 100 * c / 1e9 / (t1 - t0) }'
}

make_work
start_openbox "$work/openbox.log" || fail "openbox did not start"
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$HOME"
# A game saved just now with the cat idling at its desk: the restore puts it there at once.
seed_save $(($(date +%s) - 600)) 600 "" '{"stt": 0, "idt": 0.0}'
taskset -c "$core" "$program" >"$work/game.log" 2>&1 &
pid=$!
window=$(game_window) || fail "no game window"
sleep 9 # start-up and the title card are not part of the figure
xdotool windowminimize "$window"
wait_for 10 map_state_is IsUnMapped || fail "the window did not minimise"
sleep 2

ratios=()
for round in $(seq "$rounds"); do
  kill -STOP "$pid"
  taskset -c "$core" "$build/bench/bare_wake/bare_wake" &
  floor=$!
  pids+=("$floor")
  sleep 1
  wake=$(span "$floor")
  kill "$floor"
  wait "$floor" 2>/dev/null || true
  kill -CONT "$pid"
  sleep 2 # the game plays the stopped time at once: not part of the figure
  game=$(span "$pid")
  ratio=$(awk -v g="$game" -v w="$wake" 'BEGIN { printf "%.2f", g / w }')
  ratios+=("$ratio")
  echo "round $round: bare_wake $wake %, minimised game $game %, ratio $ratio"
done
map_state_is IsUnMapped || fail "the window did not stay minimised"
alive "$pid" || fail "the game ended"
printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END {
  printf "== minimised / bare_wake: median %.2fx (%.2f-%.2f) over %d rounds\n",
    (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2), r[1], r[NR], NR }'
