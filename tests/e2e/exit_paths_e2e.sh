#!/usr/bin/env bash
# Every way the intro ends, on the real executable under Xvfb: exit code, first line on
# standard error (empty for none), no sanitizer report, and how long the end took.
# Usage: exit_paths_e2e.sh <intro> <intro_without_module> <x_test_tool> <case>
set -u
INTRO=$1
WITHOUT_MODULE=$2
X_TEST_TOOL=$3
CASE=$4
. "$(dirname "$0")/xvfb_session.sh"
. "$(dirname "$0")/../../scripts/lib/private_pulse.sh"
# In a sanitized build: memory errors and undefined behaviour on every exit path. Leaks are
# not looked for here; at exit the reports are of libdbus and of GL and X libraries SDL has
# already unloaded, whose stacks no suppression can name.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Job control, so the intro started in the background does not inherit an ignored SIGINT.
set -m

# Checks the end: expected code, expected first line of stderr, and no sanitizer report.
expect_end() {
  local code=$1 line=$2
  [ "$INTRO_STATUS" -eq "$code" ] || fail "exit code $INTRO_STATUS, expected $code"
  local first
  first=$(head -n1 "$WORK_DIR/stderr")
  [ "$first" = "$line" ] || fail "first line on stderr '$first', expected '$line'"
  if grep -qE 'Sanitizer|runtime error:' "$WORK_DIR/stderr"; then fail "sanitizer report"; fi
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A private PulseAudio with a null sink as its only sink; sets PULSE_PID and exports PULSE_SERVER.
start_pulse() { start_private_pulse "$WORK_DIR/pulse" || fail "PulseAudio did not start"; }

# As start_intro, with the sound going to the private PulseAudio.
start_intro_on_pulse() {
  SDL_AUDIODRIVER=pulseaudio "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_window "$INTRO_PID" '^Morvenhal tIK - 2004$' || fail "no window of the intro on PulseAudio"
}

running_for() {  # waits $1 seconds while the intro keeps running
  sleep "$1"
  kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended by itself"
}

case "$CASE" in
escape)
  start_xvfb; start_intro; running_for 1
  xdotool mousemove --sync 320 240 keydown Escape
  wait_for_exit 2
  expect_end 0 ""
  ;;
close)
  start_xvfb; start_intro; running_for 1
  "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request"
  wait_for_exit 2
  expect_end 0 ""
  ;;
sigint | sigterm)
  start_xvfb; start_intro; running_for 1
  kill -"${CASE#sig}" "$INTRO_PID"
  wait_for_exit 1
  expect_end 0 ""
  ;;
two-sigints)
  # With the server stopped the loop is held in a call to it and cannot finish: the second
  # signal has to end the process, well before the first one's grace second is over.
  start_xvfb; start_intro; running_for 1
  kill -STOP "$XVFB_PID"
  sleep 0.3
  kill -INT "$INTRO_PID"
  sleep 0.1
  start=$(now_ms)
  kill -INT "$INTRO_PID"
  wait_for_exit 1
  took=$(( $(now_ms) - start ))
  kill -CONT "$XVFB_PID"
  expect_end 130 ""
  [ "$took" -lt 500 ] || fail "ended $took ms after the second signal"
  ;;
sigint-held-loop)
  # One signal while the loop is held: the process ends when the grace is over, not at once
  # and not when the server answers again. Only the lower bound is exact (the grace cannot end
  # sooner); the upper one is the wait's, generous for a loaded machine.
  start_xvfb; start_intro; running_for 1
  kill -STOP "$XVFB_PID"
  sleep 0.3
  start=$(now_ms)
  kill -INT "$INTRO_PID"
  wait_for_exit 5
  took=$(( $(now_ms) - start ))
  kill -CONT "$XVFB_PID"
  expect_end 130 ""
  [ "$took" -ge 850 ] || fail "ended $took ms after the signal, before the grace was over"
  ;;
stalled-sound-escape | stalled-sound-close | stalled-sound-sigint | stalled-sound-sigterm)
  # The sound server stops answering: SDL's audio thread waits in it, and the end must not.
  start_xvfb; start_pulse; start_intro_on_pulse; running_for 1
  kill -STOP "$PULSE_PID"
  sleep 0.3
  start=$(now_ms)
  case "$CASE" in
  *-escape) xdotool mousemove --sync 320 240 keydown Escape ;;
  *-close) "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request" ;;
  *-sigint | *-sigterm) kill -"${CASE##*-sig}" "$INTRO_PID" ;;
  esac
  # The limits of the rows above with a server that answers.
  case "$CASE" in *-sig*) wait_for_exit 1 ;; *) wait_for_exit 2 ;; esac
  took=$(( $(now_ms) - start ))
  kill -CONT "$PULSE_PID"
  expect_end 0 ""
  ;;
x-server-killed)
  start_xvfb; start_intro; running_for "${HOLD_SECONDS:-1}"
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  wait_for_exit 2
  expect_end 1 "Lost the connection to display $DISPLAY"
  ;;
x-server-stopped)
  # The server takes the connection but never answers: the set-up blocks until the signal.
  start_xvfb
  kill -STOP "$XVFB_PID"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/audio.raw" "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  running_for 1
  start=$(now_ms)
  kill -TERM "$INTRO_PID"
  wait_for_exit 1
  took=$(( $(now_ms) - start ))
  kill -CONT "$XVFB_PID"
  expect_end 143 ""
  [ "$took" -lt 1000 ] || fail "ended $took ms after the signal"
  ;;
sound-server-gone)
  # The server dies and never comes back: one line says so, the intro runs on silent and ends
  # as ever.
  start_xvfb; start_pulse; start_intro_on_pulse; running_for 1
  kill -KILL "$PULSE_PID"
  running_for 2.5
  xdotool mousemove --sync 320 240 keydown Escape
  wait_for_exit 2
  expect_end 0 "Lost the sound output; trying to reopen it every second"
  [ "$(wc -l <"$WORK_DIR/stderr")" -eq 1 ] || fail "more than the one line on stderr"
  ;;
module-missing)
  start_xvfb
  INTRO=$WITHOUT_MODULE
  start_intro; running_for 1
  xdotool mousemove --sync 320 240 keydown Escape
  wait_for_exit 2
  expect_end 0 ""
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE${took:+ (ended $took ms after it was asked to)}"
