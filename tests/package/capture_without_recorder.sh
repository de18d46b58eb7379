#!/usr/bin/env bash
# morvenhal --capture where no recorder is beside it (a tree built by scripts/run-intro alone):
# one line on standard error saying how to build the recorder, exit code 1, and no file written.
# The installed case (naming the package morvenhal-recorder) is checked by fresh-system-test.
#   capture_without_recorder.sh <morvenhal>
set -euo pipefail
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$1" "$folder/morvenhal"

status=0
"$folder/morvenhal" --capture "$folder/clip.mkv" --seconds 1 >"$folder/out" 2>"$folder/err" || status=$?
expected="morvenhal: the recorder morvenhal-capture is not built: scripts/build-recorder builds it"
[ "$status" -eq 1 ] || { echo "exit code $status, not 1; standard error: $(cat "$folder/err")"; exit 1; }
[ "$(cat "$folder/err")" = "$expected" ] || { echo "standard error is not the one line '$expected':"; cat "$folder/err"; exit 1; }
[ ! -s "$folder/out" ] || { echo "standard output not empty: $(cat "$folder/out")"; exit 1; }
[ ! -e "$folder/clip.mkv" ] || { echo "a file was written without a recorder"; exit 1; }
echo "without a recorder: exit code 1 and '$expected'"
