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
  # Each way of failing to reach a display keeps the box text and exit code 0 and adds one
  # line with the reason: the display named, SDL's words. Rows: environment | reason's pattern.
  start_xvfb
  mkdir "$WORK_DIR/runtime" && chmod 700 "$WORK_DIR/runtime"
  while IFS='|' read -r environment reason; do
    # shellcheck disable=SC2086 # the row's assignments, one word each
    env -u DISPLAY -u WAYLAND_DISPLAY $environment "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
    INTRO_PID=$!
    wait_for_exit 5
    [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS with $environment"
    mapfile -t lines <"$WORK_DIR/stderr"
    [ "${#lines[@]}" -eq 2 ] || fail "not the box text and one reason with $environment"
    [ "${lines[0]}" = 'ERROR: Failed To Register The Window Class.' ] || fail "no box text with $environment"
    [[ "${lines[1]}" =~ ^morvenhal:\ the\ window\ could\ not\ be\ set\ up:\ $reason$ ]] ||
      fail "reason with $environment: ${lines[1]}"
    echo "$environment: ${lines[1]}"
  done <<EOF
SDL_VIDEODRIVER=x11|no display is set \(DISPLAY and WAYLAND_DISPLAY are empty\): x11 not available
DISPLAY=foo|cannot open the display \(DISPLAY=foo\): x11,kmsdrm not available
DISPLAY=$DISPLAY SDL_VIDEODRIVER=bogus|cannot open the display \(DISPLAY=$DISPLAY\): bogus not available
XDG_RUNTIME_DIR=$WORK_DIR/runtime WAYLAND_DISPLAY=gone SDL_VIDEODRIVER=wayland|cannot open the display \(WAYLAND_DISPLAY=gone\): wayland not available
EOF
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
