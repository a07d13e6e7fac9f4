#!/usr/bin/env bash
# Plays the Windows build as a Windows player would, under Wine in a virtual X server: the
# window opens, a click on the caldron sets the cat synthesizing and the save in the profile's
# AppData shows it, a second copy brings the first one's window back and ends (on a read-only
# save folder too), and the game
# still saves when the AppData folder has a name outside ASCII. Then the player's downloads: the
# zip holds the program and its data, the installer puts them in the user's programs with a
# Start-menu shortcut that carries the game's identity and an uninstall entry, the installed
# game plays from there, and the uninstaller takes all of it away but the save.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

exe=build-windows/purrholm.exe
if outside_xvfb; then
  mkdir -p build-windows
  scripts/build_windows.sh build-windows --target package >build-windows/build.log 2>&1 ||
    { tail -n 30 build-windows/build.log; echo "FAIL: the Windows build"; exit 1; }
  rerun_in_xvfb 900 800x600
fi

# The newest of the build's packages whose name ends so (-win64.exe, -win64.zip).
newest_package() {
  find build-windows -maxdepth 1 -name "purrholm-*$1" -printf '%T@ %p\n' | sort -n |
    tail -n 1 | cut -d' ' -f2
}
installer=$(newest_package -win64.exe)
zip=$(newest_package -win64.zip)
if [ -z "$installer" ] || [ -z "$zip" ]; then fail "the build made no installer or no zip"; fi
version=$(sed -n 's/.*Version = "\([^"]*\)".*/\1/p' src/world.h)
app_id=$(sed -n 's/.*AppID = L"\([^"]*\)".*/\1/p' src/game.h)

echo "the program: a GUI program that gives itself the shell identity"
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a GUI program"
identity_call=SetCurrentProcessExplicitAppUserModelID
awk -v call=$identity_call '/DLL Name:/ { dll = $3 } dll == "SHELL32.dll" && $NF == call' \
  <<<"$headers" | grep -q . || fail "no $identity_call from SHELL32"

# What a player gets beside the program, one path a line, folders with a trailing /.
expected_files() {
  printf '%s\n' purrholm.exe copyright.txt assets.pack images/ fonts/
  find images -maxdepth 1 -name '*.png'
  find fonts -maxdepth 1 -name '*.bdf'
}

echo "the zip: one folder with the program, its data and the licences"
top=$(basename "$zip" .zip)
diff <(expected_files | sed "s|^|$top/|" | sort) <(unzip -Z1 "$zip" | sort) >&2 ||
  fail "the zip holds other files than those above"

make_work
fail_logs="$work/*.log"
export LC_ALL=C.UTF-8

stop_wineserver() { wineserver -k 2>/dev/null || true; }
trap 'stop_wineserver; clean_up' EXIT

echo "first boot of a Wine prefix"
boot_wine_prefix "$work/prefix"
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
[ -d "$profile/AppData/Roaming" ] || fail "the prefix has no AppData\\Roaming"

start_openbox "$work/openbox.log" || fail "openbox did not start"

# start_game <name> [program (the build's)] [start folder (.)]: the program in the
# background, its output in $work/<name>.log.
start_game() {
  (cd "${3:-.}" && exec wine "${2:-$exe}") >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for 30 grep -qs '^ColorPalette color count:' "$work/$1.log" || fail "$1: no start-up line"
  window=$(game_window 30) || fail "$1: no window"
}

# close_game <name>: closes the window as a player does (Alt+F4) and waits for the program.
close_game() {
  xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
  wait_for 20 gone "$pid" || fail "$1: did not end when its window was closed"
  wait "$pid" || fail "$1: ended with status $?"
  pid=""
}

save_under() { echo "$1/$save_subfolder/savedata_0"; }
has_text() { [ -f "$1" ] && grep -q "$2" "$1"; }

# has_utf16 <file> <text>: whether the file holds the text in UTF-16, as Windows writes it.
has_utf16() {
  python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
    "$1" "$2"
}

# What the installer put in $installed, as expected_files has it.
installed_files() { find "$installed" -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \); }

# The values of the uninstall entry in the user's registry as Wine keeps it, one a line.
uninstall_values() {
  key=$uninstall_entry awk 'index($0, ENVIRON["key"]) == 1 { on = 1; next } /^$/ { on = 0 } on' \
    "$WINEPREFIX/user.reg"
}

echo "start: the window, then a click on the caldron"
save=$(save_under "$profile/AppData/Roaming")
start_game run1
[ "$(xdotool getwindowname "$window")" = Fernwhistle ] || fail "the window has another title"
wait_for 20 has_text "$save" '"elapsed_time": 0' || fail "no save in AppData\\Roaming"
import -window root "$work/run1.png"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "the save does not show the synthesis"
xdotool mouseup 1
grep -q "^load:C:\\\\users\\\\.*\\\\AppData\\\\Roaming\\\\$save_vendor\\\\$save_application\\\\savedata_0" "$work/run1.log" ||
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

echo "save files dropped onto the window (WM_DROPFILES through Wine's drag-and-drop)"
kept_copies() { find "$(dirname "$save")" -maxdepth 1 -name 'savedata_0.before-open-*'; }
mkdir -p "$work/joé日本"
offered="$work/joé日本/Fernwhistle save.json"
printf '{"start_time": %d.25, "elapsed_time": 100.5, "saved_time": %d.75, "state_params": {"stt": 2, "stm": 0.5, "mny": 777.0}}' \
  $(($(date +%s) - 200)) $(($(date +%s) - 99)) >"$offered"
cp "$save" "$work/before-drop"
drop_file "$window" "$offered"
wait_for 20 grep -q '^Playing on dropped save Z:.*joé日本' "$work/run1.log" || fail "the drop was not taken"
wait_for 10 window_shows_sign || fail "no sign in the window after the drop"
cp "$work/window.png" build-windows/window-save-dropped.png
cmp -s "$save" "$offered" || fail "the stored save is not the dropped file"
[ "$(kept_copies | wc -l)" -eq 1 ] && cmp -s "$(kept_copies)" "$work/before-drop" ||
  fail "the save before the drop was not kept"
head -c 50 "$offered" >"$work/damaged.json"
{ head -c 50 "$offered"; head -c $((17 * 1024 * 1024)) /dev/zero | tr '\0' 7; echo '}'; } >"$work/huge.json"
for refused in damaged huge; do
  drop_file "$window" "$work/$refused.json"
  wait_for 20 grep -q "^Dropped file refused: .*$refused.json" "$work/run1.log" || fail "the $refused file was not refused"
  cmp -s "$save" "$offered" && [ "$(kept_copies | wc -l)" -eq 1 ] || fail "the $refused file changed the save"
done
echo "== windows drop: a file from joé日本 stored as it is and the save before kept; a damaged and a huge one refused"

echo "a second copy on a read-only save folder shows the first one's window too"
folder=$(dirname "$save")
chmod 500 "$folder"
status=0
timeout 60 wine "$exe" >"$work/read-only.log" 2>&1 || status=$?
chmod 700 "$folder"
[ "$status" -eq 0 ] || fail "read-only folder: the second copy ended with status $status"
grep -q '^purrholm: already running; its window is shown' "$work/read-only.log" ||
  fail "read-only folder: the second copy did not say that it showed the window"
[ "$(xdotool search --onlyvisible --name '^Fernwhistle$' | wc -l)" -eq 1 ] ||
  fail "read-only folder: $(xdotool search --onlyvisible --name '^Fernwhistle$' | wc -l) windows"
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
[ ! -e "$(dirname "$save")/purrholm.lock" ] || fail "a lock file beside that save"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "a second save in the non-ASCII folder failed"
xdotool mouseup 1
close_game run2

echo "the installer, silent"
start=$EPOCHREALTIME
timeout 60 wine "$installer" /S || fail "the installer ended with status $?"
install_seconds=$(awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.1f", end - start }')
installed=$profile/AppData/Local/Programs/Fernwhistle
shortcut="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Fernwhistle.lnk"
uninstall_entry='[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Fernwhistle]'
diff <({ expected_files; echo Uninstall.exe; } | sort) <(installed_files | sort) \
  >"$work/installed-files.log" || fail "the installed folder holds other files than those expected"
installed_exe='C:\users\'"$(basename "$profile")"'\AppData\Local\Programs\Fernwhistle\purrholm.exe'
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
has_utf16 "$shortcut" "$installed_exe" || fail "the shortcut does not lead to the installed program"
has_utf16 "$shortcut" "$app_id" || fail "the shortcut does not carry the identity $app_id"

echo "the installed game, started from another folder"
rm "$save"
mkdir "$work/elsewhere"
start_game installed "$installed/purrholm.exe" "$work/elsewhere"
[ "$(xdotool getwindowname "$window")" = Fernwhistle ] || fail "the installed game has another title"
wait_for 20 has_text "$save" '"elapsed_time": 0' || fail "the installed game made no save"
point_at "$window" 150 200 mousedown 1
wait_for 20 has_text "$save" '"stt": 1,' || fail "the installed game's save shows no synthesis"
xdotool mouseup 1
close_game installed

echo "the uninstall entry"
# Wine writes the registry out to user.reg once every program has ended.
timeout 60 wineserver -w || fail "wineserver did not settle"
uninstall_values >"$work/uninstall-entry.log"
for value in '"DisplayName"="Fernwhistle"' "\"Publisher\"=\"$save_vendor\"" "\"DisplayVersion\"=\"$version\"" \
             "\"DisplayIcon\"=\"${installed_exe//\\/\\\\}\""; do
  grep -qxF "$value" "$work/uninstall-entry.log" || fail "the uninstall entry lacks $value"
done

echo "the uninstaller, silent"
timeout 60 wine "$installed/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
# It goes on from a copy of itself after it returns.
timeout 60 wineserver -w || fail "wineserver did not settle after the uninstaller"
[ ! -e "$installed" ] || fail "the uninstaller left $(installed_files | head -n 3 | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu shortcut"
! grep -qF "$uninstall_entry" "$WINEPREFIX/user.reg" || fail "the uninstaller left its entry"
has_text "$save" '"stt": 1,' || fail "the uninstaller took the save"

echo "== windows packages: program $(stat -c %s "$exe") B, installer $(stat -c %s "$installer")" \
  "B, zip $(stat -c %s "$zip") B; silent install ${install_seconds} s"
echo "== windows: window, click, save, second copy shows the first, non-ASCII AppData, zip, install," \
  "uninstall: ok"
