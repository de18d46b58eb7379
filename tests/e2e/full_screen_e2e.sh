#!/usr/bin/env bash
# The full-screen intro on a 1280 x 720 virtual screen: the window covers it, the scene is the
# 960 x 720 picture in the middle with black bars left and right (also once the light bursts,
# which overfill the view, are on), and Escape ends it with 0.
# Usage: full_screen_e2e.sh <intro> <screen_regions>
set -u
INTRO_EXECUTABLE=$1
SCREEN_REGIONS=$2
. "$(dirname "$0")/xvfb_session.sh"

# Lit pixel counts of the rectangles given (left top right bottom, right and bottom exclusive).
lit() { "$SCREEN_REGIONS" "$@" | sed 's/^lit=\([0-9]*\).*/\1/' | tr '\n' ' '; }

start_xvfb 1280x720x24
printf '#!/bin/sh\nexec "%s" --fullscreen\n' "$INTRO_EXECUTABLE" >"$WORK_DIR/full-screen"
chmod +x "$WORK_DIR/full-screen"
INTRO=$WORK_DIR/full-screen
start_intro

info=$(xwininfo -id "$WINDOW_ID")
for field in 'Absolute upper-left X:  0' 'Absolute upper-left Y:  0' 'Width: 1280' 'Height: 720'; do
  grep -q "$field\$" <<<"$info" || fail "window does not cover the screen ($field): $info"
done

# The 640 x 480 scene's rectangles scaled by 1.5 and moved 160 to the right: the logo at
# (11, 28)-(281, 66) and the dark band right of it at (400, 20)-(640, 80).
bars="0 0 160 720  1120 0 1280 720"
# Until the logo shows.
wait_until 60 eval '[ $(lit 177 42 581 99) -gt 2250 ]'
read -r -a counts <<<"$(lit $bars 177 42 581 99  760 30 1120 120)"
echo "logo shown: bars lit ${counts[0]} ${counts[1]}; logo lit ${counts[2]}; band right of it lit ${counts[3]}"
[ "${counts[0]}" -eq 0 ] && [ "${counts[1]}" -eq 0 ] || fail "the bars are not black"
[ "${counts[2]}" -gt 2250 ] || fail "no logo where the 960 x 720 picture puts it"
[ "${counts[3]}" -eq 0 ] || fail "light right of the logo, where nothing belongs"
# The logo ends where it should: nothing lit just left of it, inside the scene.
read -r -a edge <<<"$(lit 160 42 174 99)"
[ "${edge[0]}" -eq 0 ] || fail "the logo reaches too far left: ${edge[0]} lit"

# Until the light bursts are on (from 15 s of intro time), larger than the view.
wait_until 60 eval '[ $(lit 160 0 1120 720) -gt 100000 ]'
read -r -a counts <<<"$(lit $bars 160 0 1120 720)"
echo "light bursts on: bars lit ${counts[0]} ${counts[1]}; scene lit ${counts[2]}"
[ "${counts[0]}" -eq 0 ] && [ "${counts[1]}" -eq 0 ] || fail "the bars are not black under the light bursts"
[ "${counts[2]}" -gt 100000 ] || fail "no light bursts in the scene"

end_with_escape 30
[ "$INTRO_STATUS" -eq 0 ] || fail "exit code $INTRO_STATUS after Escape"
echo "PASS"
