#!/usr/bin/env bash
# The game installed as a user gets it: installed into a scratch prefix and unpacked from its
# Debian package, each copy started from / under a virtual X server, where it must open its
# window and save its first start; a copy with one image taken away must name it and exit 1.
# The launcher, the AppStream data and the package are checked with Debian's own tools.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 600 800x600
fi

app_id=com.tovrane.Purrholm
icon_sizes="16 24 32 48 64 128 256 512"
make_work
fail_logs="$work/*.out $work/*.err"
fail_tail=20

window_or_end() { xdotool search --onlyvisible --name '^Fernwhistle$' >/dev/null || gone "$1"; }

# play <name> <program> [folder (/)]: started from the folder on a fresh save folder, the
# program opens its window and writes its first-start save, then ends cleanly on SIGTERM.
# With $on_window set, that command runs while the window is open.
play() {
  local name=$1 program=$2 folder=${3:-/} status=0
  local save=$work/$name-data/$save_subfolder/savedata_0
  mkdir -p "$work/$name-data"
  (cd "$folder" && XDG_DATA_HOME=$work/$name-data exec "$program") >"$work/$name.out" 2>"$work/$name.err" &
  pid=$!
  wait_for 20 window_or_end "$pid" || fail "$name: no window"
  gone "$pid" && { wait "$pid" || status=$?; pid=""; fail "$name: ended at once with status $status"; }
  wait_for 10 grep -q '"elapsed_time": 0' "$save" 2>/dev/null || fail "$name: no first-start save"
  ${on_window:-true}
  stop_game "$pid" "$name"
  [ -z "$(own_errors "$work/$name.err")" ] || fail "$name: wrote to stderr"
  # The installed copy starts from the pack installed beside its images, missing nothing.
  ! grep "asset pack" "$work/$name.out" || fail "$name: did not start from its whole asset pack"
  echo "== $name: window opened from $folder, first start saved, clean end"
}

# refuse <name> <program> <folder> <expected line>: started from <folder>, the program exits
# with status 1 and one line on stderr.
refuse() {
  local name=$1 program=$2 folder=$3 pattern=$4 status=0
  (cd "$folder" && XDG_DATA_HOME=$work/$name-data timeout 30 "$program") \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
  local lines
  lines=$(own_errors "$work/$name.err")
  [ "$status" -eq 1 ] || fail "$name: exit status $status"
  is_one_line "$lines" || fail "$name: not one line on stderr"
  printf '%s\n' "$lines" | grep -Eq "$pattern" || fail "$name: unexpected line: $lines"
  echo "== $name: exit 1, \"$lines\""
}

# The files a copy holds, relative to its prefix (bin/ or games/ for the program).
expected_files() {
  local bindir=$1
  {
    echo "$bindir/purrholm"
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    echo "share/doc/purrholm/changelog.gz"
    echo "share/doc/purrholm/copyright"
    echo "share/man/man6/purrholm.6.gz"
    for size in $icon_sizes; do echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done
    (cd images && ls *.png) | sed 's|^|share/purrholm/images/|'
    (cd fonts && ls *.bdf) | sed 's|^|share/purrholm/fonts/|'
    echo "share/purrholm/assets.pack"
  } | sort
}

# check_tree <name> <prefix> <bindir>: exactly the expected files, with icons of their size.
check_tree() {
  local name=$1 prefix=$2 bindir=$3
  (cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/$name.files"
  expected_files "$bindir" >"$work/$name.expected"
  diff -u "$work/$name.expected" "$work/$name.files" >"$work/$name.diff" ||
    { cat "$work/$name.diff"; fail "$name: not the expected files"; }
  for size in $icon_sizes; do
    local png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
      fail "$name: the ${size}x${size} icon is not a $size px RGBA PNG"
    pngcheck -q "$png" >/dev/null || fail "$name: pngcheck refuses the ${size}x${size} icon"
  done
}

validate_metadata() {
  local name=$1 share=$2
  desktop-file-validate "$share/applications/$app_id.desktop" ||
    fail "$name: desktop-file-validate"
  appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/$name-appstream.out" ||
    { cat "$work/$name-appstream.out"; fail "$name: appstreamcli validate"; }
  cat "$work/$name-appstream.out"
}

echo "install into a scratch prefix"
prefix=$work/prefix
cmake --install build --prefix "$prefix" >"$work/install.out"
check_tree installed "$prefix" bin
validate_metadata installed "$prefix/share"
echo "== install: $(wc -l <"$work/installed.files") files, $(du -sk "$prefix" | cut -f1) KB," \
  "desktop file and AppStream data valid"
play installed "$prefix/bin/purrholm"

echo "take one installed image away"
mv "$prefix/share/purrholm/images/cat_face.png" "$work/"
refuse installed-missing-image "$prefix/bin/purrholm" / \
  '^purrholm: .*images/cat_face\.png'
mv "$work/cat_face.png" "$prefix/share/purrholm/images/"

echo "started from a folder that holds images/ and fonts/ of its own, it uses the installed ones"
# A home folder with pictures of its own: one the game needs is missing, one is foreign.
mkdir -p "$work/home"
cp -r images fonts "$work/home/"
rm "$work/home/images/clock.png"
convert -size 320x240 xc:magenta "PNG32:$work/home/images/room_base.png"
no_foreign_pixels() {
  local window
  window=$(game_window) || fail "no window to look at"
  import -window "$window" "$work/home-window.png"
  [ "$(convert "$work/home-window.png" -fill black +opaque magenta -fill white -opaque magenta \
      -format '%[fx:mean]' info:)" = 0 ] || fail "the window shows the home folder's picture"
}
on_window=no_foreign_pixels play installed-from-home "$prefix/bin/purrholm" "$work/home"

echo "build the Debian package"
rm -f build/purrholm_*.deb
cmake --build build --target package >"$work/package.out" 2>&1 ||
  { cat "$work/package.out"; fail "the package did not build"; }
deb=$(ls build/purrholm_*.deb)
dpkg-deb -c "$deb" >"$work/deb.contents"
awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' "$work/deb.contents" | sort >"$work/deb.files"
expected_files games >"$work/deb.expected"
diff -u "$work/deb.expected" "$work/deb.files" || fail "the package does not hold the expected files"
# Owned by root, the program executable by all, everything else read-only but to root.
awk '$1 !~ /^d/ && $2 != "root/root" { exit 1 }' "$work/deb.contents" || fail "a file not owned by root"
grep -Eq '^-rwxr-xr-x .* \./usr/games/purrholm$' "$work/deb.contents" || fail "program permissions"
[ "$(awk '$1 !~ /^d/ && $1 != "-rw-r--r--" && $6 != "./usr/games/purrholm"' "$work/deb.contents" |
  wc -l)" -eq 0 ] || fail "data file permissions"
for field in "Package: purrholm" "Section: games" "Depends: .*libsdl2-2\.0-0"; do
  dpkg-deb -f "$deb" | grep -Eq "^$field" || fail "the control file lacks \"$field\""
done
echo "== package: $(basename "$deb"), $(stat -c %s "$deb") bytes; depends on:" \
  "$(dpkg-deb -f "$deb" Depends)"

echo "unpack it and play the unpacked copy"
root=$work/root
dpkg-deb -x "$deb" "$root"
check_tree unpacked "$root/usr" games
file "$root/usr/games/purrholm" | grep -q ', stripped' || fail "the packaged program is not stripped"
validate_metadata unpacked "$root/usr/share"
appstreamcli validate-tree --no-net "$root" >"$work/tree.out" ||
  { cat "$work/tree.out"; fail "appstreamcli validate-tree"; }
play unpacked "$root/usr/games/purrholm"

echo "start the unpacked copy from its menu entry"
desktop=$root/usr/share/applications/$app_id.desktop
key() { sed -n "s/^$1=//p" "$desktop"; }
icon=$(key Icon)
for size in $icon_sizes; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
    fail "the launcher's icon $icon has no ${size}x${size} file"
done
mkdir -p "$work/launched-data"
(cd / && PATH=$root/usr/games:$PATH XDG_DATA_HOME=$work/launched-data gio launch "$desktop") \
  >"$work/launched.out" 2>"$work/launched.err" || fail "gio launch failed"
window=$(game_window) || fail "launched: no window"
pid=$(xdotool getwindowpid "$window")
[ "$(readlink "/proc/$pid/exe")" = "$root/usr/games/purrholm" ] || fail "launched another program"
xprop -id "$window" WM_CLASS | grep -q "= \"$(key StartupWMClass)\", " ||
  fail "the window's WM_CLASS ($(xprop -id "$window" WM_CLASS)) is not the launcher's StartupWMClass"
wait_for 10 grep -q '"elapsed_time": 0' "$work/launched-data/$save_subfolder/savedata_0" ||
  fail "launched: no first-start save"
kill -TERM "$pid"
wait_for 10 gone "$pid" || fail "launched: did not end on SIGTERM"
pid=""
# Words a search in the menu finds the game by: plain ones, no other company's trademarks.
keywords=$(key Keywords)
for word in cat pet "virtual pet"; do
  case ";$keywords" in *";$word;"*) ;; *) fail "the launcher's keywords lack \"$word\": $keywords" ;; esac
done
printf '%s\n' "$keywords" | grep -Eiq 'tamagotchi|neopet|nintendogs|furby|giga ?pet' &&
  fail "the launcher's keywords name a trademark: $keywords"
echo "== menu entry: starts the program, icon $icon in every size, window class $(key StartupWMClass)," \
  "keywords $keywords"

echo "lintian"
lintian --info "$deb" >"$work/lintian.out" 2>"$work/lintian.err" || true
cat "$work/lintian.out"
grep -q '^E: ' "$work/lintian.out" && fail "lintian reports errors"
grep -q . "$work/lintian.err" && grep -v 'running with root privileges' "$work/lintian.err" &&
  fail "lintian failed"
echo "== lintian: no errors, $(grep -c '^W: ' "$work/lintian.out") warnings," \
  "$(grep -c '^I: ' "$work/lintian.out") notes"
