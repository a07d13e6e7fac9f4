#!/usr/bin/env bash
# Plays the real desktop game, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/purrholm), for about a minute under a virtual X server:
#   1. a cat last saved five years ago, while the clock stood before its start time (a
#      negative elapsed time), with skill and money beyond any 64-bit integer: the long
#      catch-up, then clicks on every piece of furniture;
#   2. a record holding numbers far outside their ranges (concentration 1e10, stamina 1e10,
#      health -1e10, skill 1e300, money -1.5e19): the gauges and read-outs draw them for half
#      a minute of clicks and key presses.
# Each run must end cleanly on SIGTERM, with no sanitizer report; leaks inside system
# libraries are suppressed by library name in tests/lsan-suppressions.txt.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

game=build-asan/purrholm
start_seconds=60
if outside_xvfb; then
  scripts/build.sh build-asan -DPURRHOLM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  rerun_in_xvfb 240 800x600
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan-suppressions.txt:print_suppressions=1

make_work
export XDG_DATA_HOME=$work/data
fail_logs="$work/*.log"
fail_tail=60


# SIGTERM ends the frame loop; the sanitizers then check for leaks and report at exit.
stop_run() {
  local status=0
  end_game "$pid" "$1" 60 || status=$?
  pid=""
  if grep -qE 'Sanitizer|runtime error' "$work/$1.log"; then fail "$1: sanitizer report"; fi
  [ "$status" -eq 0 ] || fail "$1: ended with status $status"
  echo "$1: ended cleanly"
  sed -n '/Suppressions used:/,/^$/p' "$work/$1.log"
}

# Clicks on a piece at logical point (x, y) (the window shows it at scale 2) and waits until
# the save holds that press. The game reads the button once per frame, so a release and the
# next press inside one frame would look like one long hold: like a player's hand, the button
# stays up for a moment after each click. Should a frame still miss it, the click is repeated.
click() {
  local act=$1 x=$2 y=$3
  for _ in 1 2 3 4 5; do
    point_at "$window" "$x" "$y" mousedown 1 || fail "the game window is gone"
    if wait_for 5 save_has "\"act\": $act,"; then
      xdotool mouseup 1 sleep 0.2
      return 0
    fi
    xdotool mouseup 1 sleep 0.2
  done
  fail "five clicks on act $act were not saved"
}

# Every piece in turn, sofa to desk, until the seconds run out.
click_around() {
  local run=$1 seconds=$2 clicks=0 end=$((SECONDS + $2))
  local pieces=("1 40 160" "2 128 80" "3 165 200" "4 228 90" "5 285 186")
  while [ $SECONDS -lt $end ]; do
    for piece in "${pieces[@]}"; do
      # shellcheck disable=SC2086
      click $piece
      clicks=$((clicks + 1))
    done
  done
  echo "$run: $clicks clicks in $seconds s"
  total_clicks=$((total_clicks + clicks))
}

total_clicks=0

now=$(date +%s)
year=31557600

echo "run 1: five years away, saved before the start time"
seed_save $((now - 3600)) $((-5 * year)) $((now - 5 * year - 3600)) \
  '{"act": 0, "stt": 1, "stm": 0.7, "hlt": 0.9, "cct": 0.8, "mxt": 7000.0, "skl": 1.5e19, "mny": 1e19, "itm": [[1, 0.5], [2, 0.25]]}'
started=$SECONDS
start_game run1
wait_for 120 log_has run1 '^save:' || fail "run1: the catch-up did not save"
catch_up=$((SECONDS - started))
echo "run 1: catch-up done and saved after $catch_up s"
log_has run1 '^Day changed\.$' || fail "run1: five years passed without a day change"
# An hour's replay would finish the one item under way; five years fill the pile.
made=$(grep -c '^Creating item of quality ' "$work/run1.log" || true)
[ "$made" -ge 10 ] || fail "run1: five years made only $made items"
click_around run1 20
stop_run run1

echo "run 2: numbers far outside their ranges"
seed_save $((now - 600)) 599 $((now - 1)) \
  '{"act": 0, "stt": 3, "stm": 1e10, "hlt": -1e10, "cct": 1e10, "skl": 1e300, "mny": -1.5e19, "itm": [[1, 0.0], [1, 1.0]]}'
start_game run2
click_around run2 25
# The cursor is on the desk after the last click; one to the right is the sofa. A space in
# the same frame as the arrow would still press the desk, so it is repeated until it does not.
xdotool windowfocus --sync "$window" key Right || fail "run2: the game window is gone"
pressed=""
for _ in 1 2 3 4 5; do
  xdotool sleep 0.2 key space
  if wait_for 5 save_has '"act": 1,'; then pressed=yes; break; fi
done
[ -n "$pressed" ] || fail "run2: the sofa pressed by keys was not saved"
stop_run run2

echo "== sanitized game: no report in two runs, $total_clicks clicks;" \
  "five years caught up in $catch_up s, out-of-range numbers drawn"
