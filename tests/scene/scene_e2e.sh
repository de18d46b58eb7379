#!/usr/bin/env bash
# End to end: a screenshot of the running intro on a virtual X display shows the logo, the orange
# wireframe and a greeting line where they belong.
# Usage: scene_e2e.sh <intro> <screen_regions>
set -u
INTRO=$1
SCREEN_REGIONS=$2
WORK_DIR=$(mktemp -d)
XVFB_PID=""
INTRO_PID=""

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

# The first display of :140 to :149 that Xvfb can take.
for number in $(seq 140 149); do
  Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK_DIR/xvfb.log" 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$number"
  for _ in $(seq 50); do
    kill -0 "$XVFB_PID" 2>/dev/null || break
    # A server that answers may be another one holding the number; ours must still be alive.
    if xdpyinfo >/dev/null 2>&1; then
      sleep 0.2
      kill -0 "$XVFB_PID" 2>/dev/null && break 2
      break
    fi
    sleep 0.1
  done
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
  XVFB_PID=""
done
[ -n "$XVFB_PID" ] || fail "no display of :140 to :149 was free"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$INTRO" >"$WORK_DIR/stdout" 2>"$WORK_DIR/stderr" &
INTRO_PID=$!
for _ in $(seq 200); do
  WINDOW_ID=$(xdotool search --onlyvisible --name '^Morvenhal tIK - 2004$' 2>/dev/null | head -n1)
  [ -n "$WINDOW_ID" ] && break
  kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended before showing its window"
  sleep 0.05
done
[ -n "$WINDOW_ID" ] || fail "no window titled 'Morvenhal tIK - 2004' appeared"

# About 7 s of intro time: the model is near (distance 3), greeting line 1 near its peak, no burst yet.
sleep 7
kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended by itself"
# Rectangles, counted from the window's top left at the screen's: the logo, the greeting line,
# the middle where the model tumbles, and the dark band between the logo and the model's reach.
read -r -d '' -a counts < <("$SCREEN_REGIONS" 11 28 281 66  88 428 552 457  200 120 440 360  400 20 640 80 \
  | sed 's/[a-z]*=//g' | tr '\n' ' '; printf '\0')
[ ${#counts[@]} -eq 12 ] || fail "could not read the screen"
logo_lit=${counts[0]} logo_orange=${counts[1]} logo_grey=${counts[2]}
greeting_lit=${counts[3]} greeting_grey=${counts[5]}
model_lit=${counts[6]} model_orange=${counts[7]}
empty_lit=${counts[9]}
echo "logo lit $logo_lit grey $logo_grey; greeting lit $greeting_lit grey $greeting_grey;" \
     "model lit $model_lit orange $model_orange; top right lit $empty_lit"
[ "$logo_lit" -gt 1000 ] || fail "no logo in the upper left"
[ "$logo_orange" -eq 0 ] && [ "$logo_grey" -gt $(( logo_lit * 9 / 10 )) ] || fail "the logo is not light grey"
[ "$greeting_lit" -gt 500 ] && [ "$greeting_grey" -gt $(( greeting_lit * 9 / 10 )) ] || fail "no white greeting line"
[ "$model_orange" -gt 100 ] && [ "$model_orange" -gt $(( model_lit * 8 / 10 )) ] || fail "no orange wireframe"
[ "$empty_lit" -eq 0 ] || fail "light where nothing belongs"

xdotool mousemove 10 10
xdotool keydown --window "$WINDOW_ID" Escape
for _ in $(seq 100); do
  kill -0 "$INTRO_PID" 2>/dev/null || break
  sleep 0.05
done
xdotool keyup --window "$WINDOW_ID" Escape
kill -0 "$INTRO_PID" 2>/dev/null && fail "the intro did not end on Escape"
wait "$INTRO_PID"
status=$?
INTRO_PID=""
[ "$status" -eq 0 ] || fail "exit code $status after Escape"
echo "PASS"
