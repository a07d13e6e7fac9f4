#!/usr/bin/env bash
# Coming back to the game, in a real window: a save from 3 days ago shows the account of the
# absence over the scene once the title card has gone, and the F12 picture taken meanwhile has
# only the scene; a save from 2 seconds ago shows nothing over the scene. The game runs with
# the machine's own sound: without a sound card, the terminal has the program's one line about
# it and none of the sound library's.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

desktop_stage 200 1024x768
fail_logs="$work/*.log"

# box_at_bottom <png> <scale>: whether the picture has the notices' box at its bottom edge:
# one colour along the box's bottom border (logical row 235) and another along the padding row
# above it, from one side of the box to the other.
colours_of_row() {
  convert "$1" -crop "$((300 * $2))x1+$((10 * $2))+$(($3 * $2))" +repage -unique-colors txt:- |
    tail -n +2 | awk '{print $3}'
}
box_at_bottom() {
  local border padding
  border=$(colours_of_row "$1" "$2" 235)
  padding=$(colours_of_row "$1" "$2" 233)
  [ "$(printf '%s\n' "$border" | wc -l)" -eq 1 ] && [ "$(printf '%s\n' "$padding" | wc -l)" -eq 1 ] &&
    [ "$border" != "$padding" ]
}
shot() { import -window "$window" "$work/$1.png"; }
shows_box() { shot "$1" && box_at_bottom "$work/$1.png" 2; }
progress_lines_at_least() { [ "$(grep -c '^Elapsed time: ' "$work/$1.log")" -ge "$2" ]; }

echo "a save from 3 days ago"
now=$(date +%s)
away=$((3 * 86400 + 4 * 3600))
items='[[1, 0.5], [1, 0.5], [1, 0.5], [1, 0.5]]'
seed_save $((now - away - 100)) 100 $((now - away)) "{\"stt\": 4, \"itm\": $items}"
start_game days
wait_for 5 log_has days '^Creating item of quality ' || fail "the absence was not replayed"
shows_box under-title && fail "the account shows under the title card"
wait_for 20 shows_box account || fail "no account over the scene after the title card"
xdotool key --window "$window" F12
wait_for 5 log_has days '^Screenshot saved: ' || fail "F12 saved no picture"
picture=$(sed -n 's/^Screenshot saved: //p' "$work/days.log" | tail -n 1)
box_at_bottom "$picture" 4 && fail "the account is in the F12 picture"
# Kept for a look: the window with the account, and the picture F12 took of it.
mkdir -p test-logs
cp "$work/account.png" test-logs/away-window.png
cp "$picture" test-logs/away-f12.png
echo "== 3 days away: the account shows over the scene after the title card, not in the F12 picture (test-logs/away-window.png, away-f12.png)"
stop_game "$pid" days

echo "a save from 2 seconds ago"
now=$(date +%s)
seed_save $((now - 102)) 100 $((now - 2)) '{"stt": 0}'
start_game seconds
# The progress block comes every 5 real seconds from the first frame: after the third, the
# title card (7.5 s) has gone and an account would still show.
wait_for 30 progress_lines_at_least seconds 3 || fail "the game did not run 10 seconds"
shows_box after-title && fail "something shows over the scene after 2 seconds away"
stop_game "$pid" seconds
echo "== 2 seconds away: nothing over the scene after the title card"

if log_has seconds '^No sound device: running silently$'; then
  log_has seconds '^ALSA lib' && fail "the sound library's complaints reach the terminal"
  echo "== no sound device: the program's own line, none of the sound library's"
fi
echo "== desktop away: ok"
