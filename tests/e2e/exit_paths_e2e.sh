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
. "$(dirname "$0")/../../scripts/lib/private_sound.sh"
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

# The end after the stop signal $1 (INT, TERM): 0, as the loop finished within the signal's
# grace; or, where a loaded machine made the end outlast the grace (its GL and X teardown), the
# grace's 128 + the signal, though only once the intro had closed its window itself, its sound
# shut down before. Needs start_recording. The end's own bound on a stalled sound server, which
# comes after the window, is the Escape and close rows' to prove: they have no grace.
expect_stop_signal_end() {
  if [ "$INTRO_STATUS" -eq $(( 128 + $(kill -l "$1") )) ] && grep -qx "destroyed $WINDOW_ID" "$WORK_DIR/recorded"; then
    echo "the end outlasted the grace of SIG${1^^}, after the intro had closed its window"
    expect_end "$INTRO_STATUS" ""
  else
    expect_end 0 ""
  fi
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Bounds on waits for what happens at once on an idle machine: generous, as a loaded one may take
# seconds. None of them is what a row proves.
LIMIT=30

# A private PulseAudio; what it plays, recorded from its sink's monitor, goes where the disk
# output would, for wait_for_sound.
start_pulse() {
  start_private_pulse "$WORK_DIR/pulse" || fail "no sound server"
  at_exit 'stop_process "$PULSE_PID"'
  parec --device=intro.monitor --format=s16le --rate=44100 --channels=2 --raw >"$WORK_DIR/audio.raw" \
    2>"$WORK_DIR/parec.log" &
  stop_at_exit $!
}

# As start_intro, with the sound going to the private PulseAudio.
start_intro_on_pulse() {
  SDL_AUDIODRIVER=pulseaudio "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_window "$INTRO_PID" '^Morvenhal tIK - 2004$' || fail "no window of the intro on PulseAudio"
}

# Whether every thread of the process $1 has stopped (SIGSTOP taken).
stopped() {
  local state
  for state in /proc/"$1"/task/*/stat; do
    [ "$(awk '{ print $3 }' "$state" 2>/dev/null)" = T ] || return 1
  done
}

# Whether SDL's audio thread of the intro sleeps in poll: with the server stopped it then waits
# for a request that cannot come, and has handed out its last callback.
audio_thread_waits_in_server() {
  local task
  for task in /proc/"$INTRO_PID"/task/*; do
    case "$(cat "$task/comm" 2>/dev/null)" in SDLAudioP*) ;; *) continue ;; esac
    [ "$(awk '{ print $3 }' "$task/stat")" = S ] && [[ "$(cat "$task/wchan")" == *poll* ]] && return 0
  done
  return 1
}

# The number of connections to the display's sockets, the server's ends of them: a client whose
# connection the stopped server has not taken yet counts too.
display_connections() { grep -cE " @?/tmp/.X11-unix/X${DISPLAY#:}\$" /proc/net/unix; }

case "$CASE" in
escape)
  start_xvfb; start_intro
  end_with_escape $LIMIT
  expect_end 0 ""
  ;;
close)
  start_xvfb; start_intro
  "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request"
  wait_for_exit $LIMIT
  expect_end 0 ""
  ;;
sigint | sigterm)
  start_xvfb; start_recording; start_intro; wait_for_sound
  kill -"${CASE#sig}" "$INTRO_PID"
  wait_for_exit $LIMIT
  expect_stop_signal_end "${CASE#sig}"
  ;;
second-signal)
  # With the server stopped the intro cannot finish (its loop and its end wait on the server):
  # a second signal ends the process at once, with that signal's code, where the first one's
  # grace would end it with the first one's.
  start_xvfb; start_intro; wait_for_sound
  kill -STOP "$XVFB_PID"
  kill -INT "$INTRO_PID"
  kill -TERM "$INTRO_PID"
  wait_for_exit $LIMIT
  kill -CONT "$XVFB_PID"
  expect_end 143 ""
  ;;
sigint-held-loop)
  # One signal while the intro cannot finish: the process ends when the grace is over, not at
  # once and not when the server answers again. Only the lower bound is exact (the grace cannot
  # end sooner); the upper one is the wait's.
  start_xvfb; start_intro; wait_for_sound
  kill -STOP "$XVFB_PID"
  start=$(now_ms)
  kill -INT "$INTRO_PID"
  wait_for_exit $LIMIT
  took=$(( $(now_ms) - start ))
  kill -CONT "$XVFB_PID"
  expect_end 130 ""
  [ "$took" -ge 850 ] || fail "ended $took ms after the signal, before the grace was over"
  ;;
stalled-sound-escape | stalled-sound-close | stalled-sound-sigint | stalled-sound-sigterm)
  # The sound server stops answering while SDL's audio thread waits in it: the end must not wait
  # for that thread. Were it to, after Escape or a close request the intro would end only once
  # the server answers again, after the wait's bound.
  start_xvfb; start_recording; start_pulse; start_intro_on_pulse; wait_for_sound
  kill -STOP "$PULSE_PID"
  wait_until $LIMIT eval 'stopped "$PULSE_PID" && audio_thread_waits_in_server' ||
    fail "SDL's audio thread did not come to wait in the stopped server"
  start=$(now_ms)
  case "$CASE" in
  *-escape) hold_escape_until_ended "$INTRO_PID" $LIMIT || fail "still running $LIMIT s after Escape" ;;
  *-close) "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request" ;;
  *-sigint | *-sigterm) kill -"${CASE##*-sig}" "$INTRO_PID" ;;
  esac
  wait_for_exit $LIMIT
  took=$(( $(now_ms) - start ))
  kill -CONT "$PULSE_PID"
  case "$CASE" in *-sig*) expect_stop_signal_end "${CASE##*-sig}" ;; *) expect_end 0 "" ;; esac
  ;;
x-server-killed)
  start_xvfb; start_intro; wait_for_sound
  kill -KILL "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
  wait_for_exit $LIMIT
  expect_end 1 "Lost the connection to display $DISPLAY"
  ;;
x-server-stopped)
  # The server takes the connection but never answers: the set-up blocks until the signal,
  # which ends it at once.
  start_xvfb
  kill -STOP "$XVFB_PID"
  before=$(display_connections)
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/audio.raw" "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_until $LIMIT eval '[ "$(display_connections)" -gt "$before" ] || ended "$INTRO_PID"'
  running "$INTRO_PID" || fail "the intro ended by itself"
  [ "$(display_connections)" -gt "$before" ] || fail "the intro did not connect to the display"
  start=$(now_ms)
  kill -TERM "$INTRO_PID"
  wait_for_exit $LIMIT
  took=$(( $(now_ms) - start ))
  kill -CONT "$XVFB_PID"
  expect_end 143 ""
  ;;
sound-server-gone)
  # The server dies and never comes back: one line says so, the intro runs on silent (trying to
  # reopen the output once a second: for two tries no second line) and ends as ever.
  start_xvfb; start_pulse; start_intro_on_pulse; wait_for_sound
  kill -KILL "$PULSE_PID"
  wait "$PULSE_PID" 2>/dev/null
  wait_until $LIMIT grep -q . "$WORK_DIR/stderr" || fail "nothing said of the lost output"
  sleep 2.5
  running "$INTRO_PID" || fail "the intro ended by itself"
  end_with_escape $LIMIT
  expect_end 0 "Lost the sound output; trying to reopen it every second"
  [ "$(wc -l <"$WORK_DIR/stderr")" -eq 1 ] || fail "more than the one line on stderr"
  ;;
module-missing)
  start_xvfb
  INTRO=$WITHOUT_MODULE
  start_intro
  end_with_escape $LIMIT
  expect_end 0 ""
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE${took:+ (ended $took ms after it was asked to)}"
