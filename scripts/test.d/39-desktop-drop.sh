#!/usr/bin/env bash
# A save file dropped onto the desktop window, as a player brings a cat over from the browser:
# a real drag-and-drop under Xvfb with openbox (tests/drop/xdnd_drop.c speaks the X protocol
# for it). A good file from a folder with a name outside ASCII is stored byte for byte, the
# save before it kept aside, and the game goes on with the new cat at once, without the title
# card, with a sign; a damaged file and a huge one are refused with one sign and change nothing.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

desktop_stage 300 800x600
save=$(save_file)
folder=$(dirname "$save")
fail_logs="$work/*.log"
mkdir -p build/desktop-drop

log_count() { grep -c "$1" "$work/game.log" || true; }
more_than() { [ "$($1 "$2")" -gt "$3" ]; }
no_sign() { ! window_shows_sign && [ -s "$work/window-320.png" ]; }
kept_copies() { find "$folder" -maxdepth 1 -name 'savedata_0.before-open-*' | sort; }


# The back wall of a room where nothing moves (the bookshelf and the broom, logical pixels) as
# the headless render of a new game has it once the title card has gone: an F12 picture, which
# never holds a sign, that matches it has no title card over it.
shows_the_room() {
  local before differing
  before=$(log_count '^Screenshot saved: ')
  xdotool key --window "$window" F12
  wait_for 5 more_than log_count '^Screenshot saved: ' "$before" || fail "F12 saved nothing"
  picture=$(grep '^Screenshot saved: ' "$work/game.log" | tail -n 1 | sed 's/^Screenshot saved: //')
  convert "$picture" -sample 25% "$work/picture-320.png"
  differing=$(compare -metric AE "$work/picture-320.png[160x140+80+0]" \
    "tests/golden/new_game_226.png[160x140+80+0]" null: 2>&1) || true
  [ "$differing" = 0 ]
}

# A document in the game's own text form, started and last saved the given seconds ago; the cat
# sleeps, so no face close-up covers the back wall, and a short absence brings no day banner.
document() {
  local now start
  now=$(date +%s)
  start=$((now - $1))
  printf '{"start_time": %d.25, "elapsed_time": %d.5, "saved_time": %d.75, "state_params": {"act": 0, "stt": 2, "stm": 0.5, "hlt": 0.9, "cct": 1.0, "ext": 1.0, "idt": 0.0, "mxt": 0.0, "rdt": 0.0, "slt": 1.0, "clt": 0.0, "cha": 0.0, "skl": 1.25, "mny": %s, "itm": []}}' \
    "$start" $(($1 - $2 - 1)) $((now - $2 - 1)) "$3"
}

start_openbox "$work/openbox.log" || fail "openbox did not start"
document 600 5 5.0 >"$work/before.json"
mkdir -p "$folder"
cp "$work/before.json" "$save"
start_game game
wait_for 20 log_has game '^Elapsed time: ' || fail "the game did not catch up"

echo "a good file from a folder named joé日本: stored as it is, the save before kept, played at once"
offered_folder="$work/joé日本"
mkdir -p "$offered_folder"
offered="$offered_folder/Fernwhistle save 2026-12-14.json"
document 900 5 777.0 >"$offered"
drop_file "$window" "$offered"
wait_for 5 log_has game '^Playing on dropped save ' || fail "the drop was not taken"
wait_for 5 window_shows_sign || fail "no sign in the window after the drop"
cp "$work/window.png" build/desktop-drop/window-save-dropped.png
[ "$(log_count '^ColorPalette color count:')" -eq 2 ] || fail "the game did not start again"
[ "$(kept_copies | wc -l)" -eq 1 ] || fail "kept: $(kept_copies)"
cmp -s "$(kept_copies)" "$work/before.json" || fail "the kept copy is not the save before the drop"
cmp -s "$save" "$offered" || fail "the stored save is not the dropped file: $(cat "$save")"
wait_for 5 shows_the_room || fail "the title card or something else covers the room after the drop"
grep -A4 '^Params:' "$work/game.log" | tail -n 4 | grep -q 'mny: 777.00' ||
  fail "the game did not go on with the dropped cat"
echo "== good file: stored byte for byte, $(basename "$(kept_copies)") kept, the new cat played without the title card"

refused() {
  local what=$1 file=$2 stored signs restarts
  stored=$(sha256sum <"$save")
  signs=$(log_count '^Dropped file refused: ')
  restarts=$(log_count '^ColorPalette color count:')
  wait_for 15 no_sign || fail "$what: a sign is still shown before the drop"
  drop_file "$window" "$file"
  wait_for 5 more_than log_count '^Dropped file refused: ' "$signs" || fail "$what: not refused"
  wait_for 5 window_shows_sign || fail "$what: no sign in the window"
  cp "$work/window.png" "build/desktop-drop/window-$what-refused.png"
  [ "$(sha256sum <"$save")" = "$stored" ] || fail "$what: the stored save changed"
  [ "$(kept_copies | wc -l)" -eq 1 ] || fail "$what: a copy was kept"
  [ "$(log_count '^ColorPalette color count:')" -eq "$restarts" ] || fail "$what: the game started again"
  alive "$pid" || fail "$what: the game ended"
  echo "== $what file: refused with a sign, nothing changed"
}

echo "a damaged file and a huge one: refused with one sign, nothing changed"
document 900 5 1.0 | head -c 60 >"$work/damaged.json"
refused damaged "$work/damaged.json"
{ document 900 5 2.0 | head -c 40; head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' 7; echo '}'; } >"$work/huge.json"
refused huge "$work/huge.json"
stop_game "$pid" "the game"
echo "== desktop drop: ok"
