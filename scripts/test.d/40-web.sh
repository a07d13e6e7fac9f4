#!/usr/bin/env bash
# Builds the browser version and plays it end to end in headless Chromium, then prints what
# it measures (served size, time to the first frame cold and from the offline copy, frame
# rate and cost). Screenshots of every screen size land in build-web/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/build_web.sh build-web
if [ ! -d tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node --test --test-reporter=spec tests/web/*.test.js | tee build-web/test.out
[ "${PIPESTATUS[0]}" -eq 0 ] || exit 1
grep -aE '^\S+ (tests|pass|fail) [0-9]+$' build-web/test.out | sed -E 's/^\S+ /== browser /'

# Each file's size and first-visit fetch go to the log only; the total and the timings are the summary.
if node tests/web/measure.js >build-web/measure.out 2>&1; then
  cat build-web/measure.out
  grep -v '^size [^t]' build-web/measure.out | grep -v '^size t[^o]' | grep -v '^first visit fetched' \
    | sed 's/^/== /'
else
  cat build-web/measure.out
  echo "== measuring the browser build failed"
fi
