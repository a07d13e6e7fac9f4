#!/usr/bin/env bash
# The desktop window as a player meets it, in a virtual X server with openbox as window
# manager: F12 saves the frame as a crisp picture, F11 and Alt+Enter switch fullscreen and a
# click still lands on the caldron there, M silences the chime, a minimised or unmapped window
# shows nothing and comes back whole, losing the X connection ends the program at once, and
# without a display it refuses to start. A preloaded probe (tests/present_probe) records every
# present and every sound sent to SDL's disk audio driver.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 300 1280x1024
fi

screen_w=1280
screen_h=1024
make_work
export HOME=$work/home XDG_DATA_HOME=$work/data
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config" "$XDG_DATA_HOME"
save=$(save_file)
probe=$work/probe.log
sound=$work/sound.raw
fail_logs="$work/*.log"

log_count() { grep -c "$1" "$work/game.log" || true; }
probe_count() { grep -c " $1" "$probe" 2>/dev/null || true; }
more_than() { [ "$($1 "$2")" -gt "$3" ]; }
file_size() { stat -c %s "$1" 2>/dev/null || echo 0; }
at_least_bytes() { [ "$(file_size "$1")" -ge "$2" ]; }
nonzero_bytes_after() { tail -c +$(($2 + 1)) "$1" | tr -d '\0' | wc -c; }
has_sound_after() { [ "$(nonzero_bytes_after "$1" "$2")" -gt 0 ]; }
geometry() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
now() { date +%s.%N; }

# Presses at a point of the window (a logical point at scale 2 windowed, at scale 4 and
# centred in fullscreen) until the save holds the text.
click() {
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  wait_for 10 save_has "$3" || fail "no save with $3 after a click at $1,$2"
  xdotool mouseup 1
}

start_probed_game() {
  : >"$probe"
  LD_PRELOAD=$(pwd)/build/tests/present_probe/libpresent_probe.so PRESENT_PROBE_LOG=$probe \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$sound start_game game
  wait_for 10 more_than probe_count present 0 || fail "no frame presented"
}

# The parts of a frame that do not move in a new game once the title card has gone: the
# bookshelf and broom on the back wall, and the sofa (logical pixels, WxH+X+Y).
static_regions=("160x140+80+0" "78x120+0+95")
golden=tests/golden/new_game_226.png

# Whether the 320x240 picture matches the headless render of a new game where nothing moves.
matches_headless() {
  local region differing
  for region in "${static_regions[@]}"; do
    differing=$(compare -metric AE "$1[$region]" "$golden[$region]" null: 2>&1) || true
    [ "$differing" = 0 ] || return 1
  done
}

last_screenshot=""
screenshot_matches() {
  local before
  before=$(log_count '^Screenshot saved: ')
  xdotool key --window "$window" F12
  wait_for 5 more_than log_count '^Screenshot saved: ' "$before" || fail "F12 saved nothing"
  last_screenshot=$(grep '^Screenshot saved: ' "$work/game.log" | tail -n 1 | sed 's/^Screenshot saved: //')
  convert "$last_screenshot" -sample 25% "$work/shot-320.png"
  matches_headless "$work/shot-320.png"
}

echo "without a display: one line and status 1"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY build/purrholm >"$work/nodisplay.out" 2>"$work/nodisplay.err" || status=$?
[ "$status" -eq 1 ] || fail "no display gave status $status"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] || fail "more than one line: $(cat "$work/nodisplay.err")"
grep -q 'cannot open a window: ' "$work/nodisplay.err" || fail "no reason given"
[ ! -e "$save" ] || fail "a game without a window saved"
echo "== no display: $(cat "$work/nodisplay.err")"

echo "SDL's dummy video driver, chosen explicitly, still runs"
env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/purrholm >"$work/dummy.log" 2>&1 &
pid=$!
wait_for 20 save_has '"elapsed_time": 0' || fail "the dummy driver did not run the game"
stop_game "$pid" "the dummy driver"
rm -rf "${XDG_DATA_HOME:?}/$save_vendor"

echo "window manager"
start_openbox "$work/openbox.log" || fail "openbox did not start"

# _NET_WM_ICON as the icon files give it: width, height, then 0xAARRGGBB per pixel.
icon_property_from_files() {
  local size hex
  for size in 16 24 32 48 64; do
    echo "$size"
    echo "$size"
    convert "icons/purrholm-$size.png" -depth 8 txt:- | tail -n +2 |
      sed 's/.*#\(..\)\(..\)\(..\)\(..\) .*/\4\1\2\3/' | while read -r hex; do printf '%d\n' "0x$hex"; done
  done
}

echo "F12: the frame at 4x into the pictures folder that user-dirs.dirs names"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$HOME/.config/user-dirs.dirs"
start_probed_game
geometry_is 640x480 || fail "the window opened at $(geometry)"
# The window's limits are set once its first frame is shown.
minimum_size() { xprop -id "$window" WM_NORMAL_HINTS | grep 'minimum size' | tr -dc '0-9 ' | xargs; }
minimum_size_is() { [ "$(minimum_size)" = "$1" ]; }
wait_for 5 minimum_size_is "320 240" || fail "minimum size $(minimum_size), not 320 by 240"
xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr ',' '\n' | tr -d ' ' >"$work/icon.actual"
icon_property_from_files >"$work/icon.expected"
cmp -s "$work/icon.actual" "$work/icon.expected" ||
  fail "the window icon is not the 16, 24, 32, 48 and 64 px icons"
echo "== window: 640x480, at least 320x240, icon the cat's face at 16, 24, 32, 48 and 64 px"
# Each try writes a new file; the title card and the face close-up hide the room at first.
wait_for 30 screenshot_matches || fail "no screenshot matches the headless render"
case "$last_screenshot" in
  "$HOME/Bilder/Purrholm/Fernwhistle "*.png) ;;
  *) fail "screenshot saved as $last_screenshot" ;;
esac
[ "$(identify -format '%wx%h' "$last_screenshot")" = 1280x960 ] || fail "screenshot not 1280x960"
pngcheck -q "$last_screenshot" >/dev/null || fail "pngcheck refuses the screenshot"
# Crisp: every 4x4 block is one colour.
convert "$work/shot-320.png" -sample 400% "$work/shot-blocks.png"
differing=$(compare -metric AE "$last_screenshot" "$work/shot-blocks.png" null: 2>&1) || true
[ "$differing" = 0 ] || fail "the screenshot is not made of 4x4 blocks ($differing pixels)"
echo "== F12: $(basename "$last_screenshot"), $(file_size "$last_screenshot") bytes, static regions as the headless render"

# The frame loop's signs sit in a box along the picture's bottom edge, whose border is one
# colour along logical row 235 from x 4 to 315; the scene has no such line there.
box_row_colours() { convert "$1" -crop 312x1+4+235 +repage -unique-colors txt:- | tail -n +2 | wc -l; }
window_picture() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -sample 50% "$work/window-320.png"
}
sign_shown() { window_picture && [ "$(box_row_colours "$work/window-320.png")" -eq 1 ]; }
sign_gone() { window_picture && [ "$(box_row_colours "$work/window-320.png")" -gt 1 ]; }

echo "F12 and M: a sign in the window for about 2 s, never in the saved picture"
wait_for 5 sign_gone || fail "a sign is still shown before F12"
before=$(log_count '^Screenshot saved: ')
xdotool key --window "$window" F12
wait_for 5 more_than log_count '^Screenshot saved: ' "$before" || fail "F12 saved nothing"
wait_for 2 sign_shown || fail "no sign in the window after F12"
# Kept for a look: the window with its sign, and the picture F12 saved without it.
mkdir -p build/desktop-signs
cp "$work/window.png" build/desktop-signs/window-picture-saved.png
sign_picture=$(grep '^Screenshot saved: ' "$work/game.log" | tail -n 1 | sed 's/^Screenshot saved: //')
convert "$sign_picture" -sample 25% "$work/sign-shot-320.png"
cp "$sign_picture" build/desktop-signs/saved-picture.png
[ "$(box_row_colours "$work/sign-shot-320.png")" -gt 1 ] || fail "the saved picture holds the sign"
signed_at=$(now)
wait_for 5 sign_gone || fail "the sign stayed"
shown_for=$(awk -v a="$(now)" -v b="$signed_at" 'BEGIN { printf "%.1f", a - b }')
echo "== F12 sign: shown, gone after ${shown_for} s, not in $(basename "$sign_picture")"
offs=$(log_count '^Sound off$')
ons=$(log_count '^Sound on$')
xdotool key --window "$window" m
wait_for 5 more_than log_count '^Sound off$' "$offs" || fail "M gave no line"
wait_for 2 sign_shown || fail "no sign in the window after M"
cp "$work/window.png" build/desktop-signs/window-sound-off.png
wait_for 5 sign_gone || fail "the sound sign stayed"
xdotool key --window "$window" m
wait_for 5 more_than log_count '^Sound on$' "$ons" || fail "M again gave no line"
wait_for 2 sign_shown || fail "no sign in the window after M again"
wait_for 5 sign_gone || fail "the sound sign stayed"
echo "== M signs: Sound off, Sound on, each shown and gone"

echo "F11: fullscreen at scale 4, centred, and a click still lands on the caldron"
t0=$(now)
xdotool key --window "$window" F11
wait_for 10 geometry_is ${screen_w}x${screen_h} || fail "F11 left the window at $(geometry)"
wait_for 10 grep -q " present ${screen_w}x${screen_h}" "$probe" || fail "no fullscreen frame"
t1=$(grep " present ${screen_w}x${screen_h}" "$probe" | head -n 1 | cut -d' ' -f1)
top=$(((screen_h - 960) / 2))
import -window root "$work/fullscreen.png"
convert "$work/fullscreen.png" -crop "1280x960+0+$top" +repage -sample 25% "$work/fullscreen-320.png"
matches_headless "$work/fullscreen-320.png" || fail "the fullscreen picture is not the frame at scale 4"
border=$(convert "$work/fullscreen.png" -crop "${screen_w}x${top}+0+0" -unique-colors txt:- | tail -n +2 | awk '{print $3}')
[ "$border" = "#000000" ] || fail "the border is not the background colour: $border"
click $((150 * 4 + 2)) $((top + 200 * 4 + 2)) '"stt": 1,'
echo "== F11: fullscreen frame $(awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.0f", (b - a) * 1000}') ms after the key; the click on the caldron saved stt 1"
xdotool key --window "$window" alt+Return
wait_for 10 geometry_is 640x480 || fail "Alt+Enter left the window at $(geometry)"

echo "M: no sound after the mute, sound again after the second press"
# The disk driver writes what the device plays, silence included, in real time; a device
# opened again (it closes after a quiet while) starts the file afresh.
mark() {
  mark_opens=$(probe_count audio-open)
  mark_closes=$(probe_count audio-close)
  mark_size=$(file_size "$sound")
  mark_presents=$(probe_count present)
}
sound_since_mark() {
  local from=$mark_size
  [ "$(probe_count audio-open)" -gt "$mark_opens" ] && from=0
  has_sound_after "$sound" "$from"
}
# Long enough for a chime started at the mark to reach the file, or the device closed. A
# device already closed at the mark (quiet for a while) writes nothing more unless a chime
# opens it again, so there a few frames after the mark are long enough.
chime_time_since_mark() {
  [ "$(probe_count audio-close)" -gt "$mark_closes" ] ||
    at_least_bytes "$sound" $((mark_size + 2 * 22050 * 2)) ||
    { [ "$mark_opens" -eq "$mark_closes" ] && [ "$(probe_count audio-open)" -eq "$mark_opens" ] &&
      [ "$(probe_count present)" -ge $((mark_presents + 3)) ]; }
}
wait_for 10 more_than probe_count audio-queue 0 || fail "the press played no chime"
mark
wait_for 10 chime_time_since_mark || fail "the disk audio stopped"
sound_since_mark || has_sound_after "$sound" 0 || fail "the chime was not recorded"
offs=$(log_count '^Sound off$')
xdotool key --window "$window" m
wait_for 5 more_than log_count '^Sound off$' "$offs" || fail "no line for the mute"
mark
queued=$(probe_count audio-queue)
unpaused=$(probe_count audio-unpause)
click $((2 * 128)) $((2 * 80)) '"stt": 3,'  # the bookshelf: a press, which chimes
mark_presents=$(probe_count present)
wait_for 10 chime_time_since_mark || fail "the disk audio stopped"
sound_since_mark && fail "sound was recorded while muted"
[ "$(probe_count audio-open)" -eq "$mark_opens" ] || fail "a muted chime opened the device"
[ "$(probe_count audio-queue)" -eq "$queued" ] || fail "a muted chime was queued"
[ "$(probe_count audio-unpause)" -eq "$unpaused" ] || fail "a muted chime started the device"
ons=$(log_count '^Sound on$')
xdotool key --window "$window" m
wait_for 5 more_than log_count '^Sound on$' "$ons" || fail "no line for the unmute"
mark
click $((2 * 150)) $((2 * 200)) '"stt": 1,'
wait_for 10 sound_since_mark || fail "no sound after the unmute"
echo "== M: 'Sound off', nothing recorded for a press while muted; 'Sound on', the next press chimes"

# While nobody can see the window the game goes on (a progress block every 5 s) without one
# present; back on screen it presents at once.
presents=0
no_presents_while() {
  local what=$1 blocks
  blocks=$(log_count '^Elapsed time: ')
  wait_for 15 more_than log_count '^Elapsed time: ' "$blocks" || fail "$what: the game stopped"
  presents=$(probe_count present)
  blocks=$(log_count '^Elapsed time: ')
  wait_for 15 more_than log_count '^Elapsed time: ' "$blocks" || fail "$what: the game stopped"
  [ "$(probe_count present)" -eq "$presents" ] ||
    fail "$what: $(($(probe_count present) - presents)) presents while it could not be seen"
}

echo "minimised and unmapped: updates go on, presents stop; back, they resume"
wait_for 10 more_than probe_count present "$(probe_count present)" || fail "no presents while visible"
xdotool windowminimize "$window"
wait_for 10 map_state_is IsUnMapped || fail "the window did not minimise"
no_presents_while minimised
xdotool windowactivate "$window"
wait_for 10 map_state_is IsViewable || fail "the window did not come back"
wait_for 10 more_than probe_count present "$presents" || fail "no present after the restore"
xdotool windowunmap "$window"
wait_for 10 map_state_is IsUnMapped || fail "the window did not unmap"
no_presents_while unmapped
xdotool windowmap "$window"
wait_for 10 map_state_is IsViewable || fail "the window did not map again"
wait_for 10 more_than probe_count present "$presents" || fail "no present after mapping again"
echo "== minimised and unmapped: no present over two progress blocks each; presents resume on return"
stop_game "$pid" "the windowed game"

echo "F12 where no folder can be made: one line, and the game carries on"
HOME=/proc start_probed_game
xdotool key --window "$window" F12
wait_for 5 log_has game '^Screenshot not saved: ' || fail "no line for a screenshot that failed"
click $((2 * 150)) $((2 * 200)) '"stt": 1,'
stop_game "$pid" "the game without a pictures folder"
echo "== F12 failing: $(grep '^Screenshot not saved: ' "$work/game.log")"

echo "losing the X connection ends the program within 2 s, ten times out of ten"
for i in $(seq 10); do
  build/purrholm >"$work/lost.log" 2>&1 &
  pid=$!
  window=$(game_window) || fail "loop $i: no window"
  xdotool windowkill "$window"
  wait_for 2 gone "$pid" || fail "loop $i: still running 2 s after losing the display"
  wait "$pid" || true
  pid=""
  grep -q '^purrholm: lost the connection to the display$' "$work/lost.log" || fail "loop $i: no line"
done
echo "== lost X connection: gone within 2 s in 10 of 10 loops, with one line"

echo "the X server itself going away: the same, three times"
for i in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 640x480x24 3>"$work/display" >/dev/null 2>&1 &
  xserver=$!
  wait_for 20 test -s "$work/display" || fail "server $i: no display number"
  display=:$(cat "$work/display")
  DISPLAY=$display build/purrholm >"$work/lost.log" 2>&1 &
  pid=$!
  DISPLAY=$display game_window >/dev/null || fail "server $i: no window"
  kill "$xserver"
  wait "$xserver" || true
  : >"$work/display"
  wait_for 2 gone "$pid" || fail "server $i: still running 2 s after the server went"
  wait "$pid" || true
  pid=""
  grep -q '^purrholm: lost the connection to the display$' "$work/lost.log" || fail "server $i: no line"
done
echo "== X server gone: the program ended within 2 s in 3 of 3 loops, with one line"

echo "== desktop window: ok"
