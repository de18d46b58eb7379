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

# Looks at rectangles, counted from the window's top left at the screen's: the logo, the greeting
# line, the middle where the model tumbles, and the dark band between the logo and the model's
# reach. Sets PROBLEM to the first thing missing, empty when the screen shows all of it.
look() {
  local counts
  read -r -d '' -a counts < <("$SCREEN_REGIONS" 11 28 281 66  88 428 552 457  200 120 440 360  400 20 640 80 \
    | sed 's/[a-z]*=//g' | tr '\n' ' '; printf '\0')
  if [ ${#counts[@]} -ne 12 ]; then PROBLEM="could not read the screen"; return; fi
  local logo_lit=${counts[0]} logo_orange=${counts[1]} logo_grey=${counts[2]}
  local greeting_lit=${counts[3]} greeting_grey=${counts[5]}
  local model_lit=${counts[6]} model_orange=${counts[7]}
  local empty_lit=${counts[9]}
  SEEN="logo lit $logo_lit grey $logo_grey; greeting lit $greeting_lit grey $greeting_grey;
    model lit $model_lit orange $model_orange; top right lit $empty_lit"
  PROBLEM=""
  if [ "$logo_lit" -le 1000 ]; then PROBLEM="no logo in the upper left"
  elif [ "$logo_orange" -ne 0 ] || [ "$logo_grey" -le $(( logo_lit * 9 / 10 )) ]; then PROBLEM="the logo is not light grey"
  elif [ "$greeting_lit" -le 500 ] || [ "$greeting_grey" -le $(( greeting_lit * 9 / 10 )) ]; then PROBLEM="no white greeting line"
  elif [ "$model_orange" -le 100 ] || [ "$model_orange" -le $(( model_lit * 8 / 10 )) ]; then PROBLEM="no orange wireframe"
  elif [ "$empty_lit" -ne 0 ]; then PROBLEM="light where nothing belongs"
  fi
}

# The model comes near and greeting line 1 rises within the first seconds; from 15 s the light
# burst fills the screen. Looks until all of it shows, for at most 13 s of intro time.
deadline=$(( $(date +%s%N) + 13000000000 ))
look
while [ -n "$PROBLEM" ] && [ "$(date +%s%N)" -lt "$deadline" ]; do
  kill -0 "$INTRO_PID" 2>/dev/null || fail "the intro ended by itself"
  sleep 0.2
  look
done
echo "$SEEN"
[ -z "$PROBLEM" ] || fail "$PROBLEM"

end_with_escape 30
[ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
echo "PASS"
