# shellcheck shell=bash
# Sourced by end-to-end tests: a private Xvfb display and the intro running on it.
# Needs INTRO (the executable) set by the caller; start_xvfb comes from the shared library.

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/private_x.sh"

INTRO_PID=""
WORK_DIR=$(mktemp -d)
at_exit 'rm -rf "$WORK_DIR"'
at_exit 'stop_process "$INTRO_PID"'

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK_DIR/stderr" ] && sed 's/^/  intro stderr: /' "$WORK_DIR/stderr" >&2
  exit 1
}

# Starts the intro with its sound going to a file; waits until its window is mapped.
start_intro() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/audio.raw" "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_window "$INTRO_PID" '^Morvenhal tIK - 2004$' || case $? in
    1) fail "the intro ended before showing its window" ;;
    *) fail "no window titled 'Morvenhal tIK - 2004' appeared" ;;
  esac
}

# Waits up to $1 seconds for the intro to end; sets INTRO_STATUS.
wait_for_exit() {
  wait_until "$1" ended "$INTRO_PID" || fail "the intro was still running after $1 s"
  take_exit_status
}

# Sets INTRO_STATUS of the intro, which has ended.
take_exit_status() {
  wait "$INTRO_PID"
  INTRO_STATUS=$?
  INTRO_PID=""
}

# Holds Escape on the intro until it ends, up to $1 seconds; sets INTRO_STATUS.
end_with_escape() {
  hold_escape_until_ended "$INTRO_PID" "$1" || fail "the intro was still running $1 s after Escape"
  take_exit_status
}

# Records what the display's clients draw and which windows they destroy, into
# $WORK_DIR/recorded (x_test_tool record, from X_TEST_TOOL); returns once it records.
start_recording() {
  "$X_TEST_TOOL" record >"$WORK_DIR/recorded" 2>&1 &
  stop_at_exit $!
  wait_until 30 grep -qx recording "$WORK_DIR/recorded" || fail "no record of the display: $(cat "$WORK_DIR/recorded")"
}

# Whether a byte that is not silence has reached the intro's disk output. The intro plays only
# from its main loop on: from then on a stop signal asks the loop to finish.
played_sound() { [ -n "$(tr -d '\0' <"$WORK_DIR/audio.raw" 2>/dev/null | head -c 1)" ]; }

wait_for_sound() {
  wait_until 60 eval 'played_sound || ended "$INTRO_PID"'
  played_sound || fail "the intro played no sound"
}
