#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every stage in scripts/test.d.
set -uo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
failed_names=()
stage() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    failed_names+=("$name")
    echo "=== $name FAILED"
  fi
}

scripts/setup.sh test || { echo "setup failed"; echo "stages: 0 passed, 1 failed"; exit 1; }

stage "build" scripts/build.sh build
stage "unit tests" ctest --test-dir build --output-on-failure -j 2 --timeout 300
stage "sanitizer build" scripts/build.sh build-asan -DPURRHOLM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
stage "unit tests under sanitizers" ctest --test-dir build-asan --output-on-failure -j 2 --timeout 600
for s in scripts/test.d/*.sh; do
  [ -e "$s" ] || continue
  stage "$(basename "$s" .sh)" bash "$s"
done

echo
[ ${#failed_names[@]} -gt 0 ] && echo "failed stages: ${failed_names[*]}"
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
