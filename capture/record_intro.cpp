// The recording loop: each frame is drawn, read back, given its sound and encoded, in order.
#include "capture/record_intro.h"

#include "capture/container_formats.h"
#include "capture/encoding_pipeline.h"
#include "capture/frame_clock.h"
#include "capture/frame_renderer.h"
#include "capture/lockstep_music.h"
#include "capture/media_writer.h"
#include "capture/output_file.h"
#include "capture/progress_report.h"
#include "capture/sound_encoder.h"
#include "capture/sound_fade.h"
#include "platform/process/stop_signals.h"
#include "sound/intro_sound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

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

// What is recorded: from intro time S (in whole ms for the pictures, whole sample frames for the
// sound), how many frames, and where a recording of the whole first pass fades out.
struct Span {
    std::int64_t startMs = 0;
    std::int64_t startSampleFrame = 0;
    long long frames = 0;
    std::int64_t fadeEnd = -1;  // the sample frame the first pass ends at; negative: no fade
};

// Without a length the recording runs to the end of the song's first pass, so it must start
// before that.
std::string startProblem(const CaptureSettings& settings) {
    if (settings.seconds || settings.start * 1000.0 < introSound::firstPassEnd) return {};
    return "start is not before the end of the song's first pass (107.52 s); give a length with --seconds";
}

// Without a length, to the last frame wholly inside the song's first pass.
bool measureSpan(const CaptureSettings& settings, Span& span, std::string& error) {
    span.startMs = std::llround(settings.start * 1000.0);
    span.startSampleFrame = std::llround(settings.start * mixRate);
    if (settings.seconds) {
        span.frames = captureFrameCount(*settings.seconds, settings.fps);
        return true;
    }
    const std::int64_t end = firstPassSampleFrames(std::llround(maxCaptureSeconds * mixRate), error);
    if (end < 0) return false;
    span.frames = end > span.startSampleFrame ? framesEndingBy(end - span.startSampleFrame, settings.fps, mixRate) : 0;
    if (span.frames == 0) {
        error = "no whole frame lies between the start and the end of the song's first pass; "
                "give a length with --seconds";
        return false;
    }
    span.fadeEnd = end;
    return true;
}

}  // namespace

int recordIntro(const CaptureSettings& settings) {
    std::string refusal = captureSettingsProblem(settings);
    if (refusal.empty()) refusal = startProblem(settings);
    if (!refusal.empty()) {
        std::fprintf(stderr, "morvenhal: %s\n", refusal.c_str());
        return usageExit;
    }
    // The encoders' statistics would bury the summary; their errors still show.
    av_log_set_level(AV_LOG_ERROR);
    const ContainerFormat& container = *containerForFile(settings.file);
    const std::string& name = settings.file;
    const FrameRate fps = settings.fps;
    platform::setBeforeImmediateExit(removeUnfinishedRecording);
    const WatchingStopRequests watching;

    OutputFile file;
    if (!file.create(name)) return fault(file.error());
    std::string problem;
    Span span;
    if (!measureSpan(settings, span, problem)) return fault(name + ": " + problem);
    FrameRenderer renderer;
    if (problem = renderer.open(settings.width, settings.height); !problem.empty()) return fault(name + ": " + problem);
    MediaWriter writer;
    if (problem = writer.open(file, container, settings.width, settings.height, fps); !problem.empty())
        return fault(name + ": " + problem);
    LockstepMusic music;
    if (problem = music.open(); !problem.empty()) return fault(name + ": " + problem);
    if (!music.skip(std::size_t(span.startSampleFrame))) return fault(name + ": the mixer stopped");

    ProgressReport progress(name, span.frames, fps);
    const std::size_t maxShare = std::size_t(sampleFramesOfFrame(0, fps, mixRate) + 1);
    EncodingPipeline encoding(writer, std::size_t(settings.width) * settings.height * 4, maxShare);
    int stoppedBy = 0;
    long long done = 0;
    for (; done < span.frames; ++done) {
        // A stop keeps the frames so far: the file ends with the last whole one, picture and sound.
        if ((stoppedBy = platform::takeStopRequest()) != 0) {
            platform::cancelStopGrace();
            break;
        }
        FrameSlot* slot = encoding.freeSlot();
        if (!slot) break;  // encoding failed; finish() says why
        const std::uint32_t time = std::uint32_t(span.startMs + introTimeOfFrame(done, fps));
        renderer.render(time, span.fadeEnd < 0 ? 1.0f : float(introSound::fadeOutLevel(time)));
        renderer.readBack(slot->pixels.data());
        slot->sampleFrames = std::size_t(sampleFramesOfFrame(done, fps, mixRate));
        if (!music.mix(slot->samples.data(), slot->sampleFrames)) {
            progress.interrupted();
            return fault(name + ": the mixer stopped");
        }
        if (span.fadeEnd >= 0)
            fadeOutSound(slot->samples.data(), slot->sampleFrames,
                         span.startSampleFrame + sampleFramesBefore(done, fps, mixRate), span.fadeEnd, mixRate);
        encoding.submit(slot);
        progress.frameDone(done + 1);
    }
    if (problem = encoding.finish(); !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }
    if (done == 0) {
        progress.interrupted();
        std::fprintf(stderr, "morvenhal: %s: stopped (%s) before the first frame; nothing written\n", name.c_str(),
                     strsignal(stoppedBy));
        return signalExitBase + stoppedBy;
    }
    if (problem = writer.finish(); !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }
    if (!file.commit()) {
        progress.interrupted();
        return fault(file.error());
    }
    progress.finished(done, stoppedBy);
    return stoppedBy ? signalExitBase + stoppedBy : 0;
}
