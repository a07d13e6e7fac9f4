#!/usr/bin/env bash
# The unit tests cross-built for Windows and run under Wine through ctest: one ctest entry per
# test program, since every Wine start costs about a third of a second. Tests that need what
# only Linux has skip themselves with their reason, which the log keeps.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

dir=build-windows
log=$dir/unit-tests.log
mkdir -p "$dir"
start=$SECONDS
scripts/build_windows.sh "$dir" -DPURRHOLM_TESTS=ON >"$dir/unit-build.log" 2>&1 ||
  { tail -n 30 "$dir/unit-build.log"; echo "FAIL: the Windows build of the tests"; exit 1; }
echo "== windows unit build: $((SECONDS - start)) s ($dir/unit-build.log)"

make_work
stop_wineserver() { timeout 30 wineserver -k 2>/dev/null || true; }
trap 'stop_wineserver; clean_up' EXIT
boot_wine_prefix "$work/prefix"
# Paths outside ASCII reach Linux's file names as UTF-8; no test needs a window.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
# One server for all the programs, so that each start finds it running, with Wine's own
# service processes started here: started by the first test program, they would hold its
# output open, and ctest would wait for them as for the program.
wineserver -p
timeout 60 wine cmd /c exit >"$work/services.log" 2>&1 </dev/null ||
  fail "wine did not run a command after the boot"

start=$SECONDS
status=0
timeout 900 ctest --test-dir "$dir" --output-on-failure --verbose -j 2 --timeout 300 >"$log" 2>&1 ||
  status=$?
took=$((SECONDS - start))

# The programs' own GoogleTest summaries, added up; ctest's line counts the programs.
count() {
  { grep -E "^([0-9]+: )?\[  $1 *\] [0-9]+ tests?[,.]" "$log" || true; } |
    sed -E 's/.*\] ([0-9]+) .*/\1/' | awk '{s += $1} END {print s + 0}'
}
passed=$(count PASSED)
skipped=$(count SKIPPED)
failed=$(count FAILED)
programs=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no ctest summary")
echo "== windows unit tests under wine: $passed passed, $skipped skipped, $failed failed" \
     "in $took s; programs: $programs ($log)"
skips=$({ grep -E '^([0-9]+: )?\[  SKIPPED \] [A-Za-z_/.0-9]+$' "$log" || true; } |
        sed 's/.*\] //' | sort -u | paste -sd ' ' -)
[ -z "$skips" ] || echo "== skipped on Windows: $skips"
# Each file call of a save failed, or the files stopped at it as a kill would, through the seam.
{ grep -E 'fault cases gave the cat back$' "$log" || true; } | sed -E 's/^([0-9]+: )?/== windows, /' |
  sort -u
# A program that crashes under Wine can end with status 0, which ctest counts as passed: every
# GoogleTest program that began must have ended with its summary of as many tests.
summaries() {
  { grep -E "^[0-9]+: \[==========\] $1" "$log" || true; } |
    sed -E 's/^([0-9]+): \[=+\] [A-Za-z ]*([0-9]+) tests?.*/\1 \2/' | sort
}
unfinished=$(comm -23 <(summaries 'Running [0-9]+ tests? from') <(summaries '[0-9]+ tests? from .* ran\.') |
             cut -d' ' -f1 | paste -sd' ' -)
[ -z "$unfinished" ] || fail "test programs $unfinished (ctest numbers) stopped before their summary"
[ "$status" -eq 0 ] && [ "$failed" -eq 0 ] ||
  { grep -E '\[  FAILED  \]|Failure' "$log" | tail -n 30; fail "unit tests failed under wine"; }
