#!/bin/sh
# The recorder as a program with no display and no sound card: 10 s to .mp4 and to .mkv at the
# defaults (640 x 480, 60 fps), read back by ffprobe.
# Usage: capture_e2e.sh RECORDER...   (the command before FILE, e.g. "morvenhal --capture")
set -u
. "$(dirname "$0")/../support/checks.sh"

probe() {  # file, entries, [stream selector]
    ffprobe -v error -count_packets ${3:+-select_streams "$3"} -show_entries "$2" \
        -of default=noprint_wrappers=1:nokey=1 "$1" | tr '\n' ' ' | sed 's/ $//'
}

for container in mp4 mkv; do
    file="$SCRATCH/intro.$container"
    env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=alsa "$@" "$file" 2>"$SCRATCH/err"
    check "$container exit code" 0 "$?"
    check "$container summary line" 1 "$(grep -c "^morvenhal: recorded $file: 600 frames, 10.00 s at 60 fps" "$SCRATCH/err")"
    check "$container lines on standard error" 1 "$(wc -l <"$SCRATCH/err")"
    case $container in
    mp4) video=h264 sound=aac ;;
    mkv) video=ffv1 sound=flac ;;
    esac
    check "$container picture" "$video 640 480 60/1 600" \
        "$(probe "$file" stream=codec_name,width,height,r_frame_rate,nb_read_packets v)"
    check "$container sound" "$sound 44100 2" \
        "$(probe "$file" stream=codec_name,sample_rate,channels a)"
    check "$container length" "10.000000" "$(probe "$file" format=duration)"
done
exit $FAILED
