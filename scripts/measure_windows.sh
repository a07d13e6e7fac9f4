#!/usr/bin/env bash
# The Windows program under Wine beside the Linux program, in the same run and the same kind of
# virtual X server: start-up to the first frame that shows the picture, each beside its floor
# (bench/bare_start, a bare SDL program on the game's renderer path, cross-built against the
# same static SDL2 for Wine), median of 9 each, in turns, so that all share the machine's load,
# with the ratio to the floor and the lowest and highest ratio of one round; then CPU share at
# rest with the cat idling at its desk (for Wine, the game's process and wineserver together).
#   scripts/measure_windows.sh [runs (9)] [seconds at rest (30)]
# Both programs are timed the same way, from outside: from exec until a quarter of the game
# window's pixels are not black, watched every 2 ms. The window of a fresh start shows the title
# card in its first frame.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

runs=${1:-9}
seconds=${2:-30}
linux=$(pwd)/build/purrholm
windows=$(pwd)/build-windows/purrholm.exe
linux_floor=$(pwd)/build/bench/bare_start/bare_start
windows_floor=$(pwd)/build-windows/bench/bare_start/bare_start.exe

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  scripts/build.sh build --target bare_start >/dev/null
  scripts/build_windows.sh build-windows >/dev/null
  scripts/build_windows.sh build-windows --target bare_start >/dev/null
  export PURRHOLM_MEASURE_RUNS=$runs PURRHOLM_MEASURE_SECONDS=$seconds
  rerun_in_xvfb $((600 + 30 * runs + 2 * seconds)) 800x600
fi
runs=$PURRHOLM_MEASURE_RUNS
seconds=$PURRHOLM_MEASURE_SECONDS

make_work
trap 'wineserver -k 2>/dev/null || true; clean_up' EXIT

cat >"$work/first_picture.c" <<'CSRC'
// Prints the wall-clock time in nanoseconds at which a window named argv[1] first shows a
// picture: a quarter of its pixels not black. Gives up after argv[2] seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long long now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static int ignore(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static Window find(Display* d, Window w, const char* name) {
    char* title = NULL;
    if (XFetchName(d, w, &title) && title) {
        int same = strcmp(title, name) == 0;
        XFree(title);
        if (same) return w;
    }
    Window root, parent, *children = NULL, found = 0;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n && !found; ++i) found = find(d, children[i], name);
    if (children) XFree(children);
    return found;
}

static int shows_picture(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable || a.width < 8) return 0;
    int x, y;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    long lit = 0, all = 0;
    for (int j = 0; j < a.height; j += 4)
        for (int i = 0; i < a.width; i += 4, ++all) lit += (XGetPixel(image, i, j) & 0xffffff) != 0;
    XDestroyImage(image);
    return lit * 4 >= all;
}

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 3) return 2;
    XSetErrorHandler(ignore);  // windows come and go while the tree is read
    const long long deadline = now_ns() + atoll(argv[2]) * 1000000000LL;
    const struct timespec pause = {0, 2000000};
    while (now_ns() < deadline) {
        Window w = find(d, DefaultRootWindow(d), argv[1]);
        if (w && shows_picture(d, w)) {
            printf("%lld\n", now_ns());
            return 0;
        }
        nanosleep(&pause, NULL);
    }
    return 1;
}
CSRC
cc -O2 -o "$work/first_picture" "$work/first_picture.c" -lX11

boot_wine_prefix "$work/prefix" >&2
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
# Wine's own server stays up between runs, as Windows' services do.
wineserver -p

# one_start <window title> <program...>: ms from exec to the first picture of a first start.
one_start() {
  local title=$1
  shift
  rm -rf "$work/data" "$profile/AppData/Roaming/$save_vendor"
  local t0 shown
  t0=$(date +%s%N)
  XDG_DATA_HOME=$work/data "$@" >/dev/null 2>&1 &
  local game=$!
  shown=$("$work/first_picture" "$title" 30) || shown=""
  kill -TERM "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  [ -n "$shown" ] || { echo "no picture within 30 s: $*" >&2; exit 1; }
  echo $(((shown - t0) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {
  print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
# against_floor <name> "<game times>" "<floor times>": the medians and their ratio.
against_floor() {
  local game=($2) floor=($3)
  paste -d' ' <(printf '%s\n' "${game[@]}") <(printf '%s\n' "${floor[@]}") |
    awk -v g="$(median "${game[@]}")" -v f="$(median "${floor[@]}")" -v name="$1" '
      { r = $1 / $2; lo = (NR == 1 || r < lo) ? r : lo; hi = (NR == 1 || r > hi) ? r : hi }
      END { printf "== start-up %s / floor: %.2fx (rounds %.2f-%.2fx), %s vs %s ms\n", name, g / f, lo, hi, g, f }'
  echo "   game runs: ${game[*]}; floor runs: ${floor[*]}"
}

linux_times=() wine_times=() linux_floor_times=() wine_floor_times=()
one_start Fernwhistle wine "$windows" >/dev/null  # Wine's first start of a program loads its DLLs cold
one_start bare_start wine "$windows_floor" >/dev/null
for _ in $(seq "$runs"); do
  linux_times+=("$(one_start Fernwhistle "$linux")")
  linux_floor_times+=("$(one_start bare_start "$linux_floor")")
  wine_times+=("$(one_start Fernwhistle wine "$windows")")
  wine_floor_times+=("$(one_start bare_start wine "$windows_floor")")
done
against_floor Linux "${linux_times[*]}" "${linux_floor_times[*]}"
against_floor Wine "${wine_times[*]}" "${wine_floor_times[*]}"

# CPU at rest: a game saved just now with the cat idling at its desk.
ticks() { local p total=0; for p in "$@"; do
  total=$((total + $(sed 's/^.*) //' "/proc/$p/stat" | awk '{print $12 + $13}'))); done; echo $total; }
at_rest() {
  local name=$1
  shift
  local pids=("$@") t0 t1 c0 c1
  sleep 9  # past the title card
  t0=$(date +%s%N); c0=$(ticks "${pids[@]}")
  sleep "$seconds"
  t1=$(date +%s%N); c1=$(ticks "${pids[@]}")
  awk -v c=$((c1 - c0)) -v tck="$(getconf CLK_TCK)" -v t=$((t1 - t0)) -v name="$name" \
    'BEGIN { printf "CPU at rest, %s: %.2f %%\n", name, 100 * c / tck / (t / 1e9) }'
}
export XDG_DATA_HOME=$work/data
rm -rf "$XDG_DATA_HOME"
seed_save $(($(date +%s) - 600)) 600 "" '{"stt": 0, "idt": 0.0}'
mkdir -p "$profile/AppData/Roaming/$save_subfolder"
cp "$(save_file)" "$profile/AppData/Roaming/$save_subfolder/savedata_0"

"$linux" >/dev/null 2>&1 &
pid=$!
at_rest Linux "$pid"
kill -TERM "$pid"; wait "$pid" || true; pid=""

wine "$windows" >/dev/null 2>&1 &
pid=$!

# own <pattern>: the processes of this prefix that match, not those of another prefix.
own() { local p; for p in $(pgrep -f "$1"); do
  tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
done; true; }
game_started() { [ -n "$(own 'purrholm\.exe')" ]; }
wait_for 30 game_started
game_pids=($(own 'purrholm\.exe') $(own wineserver))
at_rest "Wine (game and wineserver)" "${game_pids[@]}"
