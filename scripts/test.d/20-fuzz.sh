#!/usr/bin/env bash
# Fuzzes the save loader for about a minute with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer. Fails on any crash, hang, leak or sanitizer report; the failing
# input is left in build-fuzz/ and belongs in tests/fuzz/corpus/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."

out=build-fuzz
CC=clang CXX=clang++ cmake -S tests/fuzz -B "$out" >/dev/null
cmake --build "$out" -j 2

# New inputs go to the first folder, so the committed seeds stay as they are.
mkdir -p "$out/corpus"
"$out/save_loader_fuzz" "$out/corpus" tests/fuzz/corpus \
  -dict=tests/fuzz/save.dict -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
  -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$out/" >"$out/fuzz.log" 2>&1 || {
  tail -n 60 "$out/fuzz.log"
  echo "fuzzing failed; the whole log is $out/fuzz.log"
  exit 1
}
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz.log")
echo "== fuzzing the save loader: no failure in $runs inputs (log: $out/fuzz.log)"
