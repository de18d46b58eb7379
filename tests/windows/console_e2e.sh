#!/usr/bin/env bash
# The Windows build started from a console, as from a Command Prompt (under Wine, inside
# tests/windows/with-wine): console_host gives the intro no standard handles, so what it
# says reaches the console only through the console it attaches to. Checks the console's
# text and the exit code, and that the console's Ctrl-C ends the intro as Escape does.
# Usage: console_e2e.sh <morvenhal.exe> <console_host.exe> <case>
set -u
EXE=$1
CONSOLE_HOST=$2
CASE=$3
# shellcheck source=SCRIPTDIR/wine_desktop.sh
. "$(dirname "$0")/wine_desktop.sh"

# Runs the intro with the arguments given in a console of its own; sets CONSOLE (its text)
# and STATUS.
in_console() {
  CONSOLE=$(SDL_AUDIODRIVER=dummy wine "$CONSOLE_HOST" 60 "$@" 2>"$WORK_DIR/host-stderr")
  STATUS=$?
  [ ! -s "$WORK_DIR/host-stderr" ] || fail "console_host: $(cat "$WORK_DIR/host-stderr")"
}

# Fails unless the console showed exactly $1 and the intro ended with $2.
expect_console() {
  [ "$STATUS" -eq "$2" ] || fail "exit code $STATUS, expected $2; the console showed: $CONSOLE"
  [ "$CONSOLE" = "$1" ] || fail "the console showed:
$CONSOLE
expected:
$1"
}

start_desktop
case "$CASE" in
help)
  # The whole help, as the program writes it to a pipe.
  help=$(wine "$EXE" --help | tr -d '\r')
  [ "$(wc -l <<<"$help")" -gt 20 ] || fail "the help is short: $help"
  in_console "$EXE" --help
  expect_console "$help" 0
  ;;
version)
  version=$(wine "$EXE" --version | tr -d '\r')
  [[ "$version" =~ ^morvenhal\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version: $version"
  in_console "$EXE" --version
  expect_console "$version" 0
  ;;
refused)
  in_console "$EXE" --bogus
  expect_console "morvenhal: unrecognized option '--bogus'
Try 'morvenhal --help'." 2
  ;;
capture)
  in_console "$EXE" --capture intro.mp4
  expect_console "morvenhal: recording needs the Linux build of morvenhal" 1
  ;;
ctrl-c)
  # A first Ctrl-C in the intro's console ends it as Escape does.
  in_console --ctrl-c-after-window 'Morvenhal tIK - 2004' "$EXE"
  expect_console "" 0
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
echo "PASS: $CASE"
