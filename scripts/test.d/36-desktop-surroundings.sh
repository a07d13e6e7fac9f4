#!/usr/bin/env bash
# The desktop program in odd surroundings, under a virtual X server: whatever stands where a
# lock file would go, and whatever the data folder allows, one copy plays; the data folder follows the XDG base directory
# rules for every environment; a cat first started under a clock in 1969 or in 2300 is the same
# cat at the next start; SIGTERM ends a catch-up of a thousand years at once and leaves the
# save as it was.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

if outside_xvfb; then
  scripts/build.sh build >/dev/null
  rerun_in_xvfb 400 800x600
fi

program=$PWD/build/purrholm
make_work
export SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME
export HOME=$work/home
mkdir -p "$HOME"
fail_logs="$work/*.out $work/*.err"

windows() { xdotool search --onlyvisible --name '^Fernwhistle$' 2>/dev/null | wc -l; }

# Takes the game just started in the background as $pid and waits for its window.
watch_game() {
  pid=$!
  pids+=("$pid")
  window=$(game_window) || fail "$1: no window"
}

# Presses the caldron until the save shows the cat synthesizing (see 35-desktop-hostile.sh).
press_caldron() {
  local deadline=$((SECONDS + 20))
  point_at "$window" 150 200
  until xdotool mouseup 1 sleep 0.1 mousedown 1 && wait_for 2 save_has '"stt": 1,'; do
    [ $SECONDS -lt $deadline ] || fail "$1: the press on the caldron was not saved"
  done
  xdotool mouseup 1
}

echo "one copy per save, whatever stands where a lock file would go"
make_socket() { python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"; }
for kind in link dangling-link dev-null fifo folder socket mode-000 read-only-folder; do
  export XDG_DATA_HOME=$work/lock-$kind
  folder=$XDG_DATA_HOME/$save_subfolder
  lock=$folder/savedata_0.lock
  mkdir -p "$folder"
  case $kind in
    link) touch "$work/elsewhere" && ln -s "$work/elsewhere" "$lock" ;;
    dangling-link) ln -s "$work/gone" "$lock" ;;
    dev-null) ln -s /dev/null "$lock" ;;
    fifo) mkfifo "$lock" ;;
    folder) mkdir "$lock" ;;
    socket) make_socket "$lock" ;;
    mode-000) touch "$lock" && chmod 000 "$lock" ;;
    read-only-folder) chmod 500 "$folder" ;;
  esac
  "$program" >"$work/$kind-first.out" 2>&1 &
  watch_game "$kind, first copy"
  first=$pid
  status=0
  timeout 20 "$program" >"$work/$kind-second.out" 2>"$work/$kind-second.err" || status=$?
  own_errors "$work/$kind-second.err" | grep -q 'already running' ||
    fail "$kind: the second copy did not say 'already running' (status $status)"
  grep -q '^\(load\|save\):' "$work/$kind-second.out" && fail "$kind: the second copy touched the save"
  [ "$(windows)" -eq 1 ] || fail "$kind: $(windows) game windows are shown"
  alive "$first" || fail "$kind: the first copy ended"
  stop_game "$first" "$kind, first copy"
  chmod 700 "$folder"
  echo "== lock file as $kind: the second copy left with status $status, one window played"
done

echo "one copy per user, whatever the data folder allows"
# second_copy <name>: starts another copy and, until it ends (20 s at most), counts the game
# windows shown; sets $status and $most_windows.
second_copy() {
  local copy
  status=0
  most_windows=0
  timeout 20 "$program" >"$work/$1.out" 2>"$work/$1.err" &
  copy=$!
  pids+=("$copy")
  while :; do
    most_windows=$(($(windows) > most_windows ? $(windows) : most_windows))
    [ "$most_windows" -le 1 ] || break
    gone "$copy" && break
    sleep 0.05
  done
  kill "$copy" 2>/dev/null || true
  wait "$copy" || status=$?
}
# case|what is done to the data folder before the first copy starts
folder_cases=(
  "read-only|chmod 500 \$folder"
  "mode-000|chmod 000 \$folder"
  "XDG_DATA_HOME-a-file|rm -r \$XDG_DATA_HOME && touch \$XDG_DATA_HOME"
  "purrholm.socket-a-file|touch \$folder/purrholm.socket"
  "purrholm.socket-a-folder|mkdir \$folder/purrholm.socket"
)
for entry in "${folder_cases[@]}"; do
  IFS='|' read -r kind spoil <<<"$entry"
  export XDG_DATA_HOME=$work/folder-$kind
  folder=$XDG_DATA_HOME/$save_subfolder
  mkdir -p "$folder"
  eval "$spoil"
  "$program" >"$work/$kind-first.out" 2>&1 &
  watch_game "$kind, first copy"
  first=$pid
  for second in same-folder other-folder; do
    [ "$second" = same-folder ] || export XDG_DATA_HOME=$work/folder-$kind-other
    second_copy "$kind-$second"
    [ "$most_windows" -eq 1 ] || fail "$kind, $second: $most_windows game windows were shown"
    [ "$status" -eq 0 ] || fail "$kind, $second: the second copy ended with status $status, not 0"
    own_errors "$work/$kind-$second.err" | grep -q 'already running' ||
      fail "$kind, $second: the second copy did not say 'already running'"
  done
  alive "$first" || fail "$kind: the first copy ended"
  stop_game "$first" "$kind, first copy"
  chmod -f 700 "$folder" || true
  echo "== data folder $kind: second copies on it and on another folder said 'already running', status 0, one window throughout"
done

echo "the data folder for each environment, started from a folder of its own"
mkdir -p "$work/started-in" "$work/account"
printf '%s:x:%s:%s:player:%s:/bin/sh\n' "$(id -un)" "$(id -u)" "$(id -g)" "$work/account" \
  >"$work/passwd"
printf '%s:x:%s:\n' "$(id -gn)" "$(id -g)" >"$work/group"
# name|environment|expected folder of the save
cases=(
  "HOME|HOME=$work/h1|$work/h1/.local/share"
  "XDG_DATA_HOME|HOME=$work/h2 XDG_DATA_HOME=$work/x2|$work/x2"
  "XDG_DATA_HOME empty|HOME=$work/h3 XDG_DATA_HOME=|$work/h3/.local/share"
  "XDG_DATA_HOME relative|HOME=$work/h4 XDG_DATA_HOME=rel|$work/h4/.local/share"
  "HOME unset|-u HOME|$work/account/.local/share"
  "HOME and XDG_DATA_HOME empty|HOME= XDG_DATA_HOME=|$work/account/.local/share"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name environment expected <<<"$entry"
  out=$work/env-${name// /-}.out
  # shellcheck disable=SC2086 # the environment is a list of words
  (cd "$work/started-in" && exec env -u XDG_DATA_HOME $environment \
    LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD="$work/passwd" NSS_WRAPPER_GROUP="$work/group" \
    "$program" >"$out" 2>&1) &
  watch_game "$name"
  save=$expected/$save_subfolder/savedata_0
  wait_for 10 test -s "$save" || fail "$name: no save in $expected ($(grep '^load:' "$out" || true))"
  grep -qx "load:$save" "$out" || fail "$name: $(grep '^load:' "$out")"
  stop_game "$pid" "$name"
  echo "== data folder, $name: $expected"
done
[ -z "$(ls -A "$work/started-in")" ] || fail "something was saved in the working folder"
[ ! -e build/rel ] && [ ! -e "/$save_vendor" ] && [ ! -e "/.local/share/$save_vendor" ] ||
  fail "something was saved in the asset or the root folder"

echo "a clock in 1969 or in 2300: the cat of the first start comes back"
export XDG_DATA_HOME
export FAKETIME_DONT_FAKE_MONOTONIC=1
# The library that the faketime command preloads, preloaded here directly so that the game
# itself, not a wrapper around it, is the process that gets SIGTERM.
faketime_library=$(dpkg -L libfaketime | grep '/libfaketime\.so\.1$')
at() { LD_PRELOAD=$faketime_library FAKETIME="@$1" exec "$program"; }
for year in 1969 2300; do
  XDG_DATA_HOME=$work/clock-$year
  mkdir -p "$XDG_DATA_HOME"
  at "$year-12-01 12:00:00" >"$work/clock-$year-first.out" 2>&1 &
  watch_game "$year, first start"
  wait_for 10 save_has '"elapsed_time": 0' || fail "$year: no first-start save"
  press_caldron "$year"
  start=$(grep -o '"start_time": [^,]*' "$(save_file)")
  stop_game "$pid" "$year, first start"
  at "$year-12-01 12:01:00" >"$work/clock-$year-again.out" 2>&1 &
  watch_game "$year, next start"
  wait_for 10 grep -q '^FaceKind.Smile$' "$work/clock-$year-again.out" ||
    fail "$year: the cat was not restored"
  grep -q '^Kept ' "$work/clock-$year-again.out" && fail "$year: the save was kept aside"
  point_at "$window" 40 150 mousedown 1
  wait_for 10 save_has '"stt": 2,' || fail "$year: no save after the next start"
  xdotool mouseup 1
  [ "$(grep -o '"start_time": [^,]*' "$(save_file)")" = "$start" ] || fail "$year: a new start time"
  stop_game "$pid" "$year, next start"
  echo "== clock in $year: $start kept, the cat restored synthesizing a minute later"
done

echo "SIGTERM during the catch-up of a thousand years"
XDG_DATA_HOME=$work/catch-up
now=$(date +%s)
seed_save $((now - 1000 * 31557600)) 0 $((now - 1000 * 31557600))
before=$(cat "$(save_file)")
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
busy() { [ "$(cpu_ticks "$1")" -ge 50 ]; }
"$program" >"$work/catch-up.out" 2>&1 &
pid=$!
pids+=("$pid")
wait_for 30 grep -q '^load:' "$work/catch-up.out" || fail "catch-up: no load line"
wait_for 30 busy "$pid" || fail "catch-up: the game did not start replaying"
t0=$(date +%s%N)
stop_game "$pid" "catch-up" 3
took=$((($(date +%s%N) - t0) / 1000000))
[ "$(cat "$(save_file)")" = "$before" ] || fail "catch-up: the save changed"
grep -q '^save:' "$work/catch-up.out" && fail "catch-up: the interrupted replay was saved"
echo "== SIGTERM during a 1000-year catch-up: ended in $took ms with status 0, save unchanged"

echo "== desktop surroundings: ok"
