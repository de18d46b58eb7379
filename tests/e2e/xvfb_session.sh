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
  local deadline=$(( $(date +%s%N) + $1 * 1000000000 ))
  while kill -0 "$INTRO_PID" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || fail "the intro was still running after $1 s"
    sleep 0.02
  done
  wait "$INTRO_PID"
  INTRO_STATUS=$?
  INTRO_PID=""
}
