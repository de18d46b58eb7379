// The progress bar and the summary line.
#include "capture/progress_report.h"

#include <cstdio>

#include <unistd.h>

namespace {

constexpr int barWidth = 30;
constexpr auto redrawEvery = std::chrono::milliseconds(200);

}  // namespace

ProgressReport::ProgressReport(std::string file, long long totalFrames, int fps)
    : file_(std::move(file)), totalFrames_(totalFrames), fps_(fps), terminal_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()), lastDrawn_(start_) {}

void ProgressReport::frameDone(long long framesDone) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn_ < redrawEvery && framesDone < totalFrames_) return;
    lastDrawn_ = now;
    const double elapsed = elapsedSeconds();
    const double fraction = totalFrames_ > 0 ? double(framesDone) / double(totalFrames_) : 1.0;
    const int filled = int(fraction * barWidth);
    const double rate = speed(framesDone, elapsed);
    const double left = rate > 0 ? double(totalFrames_ - framesDone) / fps_ / rate : 0.0;
    std::fprintf(stderr, "\r[%.*s%*s] %lld/%lld frames %3d%%  %.1fx real time  %d:%02d left ", filled,
                 "##############################", barWidth - filled, "", framesDone, totalFrames_,
                 int(fraction * 100), rate, int(left) / 60, int(left) % 60);
    barShown_ = true;
}

void ProgressReport::finished(long long frames) {
    interrupted();
    const double seconds = double(frames) / fps_;
    std::fprintf(stderr, "morvenhal: recorded %s: %lld frames, %.2f s at %d fps, %.1fx real time\n", file_.c_str(),
                 frames, seconds, fps_, speed(frames, elapsedSeconds()));
}

void ProgressReport::interrupted() {
    if (barShown_) std::fputc('\n', stderr);
    barShown_ = false;
}

double ProgressReport::speed(long long frames, double elapsedSeconds) const {
    return elapsedSeconds > 0 ? double(frames) / fps_ / elapsedSeconds : 0.0;
}

double ProgressReport::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}
