#!/usr/bin/env bash
# What ten years away cost the desktop game at start-up: from exec to the first save, under
# Xvfb, for a fresh start and for three seeded saves last written ten years ago (the catch-up
# replays 6.3 million steps within the first frame, which saves):
#   left_alone     a new cat, never pressed
#   ten_items      ten items, the cat told to sweep them up and sell them
#   hundred_items  a hundred good items that stay while a few more join them
# A small preloaded library stamps the first rename onto the save file and the first
# SDL_RenderPresent, so the game itself needs no hook. Each stamp holds the wall-clock time and
# the CPU time the process had used; on a busy machine the CPU time is the steadier figure.
#   scripts/measure_catchup.sh [runs (5)] [build folder (build)] [program (purrholm)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

TenYears=315360000  # wall-clock seconds

# The state_params of a case's save, empty for a cat never pressed.
case_params() {
  awk -v pile="$1" 'BEGIN {
    if (pile == "ten_items") {
      printf "{\"act\": 4, \"stt\": 4, \"itm\": ["
      for (i = 1; i <= 10; i++) printf "%s[1, %.2f]", (i > 1 ? ", " : ""), 0.05 * i
      printf "]}"
    } else if (pile == "hundred_items") {
      printf "{\"act\": 0, \"stt\": 0, \"itm\": ["
      for (i = 0; i < 100; i++) printf "%s[1, %.4f]", (i > 0 ? ", " : ""), 0.95 + 0.0004 * i
      printf "]}"
    }
  }'
}

if [ "${1:-}" = "--one" ]; then
  # Inner mode, already inside Xvfb: --one <program> <preload library> <work folder> <case>
  exe=$2 preload=$3 work=$4 case=$5
  export XDG_DATA_HOME=$work/data PURRHOLM_STAMP_DIR=$work/stamps
  rm -rf "$XDG_DATA_HOME" "$PURRHOLM_STAMP_DIR"
  mkdir -p "$XDG_DATA_HOME" "$PURRHOLM_STAMP_DIR"
  now=$(date +%s)
  [ "$case" = fresh ] ||
    seed_save $((now - TenYears - 100)) 100 $((now - TenYears)) "$(case_params "$case")"
  t0=$(date +%s%N)
  LD_PRELOAD=$preload "$exe" >"$work/game.log" 2>&1 &
  pid=$!
  stamped() { [ -s "$PURRHOLM_STAMP_DIR/save" ] && [ -s "$PURRHOLM_STAMP_DIR/present" ]; }
  wait_for 60 stamped || true
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" || true
  for stamp in save present; do
    [ -s "$PURRHOLM_STAMP_DIR/$stamp" ] || { echo "$case: no $stamp within 60 s" >&2; exit 1; }
  done
  read -r save_wall save_cpu <"$PURRHOLM_STAMP_DIR/save"
  read -r present_wall _ <"$PURRHOLM_STAMP_DIR/present"
  echo "$(((save_wall - t0) / 1000000)) $((save_cpu / 1000000)) $(((present_wall - t0) / 1000000))"
  exit 0
fi

runs=${1:-5}
build=${2:-build}
program=${3:-purrholm}
[ "$program" != purrholm ] || scripts/build.sh "$build" >/dev/null
make_work

# Writes the wall-clock time of the first call, in nanoseconds, to $PURRHOLM_STAMP_DIR/<name>.
cat >"$work/stamps.c" <<'CSRC'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
static long long nanoseconds(clockid_t clock) {
    struct timespec ts;
    clock_gettime(clock, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}
static void stamp_once(const char* name, int* seen) {
    if ((*seen)++) return;
    const long long wall = nanoseconds(CLOCK_REALTIME);
    const long long cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const char* dir = getenv("PURRHOLM_STAMP_DIR");
    char path[4096];
    if (!dir || snprintf(path, sizeof path, "%s/%s", dir, name) >= (int)sizeof path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%lld %lld\n", wall, cpu);
    fclose(f);
}
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    static int seen;
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    stamp_once("present", &seen);
}
int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    static int seen;
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = real(from, to);
    const size_t n = strlen(to);
    if (result == 0 && n >= 10 && strcmp(to + n - 10, "savedata_0") == 0) stamp_once("save", &seen);
    return result;
}
CSRC
cc -shared -fPIC -O2 -o "$work/stamps.so" "$work/stamps.c" -ldl

median() { sort -n | awk '{a[NR] = $1} END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
least() { sort -n | head -n 1; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { print a - b }'; }

echo "$program, ten years away: exec to first save (ms), median and least of $runs runs," \
  "and the CPU time used by then; load: $(cut -d' ' -f1-3 /proc/loadavg)"
fresh=()
for case in fresh left_alone ten_items hundred_items; do
  walls=() cpus=() frames=()
  for _ in $(seq "$runs"); do
    read -r wall cpu frame < <(in_xvfb 800x600 "$script" --one "$(pwd)/$build/$program" \
      "$work/stamps.so" "$work" "$case")
    walls+=("$wall") cpus+=("$cpu") frames+=("$frame")
  done
  figures=("$(printf '%s\n' "${walls[@]}" | median)" "$(printf '%s\n' "${walls[@]}" | least)"
    "$(printf '%s\n' "${cpus[@]}" | median)")
  [ "$case" = fresh ] && fresh=("${figures[@]}")
  printf '%-14s save %5s, least %5s, CPU %5s;  beyond a fresh start: %+5.0f, %+5.0f, CPU %+5.0f;  first frame %5s\n' \
    "$case" "${figures[@]}" "$(minus "${figures[0]}" "${fresh[0]}")" \
    "$(minus "${figures[1]}" "${fresh[1]}")" "$(minus "${figures[2]}" "${fresh[2]}")" \
    "$(printf '%s\n' "${frames[@]}" | median)"
done
