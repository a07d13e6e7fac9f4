#!/usr/bin/env bash
# The desktop program with a missing or broken asset: one line on stderr naming the file,
# exit status 1, no crash. Runs the built program under Xvfb in a scratch folder.
# Also checks the icons with pngcheck, as launchers and browsers read them with other decoders.
set -euo pipefail
cd "$(dirname "$0")/../.."
program=$PWD/build/purrholm
[ -x "$program" ] || { echo "no $program: build first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
failed=0

# expect_failure <case> <regex the one stderr line must match>
expect_failure() {
  local name=$1 pattern=$2 status=0
  (cd "$work/run" && timeout 60 xvfb-run -a "$program" >"$work/out" 2>"$work/err") || status=$?
  # Sound libraries may complain on stderr about a missing card; those lines are not ours.
  local lines
  lines=$(grep -v '^ALSA lib' "$work/err" || true)
  if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$lines" | grep -c .)" -ne 1 ] ||
     ! printf '%s\n' "$lines" | grep -Eq "$pattern"; then
    echo "FAIL $name: exit $status, stderr:"; cat "$work/err"
    failed=1
  else
    echo "== ok $name: $lines"
  fi
}

fresh_copy() {
  rm -rf "$work/run"
  mkdir -p "$work/run"
  cp -r images fonts "$work/run/"
}

fresh_copy
rm -f "$work/run"/fonts/*.bdf
expect_failure "missing fonts" '^purrholm: .*fonts/[^ ]+\.bdf'

fresh_copy
for f in "$work/run"/fonts/*.bdf; do printf 'STARTFONT 2.1\nSTARTCHAR A\nBITMAP\nZZ\n' >"$f"; done
expect_failure "malformed fonts" '^purrholm: .*fonts/[^ ]+\.bdf'

fresh_copy
rm -f "$work/run"/images/*.png
expect_failure "missing images" '^purrholm: .*images/[^ ]+\.png'

fresh_copy
for f in "$work/run"/images/*.png; do head -c 60 "$f" >"$f.cut" && mv "$f.cut" "$f"; done
expect_failure "truncated images" '^purrholm: .*images/[^ ]+\.png'

if pngcheck -q icons/*.png >"$work/pngcheck" 2>&1; then
  echo "== ok pngcheck: $(ls icons/*.png | wc -l) icons"
else
  echo "FAIL pngcheck on icons:"; cat "$work/pngcheck"
  failed=1
fi

exit $failed
