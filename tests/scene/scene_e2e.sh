#!/usr/bin/env bash
# End to end: a screenshot of the running intro on a virtual X display shows the logo, the orange
# wireframe and a greeting line where they belong.
# Usage: scene_e2e.sh <intro> <screen_regions>
set -u
INTRO=$1
SCREEN_REGIONS=$2
. "$(dirname "$0")/../e2e/xvfb_session.sh"

start_xvfb
start_intro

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

xdotool mousemove --sync 10 10 keydown Escape
wait_for_exit 5
xdotool keyup Escape
[ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
echo "PASS"
