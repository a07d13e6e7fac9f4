#!/usr/bin/env bash
# The desktop program with a missing, broken, oversized or non-file asset: one line on stderr
# naming the file, exit status 1, no crash and no wait. Runs a copy of the built program under
# Xvfb from a scratch folder that holds it and its assets, since a program takes the assets
# beside it first. Also checks the icons with pngcheck, as launchers and browsers read them with
# other decoders.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
program=$PWD/build/purrholm
scripts/build.sh build >/dev/null

make_work
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
failed=0

# expect_failure <case> <regex the one stderr line must match>
expect_failure() {
  local name=$1 pattern=$2 status=0
  (cd "$work/run" &&
    timeout 60 "${own_names[@]}" xvfb-run -a -s "$(xvfb_args)" "$work/run/purrholm" >"$work/out" 2>"$work/err") ||
    status=$?
  local lines
  lines=$(own_errors "$work/err")
  if [ "$status" -ne 1 ] || ! is_one_line "$lines" || ! printf '%s\n' "$lines" | grep -Eq "$pattern"; then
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
  cp "$program" "$work/run/"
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

# A valid 16000x16000 PNG of a few tens of kilobytes (1-bit grey, all zeros), which would take
# gigabytes to decode: it must be turned down from its header.
fresh_copy
python3 - "$work/run/images/room_base.png" <<'EOF_PY'
import struct, sys, zlib
side = 16000
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
packer = zlib.compressobj(9)
row = bytes(1 + (side + 7) // 8)
idat = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
header = struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
EOF_PY
pngcheck -q "$work/run/images/room_base.png" >/dev/null ||
  { echo "FAIL the huge PNG is not a valid PNG"; pngcheck "$work/run/images/room_base.png"; failed=1; }
echo "== huge PNG: $(du -k "$work/run/images/room_base.png" | cut -f1) KB, valid for pngcheck"
expect_failure "16000x16000 image" '^purrholm: .*images/room_base\.png: 16000x16000 pixels'

# A FIFO in place of an asset has no writer: opening it must not wait for one.
fresh_copy
rm "$work/run/images/cat_body.png" && mkfifo "$work/run/images/cat_body.png"
expect_failure "FIFO image" '^purrholm: .*images/cat_body\.png: not a regular file$'

fresh_copy
rm "$work/run/fonts/spleen-16x32.bdf" && mkfifo "$work/run/fonts/spleen-16x32.bdf"
expect_failure "FIFO font" '^purrholm: .*fonts/spleen-16x32\.bdf: not a regular file$'

if pngcheck -q icons/*.png >"$work/pngcheck" 2>&1; then
  echo "== ok pngcheck: $(ls icons/*.png | wc -l) icons"
else
  echo "FAIL pngcheck on icons:"; cat "$work/pngcheck"
  failed=1
fi

exit $failed
