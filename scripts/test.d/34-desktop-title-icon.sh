#!/usr/bin/env bash
# The window's icon where a player sees it smallest: in openbox's title bar. With a title font
# that makes the bar's icon 16 px, openbox must draw the 16 px picture the window offers,
# pixel for pixel, instead of blurring a larger one down.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build --target purrholm >/dev/null
  rerun_in_xvfb 120 1024x768
fi

make_work
export HOME=$work/home XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_DATA_HOME"
fail_logs="$work/*.log"
icon=icons/purrholm-16.png

# Openbox's own settings, but with a 9 point title font: its title bar then holds a 16 px icon.
sed -e '0,/<size>8<\/size>/s//<size>9<\/size>/' /etc/xdg/openbox/rc.xml |
  sed -e '0,/<size>8<\/size>/s//<size>9<\/size>/' >"$work/rc.xml"
start_openbox "$work/openbox.log" --config-file "$work/rc.xml" || fail "openbox did not start"

build/purrholm >"$work/game.log" 2>&1 &
pid=$!
window=$(game_window) || fail "no window"
read -r x y < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')

# The title bar: the strip above the window's left end, where openbox puts the icon.
title_bar() {
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "60x30+$((x - 10))+$((y - 30))" +repage "$work/title.png"
}
# The icon's first row of ink starts one pixel in from its left and top. Openbox blends the
# icon onto the bar, which may move a channel by one.
icon_origin() {
  convert "$work/title.png" -depth 8 txt:- | tail -n +2 | awk '
    function near(a, b) { return a - b <= 2 && b - a <= 2 }
    { split($1, p, "[,:]"); split($2, c, "[(),]")
      if (near(c[2], 43) && near(c[3], 30) && near(c[4], 46)) { print p[1] - 1, p[2] - 1; exit } }'
}
has_ink() { title_bar && [ -n "$(icon_origin)" ]; }
# Laid over what openbox drew, the 16 px picture changes nothing (beyond that rounding) if that
# is what it drew. The game hands over its list of icons before it shows the window; the bar
# is polled all the same, since openbox draws it on its own time.
differing=unknown
icon_matches() {
  has_ink || return 1
  read -r ix iy < <(icon_origin)
  convert "$work/title.png" -crop "16x16+$ix+$iy" +repage "$work/drawn.png"
  convert "$work/drawn.png" "$icon" -compose over -composite "$work/expected.png"
  differing=$(compare -metric AE -fuzz 1.5% "$work/drawn.png" "$work/expected.png" null: 2>&1) || true
  [ "$differing" = 0 ]
}
wait_for 10 has_ink || fail "no icon ink in the title bar"
wait_for 10 icon_matches ||
  fail "the title bar's icon is not the 16 px picture ($differing pixels differ)"
opaque=$(convert "$icon" -alpha extract -threshold 50% -format '%[fx:mean*w*h]' info:)
stop_game "$pid" "the game"
echo "== title bar: the 16 px icon drawn pixel for pixel ($opaque opaque pixels) at $((x - 10 + ix)),$((y - 30 + iy))"
