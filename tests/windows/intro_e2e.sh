#!/usr/bin/env bash
# The Windows build's window under Wine (inside tests/windows/with-wine), as the Linux build's
# is checked in tests/e2e/window_e2e.sh: the window, the picture, the keys and a close request,
# the switches to full screen and back, and the end without a sound output.
# Usage: intro_e2e.sh <morvenhal.exe> <x_test_tool> <frame_match> <case>
set -u
EXE=$1
X_TEST_TOOL=$2
FRAME_MATCH=$3
CASE=$4
# shellcheck source=SCRIPTDIR/wine_desktop.sh
. "$(dirname "$0")/wine_desktop.sh"

# Fails unless the window is at the screen's top-left with a client area of $1 x $2.
expect_geometry() {
  local info field
  info=$(xwininfo -id "$WINDOW_ID")
  for field in 'Absolute upper-left X:  0' 'Absolute upper-left Y:  0' "Width: $1" "Height: $2"; do
    grep -q "$field\$" <<<"$info" || fail "not a $1 x $2 window at the top-left ($field): $info"
  done
}

# Waits up to 30 s (a loaded machine may take seconds to switch) for the window to be $1 x $2 at
# the top-left, then checks it.
wait_for_geometry() {
  local _
  for _ in $(seq 300); do
    xwininfo -id "$WINDOW_ID" | grep -q "Width: $1\$" && xwininfo -id "$WINDOW_ID" | grep -q "Height: $2\$" && break
    sleep 0.1
  done
  expect_geometry "$1" "$2"
}

escape_ends_it() {
  xdotool key --window "$WINDOW_ID" Escape
  wait_for_exit 10
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
}

case "$CASE" in
window)
  # 640 x 480 at the top-left, titled, with the icon: the wireframe's orange in Wine's icon
  # property, as ARGB words.
  start_desktop
  start_intro
  expect_geometry 640 480
  xprop -id "$WINDOW_ID" _NET_WM_NAME | grep -qx '_NET_WM_NAME(UTF8_STRING) = "Morvenhal tIK - 2004"' ||
    fail "title: $(xprop -id "$WINDOW_ID" _NET_WM_NAME)"
  icon=$(xprop -id "$WINDOW_ID" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON)
  read -r -a words <<<"${icon#*=}"
  orange=0
  for word in "${words[@]//,/}"; do
    pixel=$((word))
    red=$(( (pixel >> 16) & 255 )) green=$(( (pixel >> 8) & 255 )) blue=$(( pixel & 255 ))
    alpha=$(( (pixel >> 24) & 255 ))
    [ "$alpha" -gt 128 ] && [ "$red" -gt 150 ] && [ "$green" -lt $(( red * 3 / 4 )) ] && [ "$blue" -lt 60 ] &&
      orange=$((orange + 1))
  done
  echo "icon: ${#words[@]} words, $orange orange pixels"
  [ "$orange" -ge 20 ] || fail "no orange icon on the window: ${icon:0:200}"
  escape_ends_it
  ;;
scene)
  # About 24 s in (the light burst, the logo, a greeting line and the orange wireframe), the
  # screen shows one of the Linux build's frames of that time: the intro's clock starts with
  # its first frame, soon after the window shows.
  start_desktop
  start_intro
  sleep 24
  kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended by itself"
  "$FRAME_MATCH" 22000 26000 20 || fail "the screen is none of the Linux build's frames from 22 s to 26 s"
  escape_ends_it
  ;;
escape)
  start_desktop
  start_intro
  sleep 1
  escape_ends_it
  ;;
close)
  start_desktop
  start_intro
  sleep 1
  "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request"
  wait_for_exit 10
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after a close request"
  ;;
switch)
  # F11 and Alt+Enter each switch to full screen and back to the 640 x 480 window.
  start_desktop 1280x720x24
  start_intro
  expect_geometry 640 480
  for keys in F11 alt+Return; do
    xdotool key --window "$WINDOW_ID" "$keys"
    wait_for_geometry 1280 720
    xdotool key --window "$WINDOW_ID" "$keys"
    wait_for_geometry 640 480
  done
  escape_ends_it
  ;;
no-sound)
  # No sound server, and Wine's other sound drivers (ALSA's, OSS's) off: the reason, SDL's
  # words on the output, the word of --mute, and exit 1.
  start_desktop
  PULSE_SERVER=unix:$WORK_DIR/no-server WINEDLLOVERRIDES="winealsa.drv,wineoss.drv=d" "$INTRO" \
    >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_exit 30
  [ "$INTRO_STATUS" -eq 1 ] || fail "exit code $INTRO_STATUS without a sound output"
  # Windows' line ends.
  mapfile -t lines < <(tr -d '\r' <"$WORK_DIR/stderr")
  printf '  said: %s\n' "${lines[@]}"
  [ "${#lines[@]}" -eq 3 ] || fail "not three lines on standard error"
  [[ "${lines[0]}" =~ ^Could\ not\ initialize\ sound,\ reason:\ . ]] || fail "no reason first"
  # Each of SDL's drivers tried, with its reason.
  [[ "${lines[1]}" =~ ^Sound\ output\ failed\ through\ SDL\'s\ audio\ drivers:\ wasapi:\ .+\;\ directsound:\ . ]] \
    || fail "no word of SDL's drivers"
  [ "${lines[2]}" = 'morvenhal: --mute plays the intro without sound' ] || fail "no word of --mute"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
