#!/usr/bin/env bash
# The packages are reproducible: built a second time from the same sources, as someone else
# would build them, they are the same bytes. The second build lies in another folder (another
# path and depth), runs days later by its clock (faketime), in another time zone, locale and
# umask, as another user, and without ccache, so that it reuses no object of the first; it
# reuses only the static SDL2 library the Windows build is linked with, an input of both.
# Compared byte for byte: the Debian package, the Windows program, installer and zip, every
# file of the browser folder, and each SHA256SUMS. A file that differs is named, and
# diffoscope's account of the difference goes to the log.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

make_work
chmod 755 "$work"
fail_logs="$work/*.log"
fail_tail=40

# The first build: the folders the earlier stages built, brought up to date (a no-op when
# they are), with their packages.
echo "first build: build/, build-windows/, build-web/"
scripts/build.sh build --target package >"$work/first-linux.log" 2>&1 ||
  fail "the first Linux build"
scripts/build_windows.sh build-windows --target package >"$work/first-windows.log" 2>&1 ||
  fail "the first Windows build"
scripts/build_web.sh build-web >"$work/first-web.log" 2>&1 || fail "the first browser build"

# The second build's tree: the working tree's files, dated now as in a fresh checkout, and
# without .git, so that the date of the packages comes as SOURCE_DATE_EPOCH, the commit's
# time, as a build from a source archive takes it.
copy=$work/elsewhere/at/another/depth/purrholm
mkdir -p "$copy/build-windows"
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - -cf - 2>/dev/null | tar -xmf - -C "$copy"
cp -a build-windows/sdl2 "$copy/build-windows/sdl2"
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

# Another user where the machine has one to spare (the stage runs as root in CI).
as_user=()
user_note="the same user (not root, so no other to become)"
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  user_note="user nobody"
  chown -R nobody:"$(id -gn nobody)" "$work/elsewhere"
fi
home=$work/elsewhere/home
mkdir -p "$home"
[ ${#as_user[@]} -eq 0 ] || chown nobody "$home"

other_lang=C.UTF-8
[ "${LANG:-}" != C.UTF-8 ] || other_lang=POSIX
other_umask=0077
[ "$(umask)" != 0077 ] || other_umask=0002
conditions="path $copy, clock +3 days, TZ=UTC-14, LANG=$other_lang, umask $other_umask, $user_note, no ccache"
echo "second build: $conditions"

second() {
  (cd "$copy" && umask "$other_umask" &&
    env -u LC_ALL -u LANGUAGE HOME="$home" TZ=UTC-14 LANG="$other_lang" CCACHE_DISABLE=1 \
      SOURCE_DATE_EPOCH="$epoch" NO_FAKE_STAT=1 "${as_user[@]}" faketime -f +3d "$@")
}
start=$SECONDS
second scripts/build.sh build -DPURRHOLM_TESTS=OFF --target package >"$work/second-linux.log" 2>&1 ||
  fail "the second Linux build"
linux_took=$((SECONDS - start))
second scripts/build_windows.sh build-windows --target package >"$work/second-windows.log" 2>&1 ||
  fail "the second Windows build"
windows_took=$((SECONDS - start - linux_took))
second scripts/build_web.sh build-web >"$work/second-web.log" 2>&1 || fail "the second browser build"
web_took=$((SECONDS - start - linux_took - windows_took))

# Every package file: those each SHA256SUMS lists, the Windows program, the browser folder.
files=(build/SHA256SUMS build-windows/SHA256SUMS build-windows/purrholm.exe)
for sums in build/SHA256SUMS build-windows/SHA256SUMS; do
  [ -s "$sums" ] || fail "$sums is missing or empty"
  while read -r _ name; do files+=("$(dirname "$sums")/$name"); done <"$sums"
done
while IFS= read -r file; do files+=("$file"); done < <(cd build-web && find dist -type f | sort | sed 's|^|build-web/|')

same=0
differ=()
for file in "${files[@]}"; do
  [ -f "$file" ] || fail "the first build has no $file"
  if [ ! -f "$copy/$file" ]; then
    differ+=("$file")
    echo "$file: the second build has none"
  elif cmp -s "$file" "$copy/$file"; then
    same=$((same + 1))
  else
    differ+=("$file")
    echo "--- $file differs; diffoscope's account:"
    timeout 300 diffoscope --text - --max-report-size 2000000 "$file" "$copy/$file" || true
  fi
done

echo "== reproducible: $same of ${#files[@]} package files identical ($conditions)"
echo "== second build: ${linux_took} s Linux, ${windows_took} s Windows, ${web_took} s browser"
if [ ${#differ[@]} -gt 0 ]; then
  echo "FAIL: not the same in the second build: ${differ[*]}"
  exit 1
fi
