#!/usr/bin/env bash
# The window coming back, under openbox: a second start shows the running copy's window
# (minimised or behind another window) and exits with status 0, or 1 when the running copy
# does not answer; a click right after restoring a minimised window is played; a window
# resized far beyond any screen is kept to the largest picture the renderer takes, and the
# game goes on.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 400 1024x768
fi

program=$PWD/build/purrholm
make_work
export HOME=$work/home XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_DATA_HOME"
fail_logs="$work/*.out $work/*.err"

# Openbox as installed, without the animation of minimising and restoring: while it runs,
# openbox takes the pointer, and a click then reaches no program at all.
sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' \
  /etc/xdg/openbox/rc.xml >"$work/rc.xml"
start_openbox "$work/openbox.out" --config-file "$work/rc.xml" || fail "openbox did not start"

windows() { xdotool search --onlyvisible --name '^Fernwhistle$' 2>/dev/null | wc -l; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
not_iconic() { ! xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
shown_and_active() { map_state_is IsViewable && not_iconic && active_is "$window"; }
saved_time() { grep -o '"saved_time": [^,}]*' "$(save_file)" 2>/dev/null || true; }
saved_time_is_not() { [ "$(saved_time)" != "$1" ]; }

"$program" >"$work/first.out" 2>&1 &
pid=$!
window=$(game_window) || fail "first copy: no window"
wait_for 10 save_has '"elapsed_time": 0' || fail "first copy: no first-start save"

# second_start <name>: starts a second copy, which must end with status 0 and one line.
second_start() {
  local status=0 lines
  timeout 20 "$program" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  [ "$status" -eq 0 ] || fail "$1: the second copy ended with status $status, not 0"
  lines=$(own_errors "$work/$1.err")
  is_one_line "$lines" && printf '%s\n' "$lines" | grep -q 'already running' ||
    fail "$1: stderr is not one line saying 'already running'"
  grep -q '^\(load\|save\):' "$work/$1.out" && fail "$1: the second copy touched the save"
  wait_for 5 shown_and_active || fail "$1: the window is not mapped, restored and active"
  [ "$(windows)" -eq 1 ] || fail "$1: $(windows) game windows are shown"
  echo "== second start, $1: '$lines', status 0; the window is mapped, not iconic, active"
}

echo "second start while the window is minimised"
xdotool windowminimize "$window"
wait_for 10 map_state_is IsUnMapped || fail "the window did not minimise"
second_start minimised

echo "second start while another window covers the game and has the focus"
xmessage -geometry 1024x768+0+0 "in front" &
pids+=($!)
cover=$(timeout 20 xdotool search --sync --onlyvisible --name '^xmessage$' | tail -n 1) ||
  fail "no covering window"
xdotool windowactivate --sync "$cover"
wait_for 5 active_is "$cover" || fail "the covering window did not take the focus"
second_start covered
kill "${pids[-1]}"

echo "second start when the running copy does not answer: status 1"
kill -STOP "$pid"
status=0
timeout 20 "$program" >"$work/unreachable.out" 2>"$work/unreachable.err" || status=$?
kill -CONT "$pid"
[ "$status" -eq 1 ] || fail "unreachable: the second copy ended with status $status, not 1"
own_errors "$work/unreachable.err" | grep -q 'already running' || fail "unreachable: no line"
[ "$(windows)" -eq 1 ] || fail "unreachable: $(windows) game windows are shown"
echo "== second start, running copy unreachable: status 1, '$(own_errors "$work/unreachable.err")'"

echo "a click right after the window comes back from minimised"
# The pointer leaves the window, the window is minimised, the pointer comes back over where the
# caldron will be (as a hand goes to the taskbar and back), and the click follows as soon as
# the window is mapped again. Every other cycle the pointer only moves after the restore.
# Whether the cat takes the press or not, every press saves.
eval "$(xdotool getwindowgeometry --shell "$window")"
caldron_x=$((X + 300)) caldron_y=$((Y + 400))
cycles=20
for i in $(seq "$cycles"); do
  xdotool mousemove 1 1 windowminimize "$window"
  wait_for 10 map_state_is IsUnMapped || fail "cycle $i: the window did not minimise"
  before=$(saved_time)
  [ $((i % 2)) -eq 0 ] || xdotool mousemove "$caldron_x" "$caldron_y"
  xdotool windowactivate "$window" 2>/dev/null
  wait_for 5 map_state_is IsViewable || fail "cycle $i: the window did not come back"
  xdotool mousemove "$caldron_x" "$caldron_y" click 1
  wait_for 5 saved_time_is_not "$before" || fail "cycle $i: the click right after the restore was lost"
done
echo "== click right after restoring: saved in $cycles of $cycles cycles"

echo "a window of 40000x40000"
geometry() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
within_cap() {
  local w h
  IFS=x read -r w h <<<"$(geometry)"
  [ "$w" -le 8192 ] && [ "$h" -le 8192 ] && [ "$w" -gt 1024 ]
}
progress_lines() { grep -c '^Elapsed time: ' "$work/first.out" || true; }
more_progress_than() { [ "$(progress_lines)" -gt "$1" ]; }
xdotool windowsize "$window" 40000 40000
wait_for 10 within_cap || fail "the window is $(geometry)"
lines=$(progress_lines)
wait_for 15 more_progress_than "$lines" || fail "the game stopped after the resize"
alive "$pid" || fail "the game died at 40000x40000"
rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
[ "$rss" -lt 400 ] || fail "the game holds $rss MB at $(geometry)"
large=$(geometry)
xdotool windowsize "$window" 640 480
wait_for 10 bash -c "xwininfo -id $window | grep -q 'Width: 640'" || fail "the window did not shrink"
before=$(saved_time)
xdotool mousemove --window "$window" 80 300 click 1
wait_for 5 saved_time_is_not "$before" || fail "no press saved after the huge window"
import -window "$window" "$work/after-huge.png"
colours=$(convert "$work/after-huge.png" -unique-colors txt:- | tail -n +2 | wc -l)
[ "$colours" -gt 8 ] || fail "the window shows $colours colours after the huge size"
echo "== 40000x40000: kept at $large, $rss MB resident, game alive; back at 640x480 it draws and saves"

stop_game "$pid" "the first copy"
echo "== desktop return: ok"
