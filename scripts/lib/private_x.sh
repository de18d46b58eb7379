# shellcheck shell=bash
# Sourced by bash scripts: a private Xvfb display, and the code a script runs as it exits.
# Source it before registering any exit code of the script's own: the server is then the
# last thing stopped, after the X clients the script started.

# Code run when the script exits, however it ends; the last registered runs first.
AT_EXIT=()
XVFB_PID=""
XVFB_DIR=""

# $1: code to run at exit, read as trap reads it (variables are expanded then, not now).
at_exit() { AT_EXIT=("$1" "${AT_EXIT[@]}"); }

run_at_exit() {
  local code
  # Each piece runs even when one before it fails.
  for code in "${AT_EXIT[@]}"; do eval "$code" || true; done
}
trap run_at_exit EXIT

# Ends a background job of this shell and waits for it. Only a job still listed: a process
# waited for already has no job, and its number may since name another process. Continued
# after the signal, since a stopped process acts on none until it runs again.
stop_process() {
  local job
  for job in $(jobs -p); do
    [ "$job" = "$1" ] || continue
    kill "$1" 2>/dev/null || true
    kill -CONT "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  done
}

# $1: a background job to end at exit if it still runs then.
stop_at_exit() { at_exit "stop_process $1"; }

# Runs the command given every 20 ms until it succeeds (0) or $1 whole seconds have passed (1).
wait_until() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  shift
  until "$@"; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

running() { kill -0 "$1" 2>/dev/null; }
ended() { ! running "$1"; }

at_exit 'stop_process "$XVFB_PID"; rm -rf "$XVFB_DIR"'

# Starts a private Xvfb (screen $1, 1024x768x24 unless given; font path $2, the server's own
# unless given), exports DISPLAY and sets XVFB_PID. The server picks a free number itself and
# reports it once it holds that display's sockets (-displayfd); the number is ours when our
# server reported it, takes a client and still runs. Otherwise that server is stopped and another started; after three the script
# exits with the server's messages. The shell twin of tests/support/xvfb_display.cpp.
start_xvfb() {
  local screen=${1:-1024x768x24} fonts=() number
  [ -n "${2:-}" ] && fonts=(-fp "$2")
  XVFB_DIR=${XVFB_DIR:-$(mktemp -d)}
  for _ in 1 2 3; do
    : >"$XVFB_DIR/display"
    Xvfb -displayfd 3 -screen 0 "$screen" "${fonts[@]}" -nolisten tcp -noreset 3>"$XVFB_DIR/display" \
      >"$XVFB_DIR/log" 2>&1 &
    XVFB_PID=$!
    # Up to 30 s for the number, less if the server ends first.
    wait_until 30 eval '[ -s "$XVFB_DIR/display" ] || ended "$XVFB_PID"'
    number=$(head -n 1 "$XVFB_DIR/display")
    # Looked at after the client: a connection made once our server had died was another's.
    if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$number"
      return 0
    fi
    stop_process "$XVFB_PID"
    XVFB_PID=""
  done
  echo "Xvfb did not start: $(cat "$XVFB_DIR/log")" >&2
  exit 1
}

# Waits up to 30 s for a visible window whose name matches $2 (a regular expression) while
# the job $1 runs, and sets WINDOW_ID. Returns 1 when the job ended first, 2 when no such
# window showed.
wait_for_window() {
  WINDOW_ID=""
  wait_until 30 window_shown_or_ended "$1" "$2"
  [ -n "$WINDOW_ID" ] && return 0
  running "$1" && return 2
  return 1
}

window_shown_or_ended() {
  WINDOW_ID=$(xdotool search --onlyvisible --name "$2" 2>/dev/null | head -n 1)
  [ -n "$WINDOW_ID" ] || ended "$1"
}

# Holds Escape down on the window at the screen's top-left until the job $1 ends, up to $2 s,
# then lets go; returns 1 when the job still runs then. Without a window manager keys go to the
# window under the pointer. It moves off first: a --sync move to where the pointer already is
# waits for a motion that never comes.
hold_escape_until_ended() {
  local status=0
  xdotool mousemove 1 1 mousemove --sync 10 10 keydown Escape
  wait_until "$2" ended "$1" || status=1
  xdotool keyup Escape
  return $status
}
