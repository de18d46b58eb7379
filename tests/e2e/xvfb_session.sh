# Sourced by end-to-end tests: a private Xvfb display and the intro running on it.
# Needs INTRO (the executable) set by the caller.

XVFB_PID=""
INTRO_PID=""
WORK_DIR=$(mktemp -d)

stop_session() {
  [ -n "$INTRO_PID" ] && kill "$INTRO_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK_DIR"
}
trap stop_session EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK_DIR/stderr" ] && sed 's/^/  intro stderr: /' "$WORK_DIR/stderr" >&2
  exit 1
}

# Starts a private Xvfb and exports DISPLAY; the shell twin of tests/support/xvfb_display.cpp,
# with its policy: the server picks a free number itself and reports it once it holds that
# display's sockets; the number is ours when our server reported it, still runs and takes a
# client. Otherwise that server is stopped and another started. $1: the screen, 1024x768x24
# unless given.
start_xvfb() {
  local screen=${1:-1024x768x24}
  local attempt number
  for attempt in 1 2 3; do
    : >"$WORK_DIR/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$WORK_DIR/display" \
      >"$WORK_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 200); do
      [ -s "$WORK_DIR/display" ] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    number=$(head -n1 "$WORK_DIR/display")
    if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1 && kill -0 "$XVFB_PID" 2>/dev/null; then
      export DISPLAY=":$number"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  fail "Xvfb did not start: $(cat "$WORK_DIR/xvfb.log")"
}

# Starts the intro with its sound going to a file; waits until its window is mapped.
start_intro() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/audio.raw" "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  for _ in $(seq 200); do
    WINDOW_ID=$(xdotool search --onlyvisible --name '^Morvenhal tIK - 2004$' 2>/dev/null | head -n1)
    [ -n "$WINDOW_ID" ] && return 0
    kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended before showing its window"
    sleep 0.05
  done
  fail "no window titled 'Morvenhal tIK - 2004' appeared"
}

# Waits up to $1 seconds for the intro to end; sets INTRO_STATUS.
wait_for_exit() {
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  while kill -0 "$INTRO_PID" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "the intro was still running after $1 s"
    sleep 0.02
  done
  wait "$INTRO_PID"
  INTRO_STATUS=$?
  INTRO_PID=""
}
