#!/usr/bin/env bash
# Losing a Wayland display, on the real executable: weston's X11 backend inside a private Xvfb
# (it has an input seat; the headless backend has none, which SDL 2.26 cannot start on) runs the
# intro on native Wayland, or on XWayland, and then goes away. The intro must end as it does
# when an X display goes: one line naming the display, exit code 1.
# Usage: wayland_display_e2e.sh <intro> <case>
set -u
INTRO=$1
CASE=$2
. "$(dirname "$0")/xvfb_session.sh"
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

WESTON_PID=""
at_exit 'stop_process "$WESTON_PID"'

# Starts weston on the Xvfb with a socket of its own in a private runtime folder, with XWayland
# too when $1 is "xwayland"; waits until it takes clients.
start_weston() {
  export XDG_RUNTIME_DIR="$WORK_DIR/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  local extra=()
  [ "${1:-}" = xwayland ] && extra=(--xwayland)
  weston --backend=x11-backend.so --socket=wayland-morvenhal --no-config --idle-time=0 "${extra[@]}" \
    >"$WORK_DIR/weston.log" 2>&1 &
  WESTON_PID=$!
  wait_until 30 eval '[ -S "$XDG_RUNTIME_DIR/wayland-morvenhal" ] || ended "$WESTON_PID"'
  [ -S "$XDG_RUNTIME_DIR/wayland-morvenhal" ] || fail "weston did not start: $(cat "$WORK_DIR/weston.log")"
}

# Starts the intro with its sound going to a file and waits until its main loop runs.
run_intro() {
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK_DIR/audio.raw" "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
  INTRO_PID=$!
  wait_for_sound
}

# libdecor may say on stderr that it found no plugin for a title bar; the program's own word is
# the last line.
expect_lost() {
  [ "$INTRO_STATUS" -eq 1 ] || fail "exit code $INTRO_STATUS, expected 1"
  local last
  last=$(tail -n 1 "$WORK_DIR/stderr")
  [ "$last" = "Lost the connection to display $1" ] || fail "last line on stderr '$last'"
  if grep -qE 'Sanitizer|runtime error:|X Error of failed request' "$WORK_DIR/stderr"; then
    fail "a sanitizer report or Xlib's error dump"
  fi
}

start_xvfb
case "$CASE" in
native-killed | native-ended)
  start_weston
  WAYLAND_DISPLAY=wayland-morvenhal DISPLAY= SDL_VIDEODRIVER=wayland run_intro
  if [ "$CASE" = native-killed ]; then kill -KILL "$WESTON_PID"; else kill -TERM "$WESTON_PID"; fi
  wait_for_exit 30
  expect_lost wayland-morvenhal
  ;;
xwayland-ended)
  start_weston xwayland
  # weston starts XWayland on the first X client of the display it names in its log.
  wait_until 30 grep -qE 'xserver listening on display :[0-9]+' "$WORK_DIR/weston.log"
  x_display=$(grep -oE 'xserver listening on display :[0-9]+' "$WORK_DIR/weston.log" | grep -oE ':[0-9]+$')
  [ -n "$x_display" ] || fail "weston named no X display: $(cat "$WORK_DIR/weston.log")"
  WAYLAND_DISPLAY= DISPLAY=$x_display SDL_VIDEODRIVER=x11 run_intro
  kill -TERM "$WESTON_PID"
  wait_for_exit 30
  expect_lost "$x_display"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
