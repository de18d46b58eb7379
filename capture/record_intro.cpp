// The recording loop: the frames are drawn ahead on threads of their own; each is given its
// sound and written, in order.
#include "capture/record_intro.h"

#include "capture/container_formats.h"
#include "capture/frame_clock.h"
#include "capture/lockstep_music.h"
#include "capture/media_writer.h"
#include "capture/output_file.h"
#include "capture/progress_report.h"
#include "capture/rendered_frames.h"
#include "capture/sound_encoder.h"
#include "platform/process/stop_signals.h"
#include "sound/fade_out.h"
#include "sound/intro_sound.h"

#include <algorithm>
#include <cmath>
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

// A second stop signal, or a stop the recording did not get to in time: the bar's line ends and
// the temporary file goes, with a line of its own that says so. From a signal handler.
void abandonRecording() noexcept {
    endProgressLine();
    abandonUnfinishedRecording();
}

// The song before a later start, mixed and thrown away in stretches, shown as progress (the mix
// does not depend on how it is cut). False when the mixer stopped; a stop request ends it early,
// its signal in stoppedBy.
constexpr std::int64_t runUpStretch = std::int64_t(mixRate) * 60;  // sample frames

bool runUp(LockstepMusic& music, std::int64_t sampleFrames, ProgressReport& progress, int& stoppedBy) {
    if (sampleFrames == 0) return true;
    const double total = double(sampleFrames) / mixRate;
    for (std::int64_t done = 0;; done += runUpStretch) {
        done = std::min(done, sampleFrames);
        progress.runUp(double(done) / mixRate, total);
        if (done == sampleFrames || (stoppedBy = platform::takeStopRequest()) != 0) return true;
        if (!music.skip(std::size_t(std::min(runUpStretch, sampleFrames - done)))) return false;
    }
}

int stoppedBeforeTheFirstFrame(const std::string& name, int stoppedBy, ProgressReport& progress) {
    platform::cancelStopGrace();
    progress.interrupted();
    std::fprintf(stderr, "morvenhal: %s: stopped (%s) before the first frame; nothing written\n", name.c_str(),
                 strsignal(stoppedBy));
    return signalExitBase + stoppedBy;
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
    platform::setBeforeImmediateExit(abandonRecording);
    const WatchingStopRequests watching;

    OutputFile file;
    if (!file.create(name)) return fault(file.error());
    std::string problem;
    Span span;
    if (!measureSpan(settings, span, problem)) return fault(name + ": " + problem);
    MediaWriter writer;
    if (problem = writer.open(file, container, settings.width, settings.height, fps); !problem.empty())
        return fault(name + ": " + problem);
    LockstepMusic music;
    if (problem = music.open(); !problem.empty()) return fault(name + ": " + problem);

    ProgressReport progress(name, span.frames, fps);
    int stoppedBy = 0;
    if (!runUp(music, span.startSampleFrame, progress, stoppedBy)) {
        progress.interrupted();
        return fault(name + ": the mixer stopped");
    }
    if (stoppedBy) return stoppedBeforeTheFirstFrame(name, stoppedBy, progress);
    progress.recordingStarts();

    RenderedFrames pictures;
    const PictureTimes times{span.startMs, fps, span.fadeEnd >= 0};
    if (problem = pictures.start(settings.width, settings.height, container.pixels, times, span.frames,
                                 drawingThreads());
        !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }

    std::vector<std::int16_t> samples(std::size_t(sampleFramesOfFrame(0, fps, mixRate) + 1) * mixChannels);
    long long done = 0;
    for (; done < span.frames; ++done) {
        // A stop keeps the frames so far: the file ends with the last whole one, picture and sound.
        if ((stoppedBy = platform::takeStopRequest()) != 0) {
            platform::cancelStopGrace();
            break;
        }
        AVFrame* picture = pictures.next();
        if (!picture) break;  // drawing failed; finish() says why
        const std::size_t share = std::size_t(sampleFramesOfFrame(done, fps, mixRate));
        if (!music.mix(samples.data(), share)) {
            progress.interrupted();
            return fault(name + ": the mixer stopped");
        }
        if (span.fadeEnd >= 0)
            fadeOutSound(samples.data(), share, mixChannels, span.startSampleFrame + sampleFramesBefore(done, fps, mixRate),
                         span.fadeEnd, mixRate);
        if (problem = writer.writeFrame(picture, samples.data(), share); !problem.empty()) {
            progress.interrupted();
            return fault(name + ": " + problem);
        }
        progress.frameDone(done + 1);
    }
    if (problem = pictures.finish(); !problem.empty()) {
        progress.interrupted();
        return fault(name + ": " + problem);
    }
    if (done == 0) return stoppedBeforeTheFirstFrame(name, stoppedBy, progress);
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
