#!/usr/bin/env bash
# scripts/play.sh as a player first meets it, on a machine set up only to play: a fresh copy
# of the working tree, with GoogleTest and Google Benchmark out of CMake's sight. It must say
# what it is doing, keep the compiler's output to itself and open the game's window under
# openbox; when the build fails it must show the end of the compiler's output and stop.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  rerun_in_xvfb 1500 800x600
fi

make_work
fail_logs="$work/*.out $work/*.err"
fail_tail=20
copy=$work/purrholm
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - -cf - 2>/dev/null | tar -xf - -C "$copy"
[ -x "$copy/scripts/play.sh" ] || fail "the copy has no scripts/play.sh"
# The player's home is a fresh one, but ccache (which scripts/build.sh builds through, where
# there is one) keeps the cache it had: the objects of the build folder made before serve the
# copy too, wherever it lies.
if command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
start_openbox "$work/openbox.out" || fail "openbox did not start"

# Configured as play.sh configures it, but as if the test libraries were not installed.
cmake -S "$copy" -B "$copy/build" -DPURRHOLM_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.out" 2>&1 ||
  fail "the game does not configure without GoogleTest and Google Benchmark"
grep -q 'building the game without its tests' "$work/configure.out" ||
  fail "configured without the test libraries, but did not say it leaves the tests out"

make_lines() { grep -Ec '^\[ *[0-9]+%\]|Building CXX|Linking CXX|^(g?make|cmake)' "$1" || true; }
window_or_end() { xdotool search --onlyvisible --name '^Fernwhistle$' >/dev/null || gone "$1"; }

echo "first start: build and play"
"$copy/scripts/play.sh" >"$work/play.out" 2>"$work/play.err" &
pid=$!
wait_for 1200 window_or_end "$pid" || fail "no window after 20 minutes"
alive "$pid" || { wait "$pid" || true; pid=""; fail "play.sh ended without opening the window"; }
window=$(game_window) || fail "no game window"
[ "$(readlink "/proc/$pid/exe")" = "$copy/build/purrholm" ] || fail "the window is not the copy's game"
wait_for 20 save_has '"elapsed_time": 0' || fail "no first-start save"
[ "$(head -n 1 "$work/play.out")" = "Building the game (the first time takes a few minutes)…" ] ||
  fail "play.sh did not start by saying it builds the game"
[ "$(make_lines "$work/play.out")" -eq 0 ] && [ "$(make_lines "$work/play.err")" -eq 0 ] ||
  fail "the build's output reached the terminal"
[ ! -e "$copy/build/tests" ] && [ ! -e "$copy/build/bench" ] || fail "the play build took the tests in"
[ "$(make_lines "$copy/build/play-build.log")" -gt 20 ] || fail "the build's output is not in its log"
import -window "$window" "$work/window.png"
colours=$(convert "$work/window.png" -unique-colors txt:- | tail -n +2 | wc -l)
[ "$colours" -gt 8 ] || fail "the window shows only $colours colours"
stop_game "$pid" "play.sh's game"
echo "== play.sh: said \"$(head -n 1 "$work/play.out")\", no build lines shown," \
  "window with $colours colours, built without the test libraries"

echo "a build that fails"
echo '#error the build is broken on purpose' >>"$copy/src/world.cpp"
status=0
timeout 600 "$copy/scripts/play.sh" >"$work/broken.out" 2>&1 || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "play.sh with a broken build gave status $status"
[ "$(head -n 1 "$work/broken.out")" = "Building the game (the first time takes a few minutes)…" ] ||
  fail "the broken build did not start by saying it builds the game"
sed 's/\x1b\[[0-9;]*m//g' "$work/broken.out" | grep -q 'error: #error the build is broken on purpose' ||
  fail "the compiler's error is not shown"
tail -n 1 "$work/broken.out" | grep -q 'play-build.log' || fail "the last line does not name the log"
lines=$(wc -l <"$work/broken.out")
[ "$lines" -le 40 ] || fail "a failed build printed $lines lines"
xdotool search --onlyvisible --name '^Fernwhistle$' >/dev/null && fail "a broken build started a game"
echo "== broken build: status $status, $lines lines ending in the compiler's error and the log's name"
