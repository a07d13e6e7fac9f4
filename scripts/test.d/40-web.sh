#!/usr/bin/env bash
# Builds the browser version and plays it end to end in headless Chromium, then prints what
# it measures (served size, time to the first frame, frame cost).
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/build_web.sh build-web
if [ ! -d tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node --test --test-reporter=spec tests/web/*.test.js | tee build-web/test.out
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
grep -aE '^\S+ (tests|pass|fail) [0-9]+$' build-web/test.out | sed -E 's/^\S+ /== browser /'
node tests/web/measure.js | sed 's/^/== /' || echo "== measuring the browser build failed"
