#!/usr/bin/env bash
# End-to-end checks of the intro's window on a virtual X display.
# Usage: window_e2e.sh <intro> <x_test_tool> <case>
set -u
INTRO=$1
X_TEST_TOOL=$2
CASE=$3
. "$(dirname "$0")/xvfb_session.sh"

case "$CASE" in
window)
  start_xvfb
  # Without a window manager the Motif hints atom does not exist, and SDL then sets no hints.
  "$X_TEST_TOOL" intern _MOTIF_WM_HINTS || fail "could not make the Motif hints atom"
  start_intro
  info=$(xwininfo -id "$WINDOW_ID")
  grep -q 'xwininfo: Window id: .* "Morvenhal tIK - 2004"' <<<"$info" || fail "title: $info"
  grep -q 'Absolute upper-left X:  0$' <<<"$info" || fail "not at the left edge: $info"
  grep -q 'Absolute upper-left Y:  0$' <<<"$info" || fail "not at the top edge: $info"
  grep -q 'Width: 640$' <<<"$info" || fail "client width: $info"
  grep -q 'Height: 480$' <<<"$info" || fail "client height: $info"
  grep -q 'Border width: 0$' <<<"$info" || fail "border: $info"
  # Motif hints: flags, functions, decorations; decorations 0 asks the window manager for none.
  hints=$(xprop -id "$WINDOW_ID" _MOTIF_WM_HINTS)
  [[ "$hints" =~ =\ 0x2,\ 0x[0-9a-f]+,\ 0x0 ]] || fail "decorations asked for: $hints"
  ;;
escape)
  start_xvfb
  start_intro
  sleep 1
  xdotool mousemove --sync 320 240
  start=$(date +%s%N)
  xdotool keydown Escape
  wait_for_exit 1
  xdotool keyup Escape
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
  echo "ended $(( ($(date +%s%N) - start) / 1000000 )) ms after Escape went down"
  ;;
close)
  start_xvfb
  start_intro
  sleep 1
  "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request"
  wait_for_exit 2
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after a close request"
  ;;
no-display)
  unset DISPLAY WAYLAND_DISPLAY
  "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_exit 5
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS without a display"
  grep -qx 'ERROR: Failed To Register The Window Class.' "$WORK_DIR/stderr" || fail "no box text on stderr"
  [ "$(wc -l <"$WORK_DIR/stderr")" -eq 1 ] || fail "more than the box text on stderr"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
