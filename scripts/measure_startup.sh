#!/usr/bin/env bash
# Start-up time of the desktop game under Xvfb: from exec to the first presented frame, the
# median of 10 runs. The first SDL_RenderPresent is caught by a small preloaded library, so
# the game itself needs no hook. Each run starts from / on a fresh save folder (a first start),
# as a desktop launcher starts it.
#   scripts/measure_startup.sh [runs (10)] [build folder (build)] [program (purrholm)...]
# A program is a path in the build folder or any other path (an installed copy); several programs
# are measured in turns, so that they share the machine's load.
# The bare SDL program (bench/bare_present/bare_present) gives the floor set by SDL and X.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ "${1:-}" = "--one" ]; then
  # Inner mode, already inside Xvfb: --one <program> <preload library> <work folder>
  exe=$2 preload=$3 work=$4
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
  echo $((($(cat "$stamp") - t0) / 1000000))
  exit 0
fi

runs=${1:-10}
build=${2:-build}
programs=("${@:3}")
[ ${#programs[@]} -gt 0 ] || programs=(purrholm)
scripts/build.sh "$build" >/dev/null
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
for program in "${programs[@]}"; do
  sorted=$(printf '%s\n' ${times[$program]} | sort -n)
  echo "$program, start-up to first frame (ms): $(echo $sorted)"
  printf '%s\n' $sorted | awk '{a[NR] = $1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
    printf "median: %.1f ms over %d runs\n", m, NR }'
done
