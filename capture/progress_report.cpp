// The progress bar and the summary.
#include "capture/progress_report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int fallbackColumns = 80;
constexpr int widestBar = 30, narrowestBar = 10;
constexpr auto redrawEvery = std::chrono::milliseconds(200);

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

std::string frameCount(long long frames) { return format("%lld frame%s", frames, frames == 1 ? "" : "s"); }

}  // namespace

int terminalColumns(int descriptor) {
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        const int parsed = std::atoi(columns);
        if (parsed > 0) return parsed;
    }
    return fallbackColumns;
}

std::string progressLine(long long framesDone, long long totalFrames, double speed, double secondsLeft, int columns) {
    const double fraction = totalFrames > 0 ? double(framesDone) / double(totalFrames) : 1.0;
    // The parts right of the bar, the least needed last.
    std::vector<std::string> parts = {format(" %lld/%lld frames %3d%%", framesDone, totalFrames, int(fraction * 100)),
                                      format("  %.1fx real time", speed),
                                      format("  %d:%02d left", int(secondsLeft) / 60, int(secondsLeft) % 60)};
    const int room = columns - 1;
    for (;;) {
        std::string right;
        for (const std::string& part : parts) right += part;
        const int barWidth = std::min(widestBar, room - 2 - int(right.size()));
        if (barWidth >= narrowestBar || parts.size() == 1) {
            const int width = std::max(barWidth, 0);
            const int filled = int(fraction * width);
            std::string line = "[" + std::string(std::size_t(filled), '#') +
                               std::string(std::size_t(width - filled), ' ') + "]" + right;
            if (int(line.size()) > room) line.resize(std::size_t(std::max(room, 0)));
            return line;
        }
        parts.pop_back();
    }
}

std::string summaryText(const std::string& file, long long frames, FrameRate fps, double speed, int stoppedBy,
                        int columns) {
    const std::string head = "morvenhal: recorded " + file + ":";
    std::string figures = format(" %s, %.2f s at %s fps, %.1fx real time", frameCount(frames).c_str(),
                                 double(frames) / fps.perSecond(), frameRateText(fps).c_str(), speed);
    if (stoppedBy) figures += format("; stopped (%s)", strsignal(stoppedBy));
    if (columns == 0 || int(head.size() + figures.size()) < columns) return head + figures + "\n";
    return head + "\n " + figures + "\n";
}

ProgressReport::ProgressReport(std::string file, long long totalFrames, FrameRate fps)
    : file_(std::move(file)), totalFrames_(totalFrames), fps_(fps), terminal_(::isatty(STDERR_FILENO) == 1),
      columns_(terminal_ ? terminalColumns(STDERR_FILENO) : 0), start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

void ProgressReport::frameDone(long long framesDone) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastDrawn_ < redrawEvery && framesDone < totalFrames_) return;
    lastDrawn_ = now;
    const double rate = speed(framesDone, elapsedSeconds());
    const double left = rate > 0 ? double(totalFrames_ - framesDone) / fps_.perSecond() / rate : 0.0;
    // Clears what an earlier, longer line left, then draws the new one.
    std::fprintf(stderr, "\r\033[K%s", progressLine(framesDone, totalFrames_, rate, left, columns_).c_str());
    barShown_ = true;
}

void ProgressReport::finished(long long frames, int stoppedBy) {
    interrupted();
    std::fputs(summaryText(file_, frames, fps_, speed(frames, elapsedSeconds()), stoppedBy, columns_).c_str(), stderr);
}

void ProgressReport::interrupted() {
    if (barShown_) std::fputc('\n', stderr);
    barShown_ = false;
}

double ProgressReport::speed(long long frames, double elapsedSeconds) const {
    return elapsedSeconds > 0 ? double(frames) / fps_.perSecond() / elapsedSeconds : 0.0;
}

double ProgressReport::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}
