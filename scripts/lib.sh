# shellcheck shell=bash
# Helpers for the scripts that play the real desktop game under a virtual X server: the test
# stages in scripts/test.d/ and the measuring scripts. Source it before anything else:
#   source "$(dirname "$0")/../lib.sh"     from scripts/test.d/
#   source "$(dirname "$0")/lib.sh"        from scripts/
# Sourcing it moves to the repository root, so that every path reads the same whichever folder
# the script was started from, and keeps the script's own absolute path in $script.

script=$(realpath "$0")
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

# The save's folder under the data folder, <vendor>/<application>, read from the game's own
# constants (Savedata::Vendor and ::Application) so that no script spells it out.
save_name() { sed -n "s/.* $1 = \"\([^\"]*\)\".*/\1/p" src/savedata.h; }
save_vendor=$(save_name Vendor)
save_application=$(save_name Application)
save_subfolder=$save_vendor/$save_application
if [ -z "$save_vendor" ] || [ -z "$save_application" ]; then
  echo "lib.sh: no Vendor or Application constant in src/savedata.h" >&2
  exit 1
fi

# The game under test, the window manager and any other processes to end at exit.
pid=""
wm=""
pids=()

# Makes the scratch folder $work. At exit, whatever still runs of $pid, $wm and ${pids[@]} is
# killed and the folder removed, so that a script that fails half-way leaves nothing behind.
make_work() {
  work=$(mktemp -d)
  trap clean_up EXIT
}

clean_up() {
  local p
  for p in $pid $wm "${pids[@]}"; do
    if kill -KILL "$p" 2>/dev/null; then wait "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}

# Ends the script with the last $fail_tail (30) lines of every non-empty file that the glob
# patterns in $fail_logs match, then "FAIL: <message>": last, so that the end of the output,
# all that scripts/test.sh shows of a failed stage, always holds it.
fail() {
  local log
  for log in ${fail_logs:-}; do
    if [ -s "$log" ]; then
      echo "--- $log"
      tail -n "${fail_tail:-30}" "$log"
    fi
  done
  echo "FAIL: $*"
  exit 1
}

# Polls a command every twentieth of a second until it succeeds or the seconds run out.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# The arguments for a virtual X server whose screen is WxH pixels (default 1280x1024).
# -ac: xvfb-run files its cookie under the machine's host name as it is when the server starts,
# and a client that looks the cookie up under another name is refused ("Authorization required")
# and cannot open the display; a machine may be given its host name while the tests run. The
# server still listens on local sockets alone (xvfb-run adds -nolisten tcp), for a test's life.
xvfb_args() { echo "-ac -screen 0 ${1:-1280x1024}x24"; }

# The game lets one copy per user play, by a name (an abstract socket) that every process of
# the user on the machine shares: the games of other tests running at the same time, as the
# same user, would take each other for the running copy. So each virtual X server, and what
# runs under it, gets a network namespace of its own (with no network in it), where no other
# test's name is seen. Where no namespace can be had, none is used.
own_names=()
if unshare --net true 2>/dev/null; then
  own_names=(unshare --net --)
fi

# in_xvfb <WxH> <command...>: runs the command with a virtual X server of its own, whose screen
# is WxH pixels, in a namespace of its own (own_names). Always -a: other X servers may be
# running on the machine at the same time.
in_xvfb() {
  local screen=$1
  shift
  "${own_names[@]}" xvfb-run -a -s "$(xvfb_args "$screen")" "$@"
}

# Whether this script still has to be run again by rerun_in_xvfb.
outside_xvfb() { [ -z "${PURRHOLM_IN_XVFB:-}" ]; }

# desktop_stage <seconds> <WxH>: a stage that plays the built game: outside the virtual X
# server it builds the game and runs the script again in one (rerun_in_xvfb); in there it makes
# $work with a home and a data folder of the stage's own, so no save of the machine's is touched.
desktop_stage() {
  if outside_xvfb; then
    scripts/build.sh build >/dev/null
    rerun_in_xvfb "$1" "$2"
  fi
  make_work
  export HOME=$work/home XDG_DATA_HOME=$work/data
  mkdir -p "$HOME" "$XDG_DATA_HOME"
}

# rerun_in_xvfb <seconds> <WxH>: in place of this process, runs the script again inside a
# virtual X server (see in_xvfb) for at most the seconds. Whatever has to happen outside it,
# such as a build, comes before.
rerun_in_xvfb() {
  export PURRHOLM_IN_XVFB=1
  exec timeout "$1" "${own_names[@]}" xvfb-run -a -s "$(xvfb_args "$2")" bash "$script"
}

# start_openbox <log file> [openbox arguments...]: starts openbox as the window manager and
# waits until it manages the screen. $wm is its pid. When it does not, the log ends with what
# the display itself answers, so that a failure says whether the X server was there.
start_openbox() {
  local log=$1
  shift
  openbox "$@" >"$log" 2>&1 &
  wm=$!
  wait_for 20 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' &&
    return
  {
    alive "$wm" || echo "openbox ended"
    echo "display $DISPLAY, host name $(uname -n), root window: $(xprop -root 2>&1 | head -n 2)"
  } >>"$log" 2>&1
  return 1
}

# The program start_game starts, and how long it may take to its start-up line and its window.
game=build/purrholm
start_seconds=20

# start_game <name>: starts $game with its output (both streams) in $work/<name>.log, waits for
# its start-up line and its window, and sets $pid and $window. Variables given on the same line
# (HOME=/proc start_game ...) reach the game alone.
start_game() {
  "$game" >"$work/$1.log" 2>&1 &
  pid=$!
  wait_for "$start_seconds" log_has "$1" '^ColorPalette color count:' || fail "$1: no start-up line"
  window=$(game_window "$start_seconds") || fail "$1: no window"
}

# The newest visible game window, waited for for at most the seconds (20).
game_window() {
  timeout "${1:-20}" xdotool search --sync --onlyvisible --name '^Fernwhistle$' | tail -n 1
}

# map_state_is <state>: whether X maps $window so (IsViewable, IsUnMapped).
map_state_is() { xwininfo -id "$window" | grep -q "Map State: $1"; }

# log_has <name> <pattern>: whether the game's output in $work/<name>.log has a matching line.
log_has() { grep -q "$2" "$work/$1.log"; }

# point_at <window> <x> <y> [xdotool command...]: moves the pointer over the logical screen
# point (x, y), which the window shows at scale 2, and goes on with the xdotool commands given
# (mousedown 1, ...) in the same call.
point_at() {
  local window=$1 x=$2 y=$3
  shift 3
  xdotool mousemove --window "$window" $((2 * x)) $((2 * y)) "$@"
}

# end_game <pid> <what> [seconds (10)]: ends the game with SIGTERM, as the end of a desktop
# session does. Fails unless it is gone within the seconds; returns its exit status.
end_game() {
  local game=$1 what=$2 seconds=${3:-10}
  kill -TERM "$game"
  wait_for "$seconds" gone "$game" || fail "$what: did not end on SIGTERM"
  wait "$game"
}

# stop_game <pid> <what> [seconds (10)]: end_game, which must give status 0. Clears $pid when
# it named that game.
stop_game() {
  local status=0
  end_game "$@" || status=$?
  [ "$1" != "$pid" ] || pid=""
  [ "$status" -eq 0 ] || fail "$2: ended with status $status"
}

# The game's save document under $XDG_DATA_HOME.
save_file() { echo "$XDG_DATA_HOME/$save_subfolder/savedata_0"; }

save_has() { [ -f "$(save_file)" ] && grep -q "$1" "$(save_file)"; }

# seed_save <start_time> <elapsed_time> [saved_time] [state_params]: writes the save document
# under $XDG_DATA_HOME as a game would have left it. Times are whole seconds, state_params is
# JSON; an empty saved_time or state_params leaves the key out.
seed_save() {
  local start=$1 elapsed=$2 saved=${3:-} params=${4:-} file
  file=$(save_file)
  mkdir -p "$(dirname "$file")"
  {
    printf '{"start_time": %d.0, "elapsed_time": %d.0' "$start" "$elapsed"
    [ -z "$saved" ] || printf ', "saved_time": %d.0' "$saved"
    [ -z "$params" ] || printf ', "state_params": %s' "$params"
    printf '}'
  } >"$file"
}

# Whether $window, shown at scale 2, has a sign of the frame loop over its picture: a drawn
# scene (not a black or half-mapped window) with the sign box's border, one colour along
# logical row 235 from x 4 to 315, where the scene has no such line. The window's picture is
# left in $work/window.png.
window_shows_sign() {
  import -window "$window" "$work/window.png" 2>/dev/null &&
    convert "$work/window.png" -sample 50% "$work/window-320.png" &&
    [ "$(identify -format '%wx%h' "$work/window-320.png")" = 320x240 ] &&
    [ "$(identify -format '%k' "$work/window-320.png")" -gt 16 ] &&
    convert "$work/window-320.png" -crop 312x1+4+235 +repage -unique-colors txt:- |
    tail -n +2 | wc -l | grep -qx 1
}

# drop_file <window> <file>: drops the file onto the window as a file manager does, through the
# X drag-and-drop protocol (xdotool cannot), with a helper of ours built once into build/.
# Fails unless the window took the drop; what it did with the file is the caller's to check.
drop_file() {
  local helper=build/xdnd_drop
  if [ ! -x "$helper" ] || [ tests/drop/xdnd_drop.c -nt "$helper" ]; then
    mkdir -p build
    cc -O1 -Wall -o "$helper" tests/drop/xdnd_drop.c -lX11 || fail "the drop helper did not build"
  fi
  "$helper" "$1" "$2" || fail "the window did not take the drop of $2"
}

# The lines of a standard error file that are the program's own: sound libraries may complain
# there about a missing sound card.
own_errors() { grep -v '^ALSA lib' "$1" || true; }

# Whether the text is one non-empty line.
is_one_line() { [ "$(printf '%s\n' "$1" | grep -c .)" -eq 1 ]; }

# boot_wine_prefix <folder>: a Wine prefix of its own in the folder, which nothing from an
# earlier run can have changed, booted for the first time within bounds; the boot's output goes
# to <folder>.log. Wine's own .NET and HTML engines are not wanted, and asking for them would
# open dialogs at the first boot. Prints "== wine first boot: <s> s".
boot_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  local start=$SECONDS
  timeout 300 wineboot -i >"$1.log" 2>&1 || fail "wineboot did not finish"
  timeout 120 wineserver -w || fail "wineserver did not settle after the first boot"
  [ -f "$WINEPREFIX/system.reg" ] || fail "the first boot made no registry"
  echo "== wine first boot: $((SECONDS - start)) s"
}
