#!/usr/bin/env bash
# The desktop program in a hostile process environment, played under a virtual X server:
# started with standard streams closed, piped into a reader that stops after two lines, with a
# folder where a lock file used to go, and started a second time on a save that a running copy
# holds.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 300 800x600
fi

program=$PWD/build/purrholm
make_work
fail_logs="$work/*/$save_subfolder/savedata_0 $work/*.out $work/*.err"
fail_tail=20

windows() { xdotool search --onlyvisible --name '^Fernwhistle$' 2>/dev/null | wc -l; }

# Presses a piece of furniture at logical point (x, y) (the window shows the screen at scale 2)
# until the save shows the activity that the piece starts. A release and a press that fall into
# one frame are one held button to the game, so each try lets go first, for a tenth of a second
# as a player's hand would, and the try is repeated while the deadline allows.
press() {
  local window=$1 data=$2 x=$3 y=$4 stt=$5 deadline=$((SECONDS + 20))
  point_at "$window" "$x" "$y"
  until xdotool mouseup 1 sleep 0.1 mousedown 1 && wait_for 2 save_has "\"stt\": $stt,"; do
    [ $SECONDS -lt $deadline ] || fail "$data: the press at $x, $y was not saved"
  done
  xdotool mouseup 1
}
press_caldron() { press "$1" "$2" 150 200 1; }
press_sofa() { press "$1" "$2" 40 150 2; }

# Gives the games that follow a data folder of their own, named $data.
use_data() {
  data=$1
  export XDG_DATA_HOME=$work/$data
  mkdir -p "$XDG_DATA_HOME"
}

# Takes the game just started in the background as $pid, to be killed at exit if need be, and
# waits for its window ($window).
watch_game() {
  pid=$!
  pids+=("$pid")
  window=$(game_window) || fail "$1: no window"
}

# A game started with some standard streams closed still opens its window, saves its first
# start and a press, and ends cleanly. Closed descriptors must not be taken over by the X
# connection, whose protocol the log lines would then corrupt.
for streams in "stdout" "stdin stdout stderr"; do
  use_data "closed-${streams// /-}"
  case $streams in
    stdout) "$program" >&- 2>"$work/$data.err" & ;;
    *) "$program" <&- >&- 2>&- & ;;
  esac
  watch_game "$data"
  wait_for 10 save_has '"elapsed_time": 0' || fail "$data: no first-start save"
  press_caldron "$window" "$data"
  alive "$pid" || fail "$data: the game ended after the press"
  stop_game "$pid" "$data"
  # Log lines must not have gone into a file that took a closed descriptor's number.
  [ "$(head -c 15 "$(save_file)")" = '{"start_time": ' ] || fail "$data: the save holds log lines"
  ! grep -q '^\(load\|save\):' "$(save_file)" || fail "$data: the save holds log lines"
  echo "== ok closed $streams: window, first-start save, press saved, clean end"
done

# Piped into a reader that takes two lines and leaves: the game is not killed by the closed
# pipe and carries on saving.
use_data piped
mkfifo "$work/pipe"
head -n 2 <"$work/pipe" >"$work/head.out" &
reader=$!
"$program" >"$work/pipe" 2>"$work/piped.err" &
watch_game piped
wait_for 20 gone "$reader" || fail "piped: head did not stop after two lines"
[ "$(wc -l <"$work/head.out")" -eq 2 ] || fail "piped: head did not get two lines"
press_caldron "$window" "$data"
# The press writes several lines into the closed pipe; the game must still be there after them.
press_sofa "$window" "$data"
alive "$pid" || fail "piped: the game ended after its output was closed"
stop_game "$pid" "$data"
echo "== ok piped into head -n 2: two lines read, game kept running and saving, clean end"

# A folder where an older version kept its lock file is left alone: the save's folder itself is
# locked, and the game is played and saved without a word about it.
use_data unlockable
mkdir -p "$XDG_DATA_HOME/$save_subfolder/savedata_0.lock"
"$program" >"$work/unlockable.out" 2>&1 &
watch_game unlockable
press_caldron "$window" "$data"
if grep -q '^Exception ' "$work/unlockable.out"; then
  fail "unlockable: $(grep '^Exception ' "$work/unlockable.out")"
fi
stop_game "$pid" "$data"
echo "== ok a folder at the old lock file's name: no complaint, game played and saved"

# A second copy on a save that a running copy holds gets the running copy's window shown, says
# so in one line and leaves before it opens a window; the first copy's save is left alone.
use_data shared
"$program" >"$work/first.out" 2>&1 &
watch_game "first copy"
first=$pid
wait_for 10 save_has '"elapsed_time": 0' || fail "first copy: no first-start save"
before=$(cat "$(save_file)")
status=0
timeout 20 "$program" >"$work/second.out" 2>"$work/second.err" || status=$?
[ "$status" -eq 0 ] || fail "second copy: exit status $status, not 0"
lines=$(own_errors "$work/second.err")
is_one_line "$lines" && printf '%s\n' "$lines" | grep -q 'already running' ||
  fail "second copy: stderr is not one line saying 'already running'"
grep -q '^\(load\|save\):' "$work/second.out" && fail "second copy: touched the save"
[ "$(cat "$(save_file)")" = "$before" ] || fail "second copy: the save changed"
[ "$(windows)" -eq 1 ] || fail "second copy: $(windows) game windows are shown"
press_caldron "$window" "$data"
echo "== ok second copy: '$lines', status 0, no window, save untouched"

# The lock goes with the process, however it ends: a copy on the same save starts once the
# holder has been killed.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
"$program" >"$work/third.out" 2>&1 &
watch_game "third copy, after the first was killed"
wait_for 10 grep -q '^FaceKind.Smile$' "$work/third.out" || fail "third copy: the cat was not restored"
stop_game "$pid" "third copy"
echo "== ok after the holder is killed: the next copy starts and restores the cat"
