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

# Starts Xvfb on a free display and exports DISPLAY.
start_xvfb() {
  exec 3<> "$WORK_DIR/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK_DIR/display" ] && break
    sleep 0.05
  done
  [ -s "$WORK_DIR/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$WORK_DIR/display")"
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
