#!/usr/bin/env bash
# Start-up time of the desktop game under Xvfb: from exec to the first presented frame, beside
# the floor, a bare SDL program on the game's renderer path (bench/bare_start: the software
# renderer, one 640x480 frame). The programs run in turns, round after round, so that they share
# the machine's load; each prints its median, and each game its ratio to the floor: the ratio of
# the medians, with the lowest and highest ratio of one round's pair. The first
# SDL_RenderPresent is caught by a small preloaded library, so the game itself needs no hook.
# Each run starts from / on a fresh save folder (a first start), as a desktop launcher starts it,
# pinned to the machine's last core.
#   scripts/measure_startup.sh [runs (9)] [build folder (build)] [program (purrholm)...]
# A program is a path in the build folder or any other path (an installed copy).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ "${1:-}" = "--one" ]; then
  # Inner mode, already inside Xvfb: --one <program> <preload library> <work folder>
  exe=$2 preload=$3 work=$4
  # Every program runs on the same core, so that moves between cores do not blur the comparison.
  taskset -cp "$(($(nproc) - 1))" $$ >/dev/null
  stamp=$work/first_present
  rm -f "$stamp"
  export XDG_DATA_HOME=$work/data PURRHOLM_FIRST_PRESENT_FILE=$stamp
  rm -rf "$XDG_DATA_HOME"
  mkdir -p "$XDG_DATA_HOME"
  t0=$(date +%s%N)
  (cd / && LD_PRELOAD=$preload exec "$exe") >/dev/null 2>&1 &
  pid=$!
  wait_for 20 test -s "$stamp" || true
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  [ -s "$stamp" ] || { echo "no frame presented within 20 s" >&2; exit 1; }
  awk -v t0="$t0" -v t1="$(cat "$stamp")" 'BEGIN { printf "%.1f\n", (t1 - t0) / 1e6 }'
  exit 0
fi

runs=${1:-9}
build=${2:-build}
programs=("${@:3}")
[ ${#programs[@]} -gt 0 ] || programs=(purrholm)
scripts/build.sh "$build" >/dev/null
scripts/build.sh "$build" --target bare_start >/dev/null
floor=bench/bare_start/bare_start
programs=("$floor" "${programs[@]}")
make_work

# Records the wall-clock time of the first present, in nanoseconds, and passes every call on.
cat >"$work/first_present.c" <<'CSRC'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    static int seen;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    if (seen++) return;
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const char* path = getenv("PURRHOLM_FIRST_PRESENT_FILE");
    FILE* f = path ? fopen(path, "w") : NULL;
    if (f) {
        fprintf(f, "%lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
        fclose(f);
    }
}
CSRC
cc -shared -fPIC -O2 -o "$work/first_present.so" "$work/first_present.c" -ldl

declare -A times
for _ in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    exe=$build/$program
    [ -x "$exe" ] || exe=$program
    [[ $exe == /* ]] || exe=$(pwd)/$exe
    times[$program]+="$(in_xvfb 800x600 "$script" --one "$exe" "$work/first_present.so" "$work") "
  done
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {
  print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
floor_median=$(median ${times[$floor]})
for program in "${programs[@]}"; do
  echo "$program, start-up to first frame (ms): $(printf '%s\n' ${times[$program]} | sort -g | xargs)"
  echo "median: $(median ${times[$program]}) ms over $runs runs"
  [ "$program" != "$floor" ] || continue
  paste -d' ' <(printf '%s\n' ${times[$program]}) <(printf '%s\n' ${times[$floor]}) |
    awk -v g="$(median ${times[$program]})" -v f="$floor_median" -v name="$program" '
      { r = $1 / $2; lo = (NR == 1 || r < lo) ? r : lo; hi = (NR == 1 || r > hi) ? r : hi }
      END { printf "== %s / floor: %.2fx (rounds %.2f-%.2fx), %s vs %s ms\n", name, g / f, lo, hi, g, f }'
done
