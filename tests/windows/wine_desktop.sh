# shellcheck shell=bash
# Sourced by the Windows build's end-to-end tests, which run inside tests/windows/with-wine: a
# private Xvfb display with openbox on it, and INTRO, the intro under Wine, for
# tests/e2e/xvfb_session.sh's start_intro. Wine needs the window manager: without one, keys
# reach only the window under the pointer and every exit waits about 2 s for a withdrawn state
# that never comes.
# Needs EXE, the path of morvenhal.exe, set by the caller.

# shellcheck source=SCRIPTDIR/../e2e/xvfb_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_session.sh"

# The prefix's processes (its desktop, a console) end before the display they are on.
at_exit 'wineserver -k 2>/dev/null; wineserver --wait 2>/dev/null'

INTRO=$WORK_DIR/intro
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$EXE" >"$INTRO"
chmod +x "$INTRO"

# Starts Xvfb (screen $1, as start_xvfb takes it) and openbox on it; returns once openbox
# manages the screen.
start_desktop() {
  start_xvfb "$@"
  openbox --sm-disable >"$WORK_DIR/openbox.log" 2>&1 &
  stop_at_exit $!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not take the screen: $(cat "$WORK_DIR/openbox.log")"
}
