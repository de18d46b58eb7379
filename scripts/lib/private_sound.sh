# shellcheck shell=bash
# Sourced by bash scripts: a PulseAudio server of the caller's own, as the tests run it. It has no
# hardware and nothing of the user's session, and plays into a null sink "intro" (44,100 Hz
# stereo), its only sink and so the default; the sink's monitor, "intro.monitor", gives back what
# was played. Anyone who can reach the socket may play: the folders it lies in are the owner's.

# Runs the server in the foreground, its files in the folder $1 and its socket "native" in the
# folder $2 ($1/runtime unless given); both folders are made if missing.
run_private_pulse() {
  local folder=$1 sockets=${2:-$1/runtime}
  mkdir -p "$folder/runtime" "$sockets" && chmod 700 "$folder" "$folder/runtime" "$sockets"
  # The sink comes first: a client that meets the server without a default sink crashes inside
  # SDL 2.26 (it reads the missing sink's name), and clients come as soon as the socket is there.
  printf '%s\n' "load-module module-null-sink sink_name=intro rate=44100 channels=2 format=s16le" \
    "load-module module-native-protocol-unix auth-anonymous=1 socket=$sockets/native" >"$folder/server.pa"
  exec env HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" PULSE_RUNTIME_PATH="$sockets" \
    XDG_CONFIG_HOME="$folder/config" XDG_STATE_HOME="$folder/state" DISPLAY= WAYLAND_DISPLAY= \
    DBUS_SESSION_BUS_ADDRESS= PULSE_SERVER= \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr -F "$folder/server.pa"
}

# Starts the server in the background with its files in the folder $1 and its log in $1/log,
# sets PULSE_PID and exports PULSE_SERVER, so that programs started from here on play to it.
# Waits up to 30 s until it plays into its sink; returns 1 with its log on stderr when it does not.
start_private_pulse() {
  local folder=$1
  mkdir -p "$folder"
  (run_private_pulse "$folder") 2>"$folder/log" &
  PULSE_PID=$!
  export PULSE_SERVER="unix:$folder/runtime/native"
  local _
  for _ in $(seq 300); do
    [ "$(pactl get-default-sink 2>/dev/null)" = intro ] && return 0
    kill -0 "$PULSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "PulseAudio did not start: $(cat "$folder/log")" >&2
  return 1
}
