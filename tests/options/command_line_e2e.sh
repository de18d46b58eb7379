#!/usr/bin/env bash
# The executable's command line as one table: arguments -> exit code, the stream that speaks,
# its first line, and whether a window or the sound output was opened. No display is given, so
# an attempt at the window shows as its error line; the sound output is SDL's disk driver, so
# an opened output leaves its file.
set -uo pipefail
program=$1
. "$(dirname "$0")/../support/checks.sh"

# arguments | exit code | stream (out, err) | first line | window (yes, no)
while IFS='|' read -r arguments code stream first window; do
  [ "$arguments" = "(none)" ] && arguments=""
  rm -f "$SCRATCH/sound.raw"
  # shellcheck disable=SC2086 # the table's arguments are split on purpose
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SCRATCH/sound.raw" \
    timeout 20 "$program" $arguments >"$SCRATCH/out" 2>"$SCRATCH/err"
  got_code=$?
  got_first=$(head -n 1 "$SCRATCH/$stream")
  other=out; [ "$stream" = out ] && other=err
  got_window=no; grep -q "Failed To Register The Window Class" "$SCRATCH/err" && got_window=yes
  problems=()
  [ "$got_code" = "$code" ] || problems+=("exit $got_code, not $code")
  [ "$got_first" = "$first" ] || problems+=("first line '$got_first'")
  [ "$window" = yes ] || [ ! -s "$SCRATCH/$other" ] || problems+=("std$other not empty: $(head -c 200 "$SCRATCH/$other")")
  [ "$got_window" = "$window" ] || problems+=("window opened: $got_window")
  [ ! -e "$SCRATCH/sound.raw" ] || problems+=("sound output opened")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL '$arguments': ${problems[*]}"
    FAILED=1
  else
    echo "ok   '$arguments'"
  fi
done <<'TABLE'
--help|0|out|Usage: morvenhal [--fullscreen] [--size WxH] [--once] [--mute]|no
--help --bogus|2|err|morvenhal: unrecognized option '--bogus'|no
--version|0|out|morvenhal 1.0.0|no
--version extra|2|err|morvenhal: unexpected argument 'extra'|no
--capture a.mkv --seconds 0x1p3|2|err|morvenhal: invalid length '0x1p3' (seconds, e.g. 10 or 2.5)|no
--capture a.mkv --size 99999x99999|2|err|morvenhal: frame size 99999x99999 is above 3840x2160|no
--size 10x10|2|err|morvenhal: window size 10x10 is below 64x48|no
--start 5|2|err|morvenhal: option '--start' needs --capture FILE|no
--bogus|2|err|morvenhal: unrecognized option '--bogus'|no
-x|2|err|morvenhal: unrecognized option '-x'|no
stray|2|err|morvenhal: unexpected argument 'stray'|no
--capture|2|err|morvenhal: option '--capture' requires a value|no
--fps 30|2|err|morvenhal: option '--fps' needs --capture FILE|no
--capture a.mkv --fps abc|2|err|morvenhal: invalid frame rate 'abc' (frames per second: a whole number, e.g. 60, or 23.976, 29.97, 59.94, 60000/1001)|no
--capture a.mkv --size 640|2|err|morvenhal: invalid size '640' (WIDTHxHEIGHT, e.g. 1280x720)|no
--fullscreen --fullscreen|2|err|morvenhal: option '--fullscreen' given twice|no
--capture a.mkv --fps 0|2|err|morvenhal: frame rate 0 is outside 1 to 240|no
--capture a.mkv --size 10x10|2|err|morvenhal: frame size 10x10 is below 64x48|no
--capture a.mkv --seconds -1|2|err|morvenhal: length must not be negative|no
--capture a.avi|2|err|morvenhal: unknown video file type of a.avi: the name must end in .mp4, .mkv or .webm|no
(none)|0|err|ERROR: Failed To Register The Window Class.|yes
--fullscreen|0|err|ERROR: Failed To Register The Window Class.|yes
TABLE

# A refusal is two lines: the problem, then where to look.
"$program" --bogus 2>"$SCRATCH/err"
check "second line of a refusal" "Try 'morvenhal --help'." "$(sed -n 2p "$SCRATCH/err")"
exit $FAILED
