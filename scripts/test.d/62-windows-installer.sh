#!/usr/bin/env bash
# The Windows installer as a player meets it, under Wine in a virtual X server, in a profile
# named outside ASCII (C:\users\jörg猫): an earlier version is installed and its game is playing
# when the silent installer runs, which closes that game (it ends as when its window is closed,
# with status 0), replaces the program and drops the file the earlier version had and this one has
# not; the Start-menu shortcut starts the game; a game that does not answer makes the silent
# installer fail with a non-zero status and leave every file as it was; the uninstaller asks the
# player to close the running game and uninstalls on Retry once it is closed; the silent
# uninstaller, run while the game plays, closes it and takes everything away but the save.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  mkdir -p build-windows
  scripts/build_windows.sh build-windows --target package >build-windows/build.log 2>&1 ||
    { tail -n 30 build-windows/build.log; echo "FAIL: the Windows build"; exit 1; }
  rerun_in_xvfb 600 1024x768
fi

installer=$(find build-windows -maxdepth 1 -name 'purrholm-*-win64.exe' -printf '%T@ %p\n' |
  sort -n | tail -n 1 | cut -d' ' -f2)
[ -n "$installer" ] || fail "the build made no installer"
# What CPack made the installer from: its script and the folder of files it packs.
cpack_dir=build-windows/_CPack_Packages/win64/NSIS
[ -f "$cpack_dir/project.nsi" ] || fail "no installer script in $cpack_dir"
version=$(sed -n 's/.*Version = "\([^"]*\)".*/\1/p' src/world.h)

make_work
fail_logs="$work/*.log"
export LC_ALL=C.UTF-8 USER="jörg猫"
# Ends this script's own Wine prefix alone, never one it did not boot.
stop_wineserver() { [ "${WINEPREFIX:-}" != "$work/prefix" ] || wineserver -k 2>/dev/null || true; }
trap 'stop_wineserver; clean_up' EXIT

echo "an earlier version, built from this installer's script with one file more"
# Its program differs by a few bytes at the end, which Windows does not load.
older=$work/older
cp -r "$cpack_dir/$(basename "$installer" .exe)" "$older"
printf 'older' >>"$older/purrholm.exe"
echo retired >"$older/images/retired.png"
sed -e "s|^!define INST_DIR .*|!define INST_DIR \"$older\"|" \
    -e "s|^OutFile .*|OutFile \"$work/older.exe\"|" \
    -e 's|"DisplayVersion" "[^"]*"|"DisplayVersion" "0.99"|' \
    -e 's|^Section "Uninstall"$|&\n  Delete "$INSTDIR\\images\\retired.png"|' \
    "$cpack_dir/project.nsi" >"$work/older.nsi"
for line in "!define INST_DIR \"$older\"" "OutFile \"$work/older.exe\"" \
            '  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "0.99"' \
            '  Delete "$INSTDIR\images\retired.png"'; do
  grep -qxF "$line" "$work/older.nsi" || fail "the earlier version's script lacks the line: $line"
done
makensis -V2 "$work/older.nsi" >"$work/makensis.log" 2>&1 || fail "makensis could not build it"

echo "first boot of a Wine prefix whose user is $USER"
boot_wine_prefix "$work/prefix"
# Keeps the shortcuts out of this machine's own application menus.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
profile=$WINEPREFIX/drive_c/users/$USER
[ -d "$profile/AppData/Roaming" ] || fail "the prefix has no profile $USER"
start_openbox "$work/openbox.log" || fail "openbox did not start"

installed=$profile/AppData/Local/Programs/Fernwhistle
shortcut='C:\users\'"$USER"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\Fernwhistle.lnk'
save=$profile/AppData/Roaming/$save_subfolder/savedata_0
has_text() { [ -f "$1" ] && grep -q "$2" "$1"; }

# The installed files, one path a line with its size, folders with a trailing /.
installed_files() {
  find "$installed" -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P %s\n' \) | sort
}
# The same with each file's time, to tell that nothing was written.
installed_state() { find "$installed" -mindepth 1 -printf '%P %s %T@\n' | sort; }

# The DisplayVersion of the uninstall entry, as Wine writes it out once every program ended.
entry_version() {
  timeout 60 wineserver -w
  key='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fernwhistle]' awk '
    index($0, ENVIRON["key"]) == 1 { on = 1; next }
    /^$/ { on = 0 }
    on && /^"DisplayVersion"=/' "$WINEPREFIX/user.reg" | cut -d'"' -f4
}

# start_game <name> <program>: the program in the background, its output in $work/<name>.log;
# sets $pid and $window.
start_game() {
  wine "$2" >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for 30 grep -qs '^ColorPalette color count:' "$work/$1.log" || fail "$1: no start-up line"
  window=$(game_window 30) || fail "$1: no window"
}

# game_ended <name>: the game ended by itself within 20 s, with status 0.
game_ended() {
  wait_for 20 gone "$pid" || fail "$1: the game still runs"
  wait "$pid" || fail "$1: the game ended with status $?"
  pid=""
}

# dialogs <n>: whether the uninstaller shows n windows (its page, a message box over it).
dialogs() {
  [ "$(xdotool search --onlyvisible --name '^Fernwhistle Uninstall' 2>/dev/null | wc -l)" -eq "$1" ]
}

# show_screen <name>: what the screen showed, for a failure: the visible windows' names in the
# log, the picture in test-logs/<name>.png.
show_screen() {
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "window $id: $(xdotool getwindowname "$id" 2>/dev/null)"
  done
  import -window root "test-logs/$1.png" 2>/dev/null || true
}

# press_until <window> <key> <command...>: presses the key in the window until the command
# succeeds, within 40 s: a dialog may take a key before its page is ready for it, and a loaded
# machine can be slow to show the next one.
press_until() {
  local window=$1 key=$2 deadline=$((SECONDS + 40))
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    xdotool windowactivate --sync "$window" key --clearmodifiers "$key" 2>/dev/null || true
    wait_for 1 "$@" && return
  done
}

timeout 60 wine "$work/older.exe" /S || fail "the earlier version's installer ended with status $?"
[ "$(entry_version)" = 0.99 ] || fail "the earlier version left no uninstall entry"
[ -f "$installed/images/retired.png" ] || fail "the earlier version did not install its file"

echo "the silent installer over the earlier version's running game"
start_game older "$installed/purrholm.exe"
start=$EPOCHREALTIME
timeout 60 wine "$installer" /S >"$work/install.log" 2>&1 || fail "the installer ended with status $?"
install_seconds=$(awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.1f", end - start }')
game_ended older
cmp -s "$installed/purrholm.exe" build-windows/purrholm.exe || fail "the old program stayed"
diff <(cd "$cpack_dir/$(basename "$installer" .exe)" &&
       find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P %s\n' \) | sort) \
     <(installed_files | grep -v '^Uninstall.exe ') >"$work/upgrade.log" ||
  fail "after the upgrade the folder holds other files than this version's"
[ "$(entry_version)" = "$version" ] || fail "the uninstall entry does not name version $version"

echo "the Start-menu shortcut starts the game in the profile $USER"
rm -f "$save"
timeout 30 wine start "$shortcut" >"$work/start.log" 2>&1 || fail "start ended with status $?"
window=$(game_window 30) || fail "the shortcut started no game"
wait_for 20 has_text "$save" '"elapsed_time": 0' || fail "the game it started made no save"
pid=$(xdotool getwindowpid "$window") || fail "the game's window names no process"

echo "the silent installer over a game that does not answer"
installed_state >"$work/before.log"
kill -STOP "$pid"
status=0
timeout 60 wine "$installer" /S >"$work/stuck.log" 2>&1 || status=$?
kill -CONT "$pid"
[ "$status" -ne 0 ] || fail "the installer reported success over a game that did not close"
installed_state | diff "$work/before.log" - >"$work/stuck-diff.log" ||
  fail "the failed install changed the installed files"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 20 gone "$pid" || fail "the game did not end when its window was closed"
pid=""

echo "the uninstaller, not silent, while the game runs: it asks to close the game"
start_game asked "$installed/purrholm.exe"
timeout 120 wine "$installed/Uninstall.exe" >"$work/uninstall-asked.log" 2>&1 &
pids+=($!)
page=$(timeout 30 xdotool search --sync --onlyvisible --name '^Fernwhistle Uninstall' |
  head -n 1) || fail "the uninstaller showed no window"
installed_state >"$work/before.log"
press_until "$page" alt+u dialogs 2 || { show_screen uninstall-asked; fail "no question when Uninstall was clicked"; }
box=$(xdotool search --onlyvisible --name '^Fernwhistle Uninstall' | grep -vx "$page")
installed_state | diff "$work/before.log" - >"$work/asked-diff.log" ||
  fail "the uninstaller removed files before the game was closed"
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
game_ended asked
press_until "$box" Return bash -c "[ ! -e '$installed/purrholm.exe' ]" ||
  fail "Retry after the game was closed did not uninstall"
press_until "$page" Return dialogs 0 || fail "the uninstaller's last page did not close"
timeout 60 wineserver -w || fail "wineserver did not settle after the uninstaller"
[ ! -e "$installed" ] || fail "the uninstaller left $(installed_files | head -n 3 | tr '\n' ' ')"

echo "the silent uninstaller while the game runs"
timeout 60 wine "$installer" /S || fail "installing again ended with status $?"
start_game last "$installed/purrholm.exe"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "the save does not show the synthesis"
xdotool mouseup 1
timeout 60 wine "$installed/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
game_ended last
# It goes on from a copy of itself after it returns.
timeout 60 wineserver -w || fail "wineserver did not settle after the uninstaller"
[ ! -e "$installed" ] || fail "the uninstaller left $(installed_files | head -n 3 | tr '\n' ' ')"
[ ! -e "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Fernwhistle.lnk" ] ||
  fail "the uninstaller left the shortcut"
has_text "$save" '"stt": 1,' || fail "the uninstaller took the save"

echo "== windows installer: over a running game ${install_seconds} s; upgrade drops a file," \
  "shortcut in a non-ASCII profile, stuck game (status $status), uninstall asks," \
  "silent uninstall while running: ok"
