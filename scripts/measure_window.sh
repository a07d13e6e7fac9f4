#!/usr/bin/env bash
# The desktop window's costs, measured from outside the real program under Xvfb with openbox:
# - CPU share of the game at rest while visible, minimised and unmapped, one span each, in one
#   run of one process (the cat idling at its desk);
# - the same visible figure against the bare SDL loop (bench/bare_present), in its own Xvfb;
# - the unseen figures against the floor of any program that wakes every frame (bench/bare_wake);
# - time from an F11 (and Alt+Enter) key press to the first frame presented fullscreen, the
#   median of ten, through the present probe (tests/present_probe).
#   scripts/measure_window.sh [seconds per span (30)] [build folder (build)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

case "${1:-}" in
  --bare | --wake | --game) ;;
  *)
    seconds=${1:-30}
    build=${2:-build}
    scripts/build.sh "$build" >/dev/null
    bare=$(in_xvfb 1280x1024 "$script" --bare "$seconds" "$build")
    printf "bare_present   CPU %5.3f %%\n" "$bare"
    wake=$("$script" --wake "$seconds" "$build")
    printf "bare_wake      CPU %5.3f %% (waking 30 times a second, doing nothing)\n" "$wake"
    in_xvfb 1280x1024 "$script" --game "$seconds" "$build" "$bare" "$wake"
    exit
    ;;
esac

mode=$1
seconds=$2
build=$3
bare=${4:-0}
wake=${5:-0}

# Nanoseconds on a CPU, summed over the program's threads: far finer than clock ticks.
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ns += $1} END {printf "%d", ns}'; }

# CPU share over one span, as a percentage of one core.
span() {
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(cpu_ns)
  sleep "$seconds"
  t1=$(date +%s.%N)
  c1=$(cpu_ns)
  awk -v c="$((c1 - c0))" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.3f", 100 * c / 1e9 / (t1 - t0) }'
}

if [ "$mode" = --bare ] || [ "$mode" = --wake ]; then
  if [ "$mode" = --bare ]; then program=bare_present/bare_present; else program=bare_wake/bare_wake; fi
  "$build/bench/$program" &
  pid=$!
  sleep 2
  span
  kill "$pid"
  wait "$pid" || true
  exit 0
fi

make_work
start_openbox /dev/null

# A game saved just now with the cat idling at its desk: the restore puts it there at once.
export XDG_DATA_HOME=$work/data HOME=$work/home
mkdir -p "$HOME"
seed_save $(($(date +%s) - 600)) 600 "" '{"stt": 0, "idt": 0.0}'

probe=$work/probe.log
: >"$probe"
LD_PRELOAD=$(pwd)/$build/tests/present_probe/libpresent_probe.so PRESENT_PROBE_LOG=$probe \
  "$build/purrholm" >"$work/game.log" 2>&1 &
pid=$!
window=$(game_window)

sleep 9 # start-up and the title card are not part of the rest figure
presents_before=$(grep -c ' present ' "$probe" || true)
visible=$(span)
presents_visible=$(($(grep -c ' present ' "$probe" || true) - presents_before))
xdotool windowminimize "$window"
wait_for 10 map_state_is IsUnMapped
minimised=$(span)
xdotool windowactivate "$window"
wait_for 10 map_state_is IsViewable
xdotool windowunmap "$window"
wait_for 10 map_state_is IsUnMapped
hidden=$(span)
xdotool windowmap "$window"
wait_for 10 map_state_is IsViewable
awk -v v="$visible" -v m="$minimised" -v h="$hidden" -v b="$bare" -v w="$wake" 'BEGIN {
  printf "purrholm       CPU visible %5.3f %% (%.3fx the bare loop)\n", v, (b > 0 ? v / b : 0)
  printf "purrholm       CPU minimised %5.3f %% (%.2fx visible)   unmapped %5.3f %% (%.2fx visible)\n",
    m, (v > 0 ? m / v : 0), h, (v > 0 ? h / v : 0)
  printf "               the wake floor alone is %.2fx visible\n", (v > 0 ? w / v : 0)
  printf "               minimised is %.2fx the wake floor, unmapped %.2fx\n",
    (w > 0 ? m / w : 0), (w > 0 ? h / w : 0) }'

# Key press to the first fullscreen frame, and back.
fullscreen_ms() {
  local key=$1 before t0 t1
  before=$(grep -c " present 1280x1024" "$probe" || true)
  t0=$(date +%s.%N)
  xdotool key --window "$window" "$key"
  wait_for 10 bash -c "[ \$(grep -c ' present 1280x1024' '$probe') -gt $before ]"
  t1=$(grep " present 1280x1024" "$probe" | tail -n 1 | cut -d' ' -f1)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f\n", (b - a) * 1000 }'
  xdotool key --window "$window" "$key"
  wait_for 10 bash -c "xwininfo -id $window | grep -q 'Width: 640'"
  # Let the window settle back before the next press.
  before=$(grep -c ' present ' "$probe")
  wait_for 10 bash -c "[ \$(grep -c ' present ' '$probe') -gt $before ]" || true
}
times=()
for i in $(seq 5); do times+=("$(fullscreen_ms F11)" "$(fullscreen_ms alt+Return)"); done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {
  printf "fullscreen     key press to the first fullscreen frame: median %d ms (min %d, max %d, %d presses)\n",
    (a[int((NR + 1) / 2)] + a[int(NR / 2) + 1]) / 2, a[1], a[NR], NR }'
echo "(presents while visible at rest: $presents_visible in ${seconds} s; load average $(cut -d' ' -f1-3 /proc/loadavg))"
