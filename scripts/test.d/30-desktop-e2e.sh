#!/usr/bin/env bash
# Plays the real desktop game as a player would, under a virtual X server: a first start
# writes the save, a click on the caldron sets the cat synthesizing, and after closing and
# starting again the cat is restored and the time away is replayed.
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ -z "${PURRHOLM_E2E_INNER:-}" ]; then
  [ -x build/purrholm ] || scripts/build.sh build >/dev/null
  export PURRHOLM_E2E_INNER=1
  exec timeout 300 xvfb-run -a -s "-screen 0 800x600x24" bash "$0"
fi

work=$(mktemp -d)
export XDG_DATA_HOME=$work/data
mkdir -p "$XDG_DATA_HOME"
save=$XDG_DATA_HOME/Tovrane/Purrholm/savedata_0
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for log in "$work"/run*.log; do [ -e "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }; done
  exit 1
}

# Polls a command every tenth of a second until it succeeds or the seconds run out.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

start_game() {
  build/purrholm >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for 20 grep -q '^ColorPalette color count:' "$work/$1.log" || fail "$1: no start-up line"
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Fernwhistle$' | head -n 1) ||
    fail "$1: no window"
}

stop_game() {
  kill -TERM "$pid"
  local status=0
  wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "game did not end on SIGTERM"
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "game ended with status $status"
}

save_has() { [ -f "$save" ] && grep -q "$1" "$save"; }
log_has() { grep -q "$2" "$work/$1.log"; }

# Logical screen point (x, y) is window point (2x, 2y): the window is shown at scale 2.
press_and_hold() {
  xdotool mousemove --window "$window" $((2 * $1)) $((2 * $2))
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
stop_game

echo "start again: restored"
start_game run2
wait_for 10 log_has run2 '^FaceKind.Smile$' || fail "restored cat is not synthesizing"
log_has run2 '^save:' && fail "a restore saved at start"
save_has '"stt": 1,' || fail "the document lost stt 1"
stop_game

echo "start again after 25 minutes away: the absence is replayed"
# Rewrite the document as if the last save was 25 real minutes ago, half-way into a
# synthesis of 14400 game seconds (20 real minutes): the catch-up must finish it.
now=$(date +%s)
awk -v now="$now" 'BEGIN {
  printf "{\"start_time\": %d.0, \"elapsed_time\": 100.0, \"saved_time\": %d.0, ", now - 1600, now - 1500
  printf "\"state_params\": {\"act\": 0, \"stt\": 1, \"mxt\": 7200.0, \"itm\": []}}"
}' >"$save"
start_game run3
wait_for 10 log_has run3 '^Creating item of quality ' || fail "the absence was not replayed"
wait_for 10 save_has '"itm": \[\[1, ' || fail "the replayed item was not saved"
stop_game

echo "a missing asset is one line naming it and exit status 1"
mkdir "$work/elsewhere"
cp build/purrholm "$work/elsewhere/"
status=0
(cd "$work/elsewhere" && ./purrholm >"$work/missing.out" 2>"$work/missing.err") || status=$?
[ "$status" -eq 1 ] || fail "missing assets gave status $status"
grep -q 'images/cat_body.png' "$work/missing.err" || fail "the error line does not name the file"
[ "$(wc -l <"$work/missing.err" | tr -d ' ')" -le 12 ] || fail "the error is more than a line"

echo "== desktop end to end: ok"
