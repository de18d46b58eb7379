#!/bin/sh
# The recorder's progress line and summary on pseudo-terminals of 80 and 60 columns: no line
# that the terminal would wrap, as many redraws as the bar needs and a summary at the end.
# Usage: progress_width_e2e.sh RECORDER...   (the command before FILE, e.g. "morvenhal --capture")
set -u
. "$(dirname "$0")/../support/checks.sh"

# A name long enough that the summary cannot stay on one line, given as it is (in the folder)
# so that the name itself fits.
file=a-recording-with-a-longer-name.mkv
for columns in 80 60; do
    # script(1) runs the recorder on a terminal of its own, sized by stty.
    script -qfec "cd $SCRATCH; stty cols $columns rows 24; env -u DISPLAY -u WAYLAND_DISPLAY $* $file --seconds 8" \
        "$SCRATCH/typescript" >/dev/null 2>&1
    check "$columns columns: exit code" 0 "$?"
    # Every piece the terminal shows between two carriage returns or newlines, escapes and
    # script's own first and last lines removed.
    tr '\r' '\n' <"$SCRATCH/typescript" | sed 's/\x1b\[K//g' | grep -v -e '^$' -e '^Script \(started\|done\) on ' >"$SCRATCH/lines"
    check "$columns columns: widest line fits" yes \
        "$(awk -v c="$columns" 'length($0) > w { w = length($0) } END { print (w < c ? "yes" : "no " w) }' "$SCRATCH/lines")"
    check "$columns columns: redraws of the bar" yes \
        "$(test "$(grep -c '^\[#* *\] ' "$SCRATCH/lines")" -ge 2 && echo yes || echo no)"
    check "$columns columns: summary" 1 "$(grep -c '^morvenhal: recorded ' "$SCRATCH/lines")"
    check "$columns columns: summary figures" 1 "$(grep -c '480 frames, 8.00 s at 60 fps' "$SCRATCH/lines")"
done
exit $FAILED
