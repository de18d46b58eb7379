// The recording loop: each frame is drawn, read back, given its sound and encoded, in order.
#include "capture/record_intro.h"

#include "capture/container_formats.h"
#include "capture/encode_thread.h"
#include "capture/frame_clock.h"
#include "capture/frame_renderer.h"
#include "capture/lockstep_music.h"
#include "capture/media_writer.h"
#include "capture/output_file.h"
#include "capture/progress_report.h"
#include "capture/sound_encoder.h"
#include "platform/process/stop_signals.h"

#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int faultExit = 1, usageExit = 2, signalExitBase = 128;

int fault(const std::string& message) {
    std::fprintf(stderr, "morvenhal: %s\n", message.c_str());
    return faultExit;
}

// The span in which a first stop signal only asks the recording to end.
struct WatchingStopRequests {
    WatchingStopRequests() { platform::watchStopRequests(true); }
    ~WatchingStopRequests() { platform::watchStopRequests(false); }
};

long long framesToRecord(const CaptureSettings& settings, std::string& error) {
    if (settings.seconds) return captureFrameCount(*settings.seconds, settings.fps);
    return firstPassFrames(settings.fps, captureFrameCount(maxCaptureSeconds, settings.fps), error);
}

}  // namespace

int recordIntro(const CaptureSettings& settings) {
    if (const std::string problem = captureSettingsProblem(settings); !problem.empty()) {
        std::fprintf(stderr, "morvenhal: %s\n", problem.c_str());
        return usageExit;
    }
    // The encoders' statistics would bury the summary; their errors still show.
    av_log_set_level(AV_LOG_ERROR);
    const ContainerFormat& container = *containerForFile(settings.file);
    const std::string& name = settings.file;
    const int fps = settings.fps;
    platform::setBeforeImmediateExit(removeUnfinishedRecording);
    const WatchingStopRequests watching;

    OutputFile file;
    if (!file.create(name)) return fault(file.error());
    std::string problem;
    const long long frames = framesToRecord(settings, problem);
    if (frames < 0) return fault(name + ": " + problem);
    FrameRenderer renderer;
    if (problem = renderer.open(settings.width, settings.height); !problem.empty()) return fault(name + ": " + problem);
    MediaWriter writer;
    if (problem = writer.open(file, container, settings.width, settings.height, fps); !problem.empty())
        return fault(name + ": " + problem);
    LockstepMusic music;
    if (problem = music.open(); !problem.empty()) return fault(name + ": " + problem);

    ProgressReport progress(name, frames, fps);
    const std::size_t maxShare = std::size_t(sampleFramesOfFrame(0, fps, mixRate) + 1);
    EncodeThread encoding(writer, std::size_t(settings.width) * settings.height * 4, maxShare);
    for (long long n = 0; n < frames; ++n) {
        if (const int signal = platform::takeStopRequest()) {
            progress.interrupted();
            std::fprintf(stderr, "morvenhal: %s: stopped (%s); nothing written\n", name.c_str(), strsignal(signal));
            return signalExitBase + signal;  // the temporary file goes with `file`
        }
        FrameSlot* slot = encoding.freeSlot();
        if (!slot) break;  // encoding failed; finish() says why
        renderer.render(n, fps);
        renderer.readBack(slot->pixels.data());
        slot->sampleFrames = std::size_t(sampleFramesOfFrame(n, fps, mixRate));
        if (!music.mix(slot->samples.data(), slot->sampleFrames)) {
            progress.interrupted();
            return fault(name + ": the mixer stopped");
        }
        encoding.submit(slot);
        progress.frameDone(n + 1);
    }
    if (problem = encoding.finish(); !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }
    if (problem = writer.finish(); !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }
    if (!file.commit()) {
        progress.interrupted();
        return fault(file.error());
    }
    progress.finished(frames);
    return 0;
}
