#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every stage in scripts/test.d.
#
# Each stage's whole output goes to test-logs/<stage>.log. The terminal gets one line per
# stage, with the stage's own summary lines (those it prints starting with "== ") under it,
# and the end of the log when the stage fails.
#
# scripts/test.sh quick: only the build and the unit tests, for the loop between edits.
set -uo pipefail
cd "$(dirname "$0")/.."

logs=test-logs
rm -rf "$logs"
mkdir -p "$logs"
passed=0
failed=0
failed_names=()

stage() {
  local name=$1
  shift
  local log=$logs/$name.log start=$SECONDS status=0
  "$@" >"$log" 2>&1 </dev/null || status=$?
  local took=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok   $name (${took} s, $log)"
    grep '^== ' "$log" | sed 's/^== /     /' || true
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    echo "FAIL $name (${took} s, exit $status, $log); its last lines:"
    tail -n 80 "$log" | sed 's/^/     | /'
  fi
}

# ctest's own summary line, as a stage summary.
unit_tests() {
  local dir=$1 timeout=$2
  ctest --test-dir "$dir" --output-on-failure -j 2 --timeout "$timeout" | tee "$logs/ctest-$dir.out"
  local status=${PIPESTATUS[0]}
  grep -E '^[0-9]+% tests passed' "$logs/ctest-$dir.out" | sed 's/^/== /'
  rm -f "$logs/ctest-$dir.out"
  return "$status"
}

summary() {
  echo
  [ ${#failed_names[@]} -gt 0 ] && echo "failed stages: ${failed_names[*]}"
  echo "stages: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

if [ "${1:-}" = quick ]; then
  stage build scripts/build.sh build
  [ "$failed" -ne 0 ] || stage unit-tests unit_tests build 300
  summary
  exit
fi

stage setup scripts/setup.sh test
if [ "$failed" -ne 0 ]; then
  echo "stages: 0 passed, 1 failed"
  exit 1
fi

stage build scripts/build.sh build
stage unit-tests unit_tests build 300
stage sanitizer-build scripts/build.sh build-asan -DPURRHOLM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
stage unit-tests-under-sanitizers unit_tests build-asan 600
for s in scripts/test.d/*.sh; do
  [ -e "$s" ] || continue
  stage "$(basename "$s" .sh)" bash "$s"
done

summary
