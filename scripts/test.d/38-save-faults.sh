#!/usr/bin/env bash
# Every system call of a save failing, or the game killed at it: strace fails the first call of
# each kind on the save's files (the main file, its twin and their folder) with ENOSPC or EIO,
# or kills the game there, during a normal save, the first save after a twin restore and the
# first save of a new game. Then a start without faults must find the same cat (the start time
# of the stored document), or, for a new game killed before its first save got through, start
# clean: nothing kept aside, nothing reported. The restore itself, which moves the twin into the
# main file's place at the start, is failed and killed at its renames and folder syncs too.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"

desktop_stage 300 800x600
export SDL_AUDIODRIVER=dummy
folder=$XDG_DATA_HOME/$save_subfolder
main=$folder/savedata_0
mkdir -p "$HOME" "$folder"
fail_logs="$work/*.log"
tracer=""
pids=()

# The calls as strace names them, by the kind the save makes.
declare -A syscalls=([openat]=open,openat [write]=write [fsync]=fsync,fdatasync
                     [rename]=rename,renameat,renameat2 [unlink]=unlink,unlinkat [close]=close)
kinds=(openat write fsync rename unlink close)
actions=(error=ENOSPC error=EIO signal=KILL)
# A cat a minute old: the start plays no long catch-up.
cat_time=$(($(date +%s) - 60))

start_time() { grep -o '"start_time": [^,}]*' "$main" 2>/dev/null | sed 's/.*: //' || true; }
kept_aside() { find "$folder" -name 'savedata_0*.corrupt-*' | wc -l; }
injected() { grep -q 'INJECTED\|+++ killed' "$work/strace.log" 2>/dev/null; }
attached() { grep -q 'attached' "$work/strace.err" 2>/dev/null; }
# The frame that saves after a press ends before the game takes a SIGTERM.
saved_or_failed() { log_has "$1" '^Exception' || [ "$(grep -c '^save:' "$work/$1.log")" -gt "$2" ]; }

# trace <kind> <action> [when] [command...]: strace on the save's files, failing the first call
# of the kind (or the when-th); attached to $pid without a command.
trace() {
  local calls=${syscalls[$1]} when=${3:-1}
  local args=(-f -o "$work/strace.log" -P "$main" -P "$main"_tmp -P "$folder"
              -e trace="$calls" -e inject="$calls:$2:when=$when")
  rm -f "$work/strace.log" "$work/strace.err"
  shift 2
  [ $# -eq 0 ] || shift
  if [ $# -eq 0 ]; then
    strace "${args[@]}" -p "$pid" 2>"$work/strace.err" &
    tracer=$!
    wait_for 10 attached || fail "strace did not attach"
  else
    strace -qq "${args[@]}" "$@" >"$work/$name.log" 2>&1 &
    tracer=$!
    # A game killed at one of its first calls may be gone before it is seen.
    wait_for 10 bash -c "pgrep -P $tracer || grep -q '+++ killed' '$work/strace.log'" \
      >/dev/null 2>&1 || fail "strace started no game"
    pid=$(pgrep -P "$tracer" || true)
  fi
}

# press_and_end <name>: a press on the caldron, which saves; the game is then ended (or has
# been killed at the injected call).
press_and_end() {
  local saves
  saves=$(grep -c '^save:' "$work/$1.log" || true)
  point_at "$window" 150 200 click 1
  wait_for 10 bash -c "grep -q 'INJECTED\|+++ killed' '$work/strace.log' || ! kill -0 $pid" ||
    fail "$1: no injected call in the save after a press"
  wait_for 10 saved_or_failed "$1" "$saves" || gone "$pid" || fail "$1: the save did not end"
  settle "$1"
}

# Ends the game, if the fault left it running, and its tracer.
settle() {
  # A game under strace is strace's child, not this shell's: it is waited for by polling.
  if alive "$pid"; then
    kill -TERM "$pid"
    wait_for 10 gone "$pid" || fail "$1: did not end on SIGTERM"
  fi
  wait "$pid" 2>/dev/null || true
  if [ -n "$tracer" ] && alive "$tracer"; then kill "$tracer" 2>/dev/null || true; fi
  wait "$tracer" 2>/dev/null || true
  pid="" tracer=""
}

passed=0 cases=0
# check <name> <expected start time, or "new">: a start without faults; it must find the cat.
check() {
  local before kept
  kept=$(kept_aside)
  start_game "$1"
  cases=$((cases + 1))
  local found
  found=$(start_time)
  if [ "$2" = new ]; then
    # Killed before its first save got through, a new game leaves nothing to find.
    if [ "$found" = "$cat_time.0" ] || { [ "$(kept_aside)" -eq "$kept" ] &&
         ! log_has "$1" 'could not be read'; }; then
      passed=$((passed + 1))
    else
      echo "$1: a new game's folder was left damaged (start time $found)"
    fi
  elif [ "$found" = "$2" ]; then
    passed=$((passed + 1))
  else
    echo "$1: the cat was lost: start time '$found', not $2"
  fi
}

seed_twin() {
  rm -rf "$folder" && mkdir -p "$folder"
  printf '{"start_time": %d.0, "elap' "$cat_time" >"$main"
  printf '{"start_time": %d.0, "elapsed_time": 50.0}' "$cat_time" >"$main"_tmp
}

echo "a normal save: each check start plays the next case"
rm -rf "$folder" && mkdir -p "$folder"
seed_save "$cat_time" 100
normal_passed=$passed
playing=normal-start
start_game "$playing"
for kind in "${kinds[@]}"; do
  for action in "${actions[@]}"; do
    name=normal-$kind-${action#*=}
    trace "$kind" "$action"
    press_and_end "$playing"
    check "$name" "$cat_time.0"
    playing=$name
  done
done
settle last
echo "== normal save: $((passed - normal_passed)) of 18 fault cases gave the cat back"

echo "the first save after a twin restore"
twin_passed=$passed
for kind in "${kinds[@]}"; do
  for action in "${actions[@]}"; do
    name=twin-$kind-${action#*=}
    seed_twin
    start_game "$name-play"
    log_has "$name-play" '^Restored from savedata_0_tmp' || fail "$name: the twin was not restored"
    trace "$kind" "$action"
    press_and_end "$name-play"
    check "$name" "$cat_time.0"
    settle "$name"
  done
done
echo "== after a twin restore: $((passed - twin_passed)) of 18 fault cases gave the cat back"

# At the start itself the damaged main file is moved aside (the first rename and folder sync)
# and the twin then takes its place (the second); the game is ended right after, unpressed.
echo "the twin restore at the start"
restore_passed=$passed
restore_cases=0
for kind in rename fsync; do
  for when in 1 2; do
    for action in error=EIO signal=KILL; do
      name=restore-$kind$when-${action#*=}
      seed_twin
      trace "$kind" "$action" "$when" "$PWD/$game"
      wait_for 20 injected || fail "$name: no injected call at the start"
      if [ "$action" = signal=KILL ]; then
        wait_for 10 gone "$pid" || fail "$name: the game lives on after its kill"
      else
        wait_for 20 log_has "$name" '^ColorPalette color count:' || fail "$name: no start-up line"
        game_window 20 >/dev/null || fail "$name: no window"
      fi
      settle "$name"
      check "$name-check" "$cat_time.0"
      settle "$name-check"
      restore_cases=$((restore_cases + 1))
    done
  done
done
echo "== twin restore at the start: $((passed - restore_passed)) of $restore_cases fault cases" \
     "gave the cat back"

echo "the first save of a new game, made at the start"
new_passed=$passed
for kind in "${kinds[@]}"; do
  for action in "${actions[@]}"; do
    name=new-$kind-${action#*=}
    rm -rf "$folder" && mkdir -p "$folder"
    trace "$kind" "$action" 1 "$PWD/$game"
    wait_for 20 injected || fail "$name: no injected call in the first save"
    new_game=""
    if [ "$action" = signal=KILL ]; then
      wait_for 10 gone "$pid" || fail "$name: the game lives on after its kill"
    else
      wait_for 20 log_has "$name" '^ColorPalette color count:' || fail "$name: no start-up line"
      window=$(game_window 20) || fail "$name: no window"
      # The game lives on: the next press saves the cat it plays.
      saves_before=$(grep -c '^save:' "$work/$name.log" || true)
      point_at "$window" 150 200 click 1
      wait_for 10 bash -c "[ \$(grep -c '^save:' '$work/$name.log') -gt $saves_before ]" ||
        fail "$name: the press after did not save"
      new_game=$(start_time)
    fi
    settle "$name"
    check "$name-check" "${new_game:-new}"
    settle "$name-check"
  done
done
echo "== new game: $((passed - new_passed)) of 18 fault cases gave the cat back"
echo "== $passed of $cases fault cases gave the cat back"
[ "$passed" -eq "$cases" ] || fail "$((cases - passed)) fault cases lost the cat"
