// The native build's choices: X11 or KMS (Wayland when a session names one), ALSA quiet, and
// SDL's message boxes.
#include "platform/build_choices.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL shows its X11 box in a child process it forks (Wayland's too: zenity), which would stay
// on screen once the program is killed. Only fork's own hook runs in that child before SDL's
// code, so it sets the child's death signal there: SIGKILL, as the child inherits the program's
// handlers of gentler ones. The child runs this on its one thread: async-signal-safe calls only.
pid_t boxOwner = 0;
bool showingBox = false;

void endWithBoxOwner() {
    if (!showingBox) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != boxOwner) _exit(1);  // the owner ended before the signal was set
}

void hookForkedBoxes() {
    static const bool hooked = pthread_atfork(nullptr, nullptr, endWithBoxOwner) == 0;
    (void)hooked;
}

// SDL names the threads of its audio devices "SDLAudioP<n>" (playback) and "SDLAudioC<n>".
bool onSdlAudioThread() {
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof name) == 0 && std::strncmp(name, "SDLAudio", 8) == 0;
}

// Standard error's writes, but for those of SDL's audio threads. A write that fails is dropped.
ssize_t writeUnlessFromSdlAudio(void*, const char* bytes, std::size_t size) {
    if (onSdlAudioThread()) return ssize_t(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = write(STDERR_FILENO, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += std::size_t(written);
    }
    return ssize_t(size);
}

// SDL's ALSA back end writes a line of its own to stderr from its audio thread when its output
// fails for good ("ALSA write failed (unrecoverable)"); the program says so in its own words.
// stderr becomes an unbuffered stream that leaves those threads out.
void keepSdlAudioThreadsOffStderr() {
    static FILE* const filtered = [] {
        FILE* stream = fopencookie(nullptr, "w", {nullptr, writeUnlessFromSdlAudio, nullptr, nullptr});
        if (stream) setvbuf(stream, nullptr, _IONBF, 0);
        return stream;
    }();
    if (filtered) stderr = filtered;
}

}  // namespace

// SDL would otherwise fall back to its offscreen driver without a display; a test may still
// name one in SDL_VIDEODRIVER.
const char* visibleVideoDrivers() {
    // libwayland complains on standard error when there is no session to connect to.
    return std::getenv("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm";
}

// ALSA writes its own complaints to stderr when SDL probes it without a sound card, SDL's audio
// drivers log their own notes (the disk driver names its file), and its ALSA one prints from its
// audio thread; the program's only words about sound are its own.
void quietSoundLibraries() {
    snd_lib_error_set_handler(ignoreAlsaError);
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);
    keepSdlAudioThreadsOffStderr();
}

bool keepsSongToClock() { return true; }

// A window needs no gesture to start.
void frameShown() {}

// SDL's box; without a display, its text on standard error.
void showSystemMessageBox(const char* text, const char* caption, BoxIcon icon) {
    hookForkedBoxes();
    boxOwner = getpid();
    const Uint32 flags = icon == BoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    showingBox = true;
    const int shown = SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
    showingBox = false;
    if (shown != 0) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
}

}  // namespace platform
