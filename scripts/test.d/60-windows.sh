#!/usr/bin/env bash
# Plays the Windows build as a Windows player would, under Wine in a virtual X server: the
# window opens, a click on the caldron sets the cat synthesizing and the save in the profile's
# AppData shows it, a second copy brings the first one's window back and ends, and the game still saves when the AppData folder
# has a name outside ASCII.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

exe=build-windows/purrholm.exe
if outside_xvfb; then
  mkdir -p build-windows
  scripts/build_windows.sh build-windows >build-windows/build.log 2>&1 ||
    { tail -n 30 build-windows/build.log; echo "FAIL: the Windows build"; exit 1; }
  rerun_in_xvfb 900 800x600
fi

make_work
fail_logs="$work/*.log"
# A prefix of its own, which nothing from an earlier run can have changed. Wine's own .NET and
# HTML engines are not wanted, and asking for them would open dialogs at the first boot.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8

stop_wineserver() { wineserver -k 2>/dev/null || true; }
trap 'stop_wineserver; clean_up' EXIT

echo "first boot of a Wine prefix"
start=$SECONDS
timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot did not finish"
timeout 120 wineserver -w || fail "wineserver did not settle after the first boot"
[ -f "$WINEPREFIX/system.reg" ] || fail "the first boot made no registry"
echo "== wine first boot: $((SECONDS - start)) s"
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
[ -d "$profile/AppData/Roaming" ] || fail "the prefix has no AppData\\Roaming"

start_openbox "$work/openbox.log" || fail "openbox did not start"

# start_game <name>: the program in the background, its output in $work/<name>.log.
start_game() {
  wine "$exe" >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for 30 grep -q '^ColorPalette color count:' "$work/$1.log" || fail "$1: no start-up line"
  window=$(game_window 30) || fail "$1: no window"
}

# close_game <name>: closes the window as a player does (Alt+F4) and waits for the program.
close_game() {
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  wait_for 20 gone "$pid" || fail "$1: did not end when its window was closed"
  wait "$pid" || fail "$1: ended with status $?"
  pid=""
}

save_under() { echo "$1/Tovrane/Purrholm/savedata_0"; }
has_text() { [ -f "$1" ] && grep -q "$2" "$1"; }

echo "start: the window, then a click on the caldron"
save=$(save_under "$profile/AppData/Roaming")
start_game run1
[ "$(xdotool getwindowname "$window")" = Fernwhistle ] || fail "the window has another title"
wait_for 20 has_text "$save" '"elapsed_time": 0' || fail "no save in AppData\\Roaming"
import -window root "$work/run1.png"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "the save does not show the synthesis"
xdotool mouseup 1
grep -q '^load:C:\\users\\.*\\AppData\\Roaming\\Tovrane\\Purrholm\\savedata_0' "$work/run1.log" ||
  fail "the load line does not name the save by its Windows path"

echo "a second copy shows the first one's minimised window and ends"
xdotool windowminimize "$window"
wait_for 10 map_state_is IsUnMapped || fail "the window did not minimise"
status=0
timeout 60 wine "$exe" >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
grep -q '^purrholm: already running; its window is shown' "$work/second.log" ||
  fail "the second copy did not say that it showed the window"
wait_for 10 map_state_is IsViewable || fail "the running copy's window stayed minimised"
[ "$(xdotool search --onlyvisible --name '^Fernwhistle$' | wc -l)" -eq 1 ] ||
  fail "the second copy left a window"
grep -q '^\(load\|save\):' "$work/second.log" && fail "the second copy touched the save"
close_game run1

echo "an AppData folder with a name outside ASCII"
appdata='C:\users\'"$(basename "$profile")"'\Ässets Dätä 猫'
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders]\r\n'
  printf '"AppData"="%s"\r\n\r\n' "${appdata//\\/\\\\}"
  printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]\r\n'
  printf '"AppData"="%s"\r\n' "${appdata//\\/\\\\}"
} | iconv -f UTF-8 -t UTF-16 >"$work/appdata.reg"
timeout 60 wine regedit /S "$work/appdata.reg" || fail "regedit could not set the AppData folder"
timeout 60 wineserver -w
mkdir -p "$profile/Ässets Dätä 猫"
save=$(save_under "$profile/Ässets Dätä 猫")
start_game run2
wait_for 20 has_text "$save" '"elapsed_time": 0' || fail "no save in the non-ASCII AppData folder"
[ -f "$(dirname "$save")/purrholm.lock" ] || fail "no lock file beside that save"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "a second save in the non-ASCII folder failed"
xdotool mouseup 1
close_game run2

echo "== windows: window, click, save, second copy shows the first, non-ASCII AppData: ok"
