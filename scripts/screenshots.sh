#!/usr/bin/env bash
# Screenshots of the real game window under Xvfb, one per scene, into docs/screenshots/.
# Each scene starts from a save document written for it, so no playing is needed to get there.
#   scripts/screenshots.sh [build folder (build)]
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [ "${1:-}" = "--one" ]; then
  # Inner mode, inside Xvfb: --one <program> <out.png> <seconds> [click "x y at"] [log line]
  # With a log line, the seconds count from the moment the game prints it.
  exe=$2 out=$3 at=$4 click=${5:-} line=${6:-}
  log=$(mktemp)
  "$exe" >"$log" 2>&1 &
  pid=$!
  window=$(game_window)
  if [ -n "$click" ]; then
    read -r cx cy ct <<<"$click"
    sleep "$ct"
    point_at "$window" "$cx" "$cy" mousedown 1
    sleep 0.2
    xdotool mouseup 1
    at=$(awk -v a="$at" -v b="$ct" 'BEGIN { print a - b - 0.2 }')
  fi
  if [ -n "$line" ]; then wait_for 60 grep -q "$line" "$log" || true; fi
  sleep "$at"
  import -window "$window" "$out"
  rm -f "$log"
  kill -TERM "$pid"
  wait "$pid" || true
  exit 0
fi

build=${1:-build}
scripts/build.sh "$build" >/dev/null
out=docs/screenshots
mkdir -p "$out"
make_work

# scene <name> <seconds after start> <state_params or ""> <game age in seconds> [click] [line]
scene() {
  local name=$1 at=$2 params=$3 age=$4 click=${5:-} line=${6:-}
  export XDG_DATA_HOME=$work/$name
  mkdir -p "$XDG_DATA_HOME"
  [ -z "$params" ] || seed_save $(($(date +%s) - age)) "$age" "" "$params"
  in_xvfb 800x600 "$script" --one "$(pwd)/$build/purrholm" "$(pwd)/$out/$name.png" "$at" "$click" "$line"
  echo "$out/$name.png"
}

items='[[1, 0.52], [1, 0.34], [1, 0.93], [1, 0.2]]'
scene title 1 "" 0
scene room_at_rest 9 '{"stt": 0, "idt": 0.0}' 600
scene synthesizing 9 '{"stt": 1}' 600
scene sleeping 9 '{"stt": 2, "stm": 0.5}' 600
scene sweeping 9 "{\"stt\": 4, \"itm\": $items}" 600
scene face_close_up 10 "{\"stt\": 0, \"idt\": 0.0, \"itm\": $items}" 600 "150 200 8.5"
scene day_banner 2.5 '{"stt": 0, "idt": 0.0}' $((4500 - 12)) "" '^day changed' 
