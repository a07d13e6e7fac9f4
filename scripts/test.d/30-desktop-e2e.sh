#!/usr/bin/env bash
# Plays the real desktop game as a player would, under a virtual X server: a first start
# writes the save, a click on the caldron sets the cat synthesizing, and after closing and
# starting again the cat is restored and the time away is replayed.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 300 800x600
fi

make_work
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME"
save=$(save_file)
fail_logs="$work/run*.log"


press_and_hold() {
  point_at "$window" "$1" "$2"
  xdotool mousedown 1
}
release() { xdotool mouseup 1; }

echo "first start"
start_game run1
wait_for 10 save_has '"elapsed_time": 0' || fail "no save document after the first start"
save_has state_params && fail "the first start saved care parameters"
log_has run1 "^load:$save\$" || fail "no load line naming the save"

echo "click on the caldron"
press_and_hold 150 200
wait_for 10 save_has '"stt": 1,' || fail "stt did not become 1 after the click"
release
stop_game "$pid" run1

echo "start again: restored"
start_game run2
wait_for 10 log_has run2 '^FaceKind.Smile$' || fail "restored cat is not synthesizing"
log_has run2 '^save:' && fail "a restore saved at start"
save_has '"stt": 1,' || fail "the document lost stt 1"
stop_game "$pid" run2

echo "start again after 25 minutes away: the absence is replayed"
# Rewrite the document as if the last save was 25 real minutes ago, half-way into a
# synthesis of 14400 game seconds (20 real minutes): the catch-up must finish it.
now=$(date +%s)
seed_save $((now - 1600)) 100 $((now - 1500)) '{"act": 0, "stt": 1, "mxt": 7200.0, "itm": []}'
start_game run3
wait_for 10 log_has run3 '^Creating item of quality ' || fail "the absence was not replayed"
wait_for 10 save_has '"itm": \[\[1, ' || fail "the replayed item was not saved"
stop_game "$pid" run3

echo "a missing asset is one line naming it and exit status 1"
mkdir "$work/elsewhere"
cp build/purrholm "$work/elsewhere/"
status=0
(cd "$work/elsewhere" && ./purrholm >"$work/missing.out" 2>"$work/missing.err") || status=$?
[ "$status" -eq 1 ] || fail "missing assets gave status $status"
grep -q 'images/cat_body.png' "$work/missing.err" || fail "the error line does not name the file"
[ "$(wc -l <"$work/missing.err" | tr -d ' ')" -le 12 ] || fail "the error is more than a line"

echo "== desktop end to end: ok"
