#!/usr/bin/env bash
# End-to-end checks of the intro's window on a virtual X display.
# Usage: window_e2e.sh <intro> <x_test_tool> <case> [<screen_regions>]
set -u
INTRO_EXECUTABLE=$1
INTRO=$1
X_TEST_TOOL=$2
CASE=$3
SCREEN_REGIONS=${4:-}
DESKTOP_ENTRY=$(dirname "$0")/../../data/org.morvenhal.morvenhal.desktop
. "$(dirname "$0")/xvfb_session.sh"

# The intro started by start_intro runs with these arguments.
intro_arguments() {
  printf '#!/bin/sh\nexec "%s" %s\n' "$INTRO_EXECUTABLE" "$*" >"$WORK_DIR/intro-with-arguments"
  chmod +x "$WORK_DIR/intro-with-arguments"
  INTRO=$WORK_DIR/intro-with-arguments
}

# Whether the window is at the screen's top-left with a client area of $1 x $2.
has_geometry() {
  local info field
  info=$(xwininfo -id "$WINDOW_ID")
  for field in 'Absolute upper-left X:  0' 'Absolute upper-left Y:  0' "Width: $1" "Height: $2"; do
    grep -q "$field\$" <<<"$info" || return 1
  done
}

# Waits up to 30 s for the window to be at the top-left with a client area of $1 x $2.
expect_geometry() {
  wait_until 30 has_geometry "$1" "$2" || fail "not a $1 x $2 window at the top-left: $(xwininfo -id "$WINDOW_ID")"
}

# Lit pixel counts of the rectangles given (left top right bottom, right and bottom exclusive).
lit() { "$SCREEN_REGIONS" "$@" | sed 's/^lit=\([0-9]*\).*/\1/' | tr '\n' ' '; }

# The pointer onto the window, so that keys go to it: first elsewhere, since a --sync move to
# where the pointer already is waits for a motion that never comes.
pointer_onto_window() { xdotool mousemove 1 1 mousemove --sync 10 10; }

escape_ends_it() {
  end_with_escape 30
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
}

# A font path on which SDL finds the font its box asks for (-*-*-medium-r-normal--*-120-*),
# whatever fonts the machine has: the server's built-in fixed font under such a name. The
# server's built-in fonts alone have none, and there no box can show.
box_font_path() {
  mkdir -p "$WORK_DIR/fonts"
  echo 0 >"$WORK_DIR/fonts/fonts.dir"
  echo '-morvenhal-box-medium-r-normal--13-120-75-75-c-60-iso8859-1' \
    '-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1' >"$WORK_DIR/fonts/fonts.alias"
  echo "built-ins,$WORK_DIR/fonts"
}

BOX_TEXT='Failed To Register The Window Class.'
# The intro with a video driver that fails, so that it shows its box; waits until the box is up
# and sets BOX_ID.
show_box() {
  BOX_ID=""
  SDL_VIDEODRIVER=bogus "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_until 30 eval 'BOX_ID=$("$X_TEST_TOOL" find ERROR) || ended "$INTRO_PID"'
  [ -n "$BOX_ID" ] || fail "no box titled ERROR showed"
}

# Whether the process $1 has ended: gone, or a zombie that nobody reaps.
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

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
  # The key may go down before the main loop runs: it waits in the window's queue.
  start_xvfb
  start_intro
  start=$(date +%s%N)
  escape_ends_it
  echo "ended $(( ($(date +%s%N) - start) / 1000000 )) ms after Escape went down"
  ;;
close)
  start_xvfb
  start_intro
  "$X_TEST_TOOL" close 'Morvenhal tIK - 2004' || fail "could not send the close request"
  wait_for_exit 30
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after a close request"
  ;;
no-display)
  # Each way of failing to reach a display, where no box can show, keeps the box text and exit
  # code 0 and adds one line with the reason: the display named, SDL's words. The display given
  # has no font for a box. Rows: environment | reason's pattern.
  start_xvfb "" built-ins
  mkdir "$WORK_DIR/runtime" && chmod 700 "$WORK_DIR/runtime"
  while IFS='|' read -r environment reason; do
    # shellcheck disable=SC2086 # the row's assignments, one word each
    env -u DISPLAY -u WAYLAND_DISPLAY $environment "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
    INTRO_PID=$!
    wait_for_exit 30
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
box)
  # Where a box can show, the box says what standard error would, the line under it waits for
  # its OK, and the exit code is 0. What it says is read from the strings it draws.
  start_xvfb "" "$(box_font_path)"
  start_recording
  show_box
  wait_until 30 grep -qxF "$BOX_TEXT" "$WORK_DIR/recorded" || fail "the box does not say '$BOX_TEXT': $(cat "$WORK_DIR/recorded")"
  grep -qx OK "$WORK_DIR/recorded" || fail "the box has no OK button: $(cat "$WORK_DIR/recorded")"
  [ ! -s "$WORK_DIR/stderr" ] || fail "something said on stderr while the box is up"
  # Return presses the box's default button; keys go to the window under the pointer.
  read -r left top width height < <(xwininfo -id "$BOX_ID" |
    awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } /Width/ { w = $2 } /Height/ { h = $2 }
         END { print x, y, w, h }')
  xdotool mousemove 1 1 mousemove --sync $(( left + width / 2 )) $(( top + height / 2 )) key Return
  wait_for_exit 30
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after the box's OK"
  mapfile -t lines <"$WORK_DIR/stderr"
  [ "${#lines[@]}" -eq 1 ] || fail "not one line on stderr"
  [[ "${lines[0]}" =~ ^morvenhal:\ the\ window\ could\ not\ be\ set\ up:\ cannot\ open\ the\ display\ \(DISPLAY=$DISPLAY\):\ bogus\ not\ available$ ]] ||
    fail "reason: ${lines[0]}"
  echo "the box said '$BOX_TEXT'; then: ${lines[0]}"
  ;;
box-killed)
  # The box's own process (SDL forks one) ends with the intro, however the intro is ended.
  start_xvfb "" "$(box_font_path)"
  for signal in TERM KILL; do
    show_box
    read -r box_pid <"/proc/$INTRO_PID/task/$INTRO_PID/children"
    [ -n "$box_pid" ] || fail "the box has no process of its own"
    kill -"$signal" "$INTRO_PID"
    wait_for_exit 30
    [ "$INTRO_STATUS" -eq $(( 128 + $(kill -l "$signal") )) ] || fail "exit code $INTRO_STATUS after SIG$signal"
    wait_until 30 eval 'gone "$box_pid" && ! "$X_TEST_TOOL" find ERROR >/dev/null' ||
      fail "the box stayed after SIG$signal ended the intro"
    echo "SIG$signal: the intro ended with $INTRO_STATUS and its box with it"
  done
  ;;
tap)
  # A tap of Escape, down and up again within one pass of the intro's message pump, ends it:
  # 1 ms and 12 ms taps, three of each, on an intro started afresh for each.
  start_xvfb
  for tap in 0.001 0.001 0.001 0.012 0.012 0.012; do
    start_intro
    pointer_onto_window
    xdotool keydown Escape sleep "$tap" keyup Escape
    wait_for_exit 30
    [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after a $tap s tap"
  done
  ;;
size)
  # A 1600 x 960 window holds the 1280 x 960 picture between bars of 160: the 640 x 480
  # scene's logo, (11, 28)-(281, 66), twice as large and moved 160 to the right.
  start_xvfb 1920x1440x24
  intro_arguments --size 1600x960
  start_intro
  expect_geometry 1600 960
  # Until the logo shows.
  wait_until 60 eval '[ $(lit 182 56 722 132) -gt 4000 ]'
  read -r -a counts <<<"$(lit 0 0 160 960  1440 0 1600 960  182 56 722 132  160 56 178 132)"
  echo "bars lit ${counts[0]} ${counts[1]}; logo lit ${counts[2]}; left of the logo lit ${counts[3]}"
  [ "$(( counts[0] + counts[1] ))" -eq 0 ] || fail "the bars are not black"
  [ "${counts[2]}" -gt 4000 ] || fail "no logo where the 1280 x 960 picture puts it"
  [ "${counts[3]}" -eq 0 ] || fail "the logo reaches too far left"
  escape_ends_it
  ;;
switch)
  # F11 and Alt+Enter each switch to full screen and back to the 640 x 480 window.
  start_xvfb 1280x720x24
  start_intro
  expect_geometry 640 480
  pointer_onto_window
  for keys in F11 alt+Return; do
    xdotool key "$keys"
    expect_geometry 1280 720
    xdotool key "$keys"
    expect_geometry 640 480
  done
  escape_ends_it
  ;;
icon)
  # The window's icon (64 x 64 pixels, then the pixels) and its class, named by the entry.
  start_xvfb
  start_intro
  # xprop draws the icon, a line of characters a row of pixels.
  icon=$(xprop -id "$WINDOW_ID" _NET_WM_ICON)
  grep -q 'Icon (64 x 64):$' <<<"$icon" || fail "no 64 x 64 icon: ${icon:0:80}"
  [ "$(wc -l <<<"$icon")" -ge 65 ] || fail "the icon has fewer than 64 rows: $icon"
  class=$(xprop -id "$WINDOW_ID" WM_CLASS)
  entry_class=$(sed -n 's/^StartupWMClass=//p' "$DESKTOP_ENTRY")
  [ -n "$entry_class" ] || fail "the desktop entry names no window class"
  [ "$class" = "WM_CLASS(STRING) = \"$entry_class\", \"$entry_class\"" ] ||
    fail "class $class, the entry names $entry_class"
  escape_ends_it
  ;;
mute)
  # With no sound output at all, --mute still shows the intro; without it the intro says why
  # it cannot start and that --mute plays without sound.
  start_xvfb
  SDL_AUDIODRIVER=bogus "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_exit 30
  [ "$INTRO_STATUS" -eq 1 ] || fail "exit code $INTRO_STATUS without sound"
  grep -q '^Could not initialize sound, reason: ' "$WORK_DIR/stderr" || fail "no sound message"
  grep -qx 'morvenhal: --mute plays the intro without sound' "$WORK_DIR/stderr" || fail "no word of --mute"
  printf '#!/bin/sh\nSDL_AUDIODRIVER=bogus exec "%s" --mute\n' "$INTRO_EXECUTABLE" >"$WORK_DIR/mute"
  chmod +x "$WORK_DIR/mute"
  INTRO=$WORK_DIR/mute
  start_intro
  escape_ends_it
  [ ! -s "$WORK_DIR/stderr" ] || fail "something said on stderr"
  ;;
refused)
  # Sizes the window cannot have end at once with exit 2 and one line, before any window.
  start_xvfb 1280x720x24
  while IFS='|' read -r size said; do
    "$INTRO" --size "$size" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
    INTRO_PID=$!
    wait_for_exit 30
    [ "$INTRO_STATUS" -eq 2 ] || fail "exit code $INTRO_STATUS for --size $size"
    [ "$(head -n 1 "$WORK_DIR/stderr")" = "morvenhal: $said" ] || fail "for --size $size: $(cat "$WORK_DIR/stderr")"
    [ "$(tail -n 1 "$WORK_DIR/stderr")" = "Try 'morvenhal --help'." ] || fail "no pointer to --help"
  done <<EOF
1281x720|window size 1281x720 is larger than the screen (1280x720)
1280x721|window size 1280x721 is larger than the screen (1280x720)
big|invalid size 'big' (WIDTHxHEIGHT, e.g. 1280x720)
EOF
  ;;
once)
  # --once ends by itself with 0 when the song's first pass is over, 107.52 s in.
  start_xvfb
  intro_arguments --once
  start=$(date +%s%N)
  start_intro
  wait_for_exit 150
  seconds=$(( ($(date +%s%N) - start) / 1000000000 ))
  echo "ended by itself after $seconds s"
  [ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS at the end of --once"
  [ "$seconds" -ge 107 ] || fail "ended after $seconds s, before the first pass was over"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
