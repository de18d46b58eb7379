# shellcheck shell=bash
# Sourced by bash scripts, after private_x.sh (for at_exit and stop_process): a private
# PulseAudio server whose only sink is a null sink named intro.

# Starts the server with its runtime files in the new folder $1, nothing of the user's session
# reaching it; sets PULSE_PID, exports PULSE_SERVER and returns once the sink is there. Returns 1
# with the server's log on standard error when it does not come up within 30 s.
start_private_pulse() {
  local runtime=$1
  mkdir -m 700 "$runtime"
  printf '%s\n' "load-module module-native-protocol-unix auth-anonymous=1 socket=$runtime/native" \
    "load-module module-null-sink sink_name=intro rate=44100 channels=2" >"$runtime/server.pa"
  HOME=$runtime XDG_RUNTIME_DIR=$runtime PULSE_RUNTIME_PATH=$runtime XDG_CONFIG_HOME=$runtime/config \
    XDG_STATE_HOME=$runtime/state DISPLAY= DBUS_SESSION_BUS_ADDRESS= \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr -F "$runtime/server.pa" \
    2>"$runtime/log" &
  PULSE_PID=$!
  at_exit 'stop_process "$PULSE_PID"'
  export PULSE_SERVER="unix:$runtime/native"
  for _ in $(seq 300); do
    XDG_RUNTIME_DIR=$runtime pactl list short sinks 2>/dev/null | grep -q intro && return 0
    kill -0 "$PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "PulseAudio did not start: $(cat "$runtime/log")" >&2
  return 1
}
