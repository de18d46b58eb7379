// The progress bar and the summary.
#include "capture/progress_report.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int fallbackColumns = 80;
// Both count the cells between the brackets, not the brackets themselves.
constexpr int widestBar = 30, narrowestBar = 10;
constexpr auto redrawEvery = std::chrono::milliseconds(200);

// Whether standard error's last line is a bar, not yet ended: read by signal handlers.
std::atomic<int> barLineOpen{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads it");

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The text is cut at 511 characters, so only short pieces go through here; the summary joins the
// file name, which may be longer, by plain concatenation.
std::string format(const char* pattern, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    return text;
}

std::string frameCount(long long frames) { return format("%lld frame%s", frames, frames == 1 ? "" : "s"); }

// Fractions are dropped and minutes never roll over into hours: 3725.9 s reads "62:05 left".
std::string timeLeft(double seconds) { return format("  %d:%02d left", int(seconds) / 60, int(seconds) % 60); }

// A bar filled to `fraction` and the parts right of it, the least needed last, dropped from the
// end until the line fits.
std::string fittedLine(double fraction, std::vector<std::string> parts, int columns) {
    const int room = columns - 1;
    for (;;) {
        std::string right;
        for (const std::string& part : parts) right += part;
        // The 2 is for the brackets. With 50 columns, room is 49: parts of 19, 16 and 11
        // characters leave 1 cell, so the last part goes; then 49 - 2 - 35 gives a bar of 12.
        const int barWidth = std::min(widestBar, room - 2 - int(right.size()));
        // The first part is never dropped, even if that leaves a bar under the narrowest width.
        // `parts` must hold at least one entry.
        if (barWidth >= narrowestBar || parts.size() == 1) {
            const int width = std::max(barWidth, 0);
            // `fraction` must lie between 0 and 1: above 1 the count of blanks turns negative and
            // becomes a huge size.
            const int filled = int(fraction * width);
            std::string line = "[" + std::string(std::size_t(filled), '#') +
                               std::string(std::size_t(width - filled), ' ') + "]" + right;
            // Reached when even the first part is too wide for the line; its end is cut, and a
            // room of zero or less gives an empty line.
            if (int(line.size()) > room) line.resize(std::size_t(std::max(room, 0)));
            return line;
        }
        parts.pop_back();
    }
}

}  // namespace

int terminalColumns(int descriptor) {
    winsize size{};
    // A terminal may report a width of 0 when it does not know it; that counts as no answer.
    if (::ioctl(descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    if (const char* columns = std::getenv("COLUMNS")) {
        const int parsed = std::atoi(columns);
        if (parsed > 0) return parsed;
    }
    return fallbackColumns;
}

std::string progressLine(long long framesDone, long long totalFrames, double speed, double secondsLeft, int columns) {
    // A total of zero shows as complete instead of dividing by it.
    const double fraction = totalFrames > 0 ? double(framesDone) / double(totalFrames) : 1.0;
    return fittedLine(fraction,
                      {format(" %lld/%lld frames %3d%%", framesDone, totalFrames, int(fraction * 100)),
                       format("  %.1fx real time", speed), timeLeft(secondsLeft)},
                      columns);
}

std::string runUpLine(double doneSeconds, double totalSeconds, double secondsLeft, int columns) {
    const double fraction = totalSeconds > 0 ? std::min(doneSeconds / totalSeconds, 1.0) : 1.0;
    return fittedLine(fraction, {format(" run-up to %.0f s %3d%%", totalSeconds, int(fraction * 100)), timeLeft(secondsLeft)},
                      columns);
}

std::string summaryText(const std::string& file, long long frames, FrameRate fps, double speed, int stoppedBy,
                        int columns) {
    const std::string head = "morvenhal: recorded " + file + ":";
    std::string figures = format(" %s, %.2f s at %s fps, %.1fx real time", frameCount(frames).c_str(),
                                 double(frames) / fps.perSecond(), frameRateText(fps).c_str(), speed);
    if (stoppedBy) figures += format("; stopped (%s)", strsignal(stoppedBy));
    // Strictly less, so the terminal's last column stays free as it does for the bar.
    if (columns == 0 || int(head.size() + figures.size()) < columns) return head + figures + "\n";
    return head + "\n " + figures + "\n";
}

void endProgressLine() noexcept {
    // Reading and clearing in one step means the newline is written once, whether this or
    // interrupted() gets there first.
    if (barLineOpen.exchange(0) != 0) {
        const ssize_t written = ::write(STDERR_FILENO, "\n", 1);
        (void)written;  // nothing more to do about it in a signal handler
    }
}

// Members are initialised in the order the class declares them: `now_` must stay before `start_`,
// `terminal_` before `columns_`, and `start_` before `lastDrawn_`. The width is read once, so a
// later resize is not followed.
ProgressReport::ProgressReport(std::string file, long long totalFrames, FrameRate fps, ReadClock now)
    : file_(std::move(file)), totalFrames_(totalFrames), fps_(fps), now_(now),
      terminal_(::isatty(STDERR_FILENO) == 1), columns_(terminal_ ? terminalColumns(STDERR_FILENO) : 0),
      start_(now_()), lastDrawn_(start_) {}

void ProgressReport::runUp(double doneSeconds, double totalSeconds) {
    if (!timeToDraw(doneSeconds <= 0 || doneSeconds >= totalSeconds)) return;
    const double elapsed = elapsedSeconds();
    // Assumes the rest goes at the pace so far: 60 of 180 s passed over in 2 s leaves 120 * 2 / 60
    // = 4 s.
    const double left = doneSeconds > 0 ? (totalSeconds - doneSeconds) * elapsed / doneSeconds : 0.0;
    draw(runUpLine(doneSeconds, totalSeconds, left, columns_));
}

// Only the speed's start moves; the redraw timer runs on from the run-up's last bar.
void ProgressReport::recordingStarts() { start_ = now_(); }

void ProgressReport::frameDone(long long framesDone) {
    if (!timeToDraw(framesDone >= totalFrames_)) return;
    const double seconds = double(framesDone) / fps_.perSecond(), elapsed = elapsedSeconds();
    const double rate = elapsed > 0 ? seconds / elapsed : 0.0;
    // At 30 fps, 60 of 150 frames after 1 s is a rate of 2, so the 3 s still to record take 1.5 s.
    const double left = rate > 0 ? double(totalFrames_ - framesDone) / fps_.perSecond() / rate : 0.0;
    draw(progressLine(framesDone, totalFrames_, rate, left, columns_));
}

void ProgressReport::finished(long long frames, int stoppedBy) {
    interrupted();
    const double elapsed = elapsedSeconds();
    const double speed = elapsed > 0 ? double(frames) / fps_.perSecond() / elapsed : 0.0;
    std::fputs(summaryText(file_, frames, fps_, speed, stoppedBy, columns_).c_str(), stderr);
}

void ProgressReport::interrupted() {
    if (barLineOpen.exchange(0) != 0) std::fputc('\n', stderr);
}

bool ProgressReport::timeToDraw(bool firstOrLast) {
    if (!terminal_) return false;
    const Clock::time_point now = now_();
    // A skipped call leaves `lastDrawn_` alone, so the gap is measured from the last bar drawn.
    if (drawnOnce_ && now - lastDrawn_ < redrawEvery && !firstOrLast) return false;
    drawnOnce_ = true;
    lastDrawn_ = now;
    return true;
}

void ProgressReport::draw(const std::string& line) {
    // Open before it is drawn: a stop that comes while it is drawn ends the line before its own.
    barLineOpen.store(1);
    // Clears what an earlier, longer line left, then draws the new one.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
}

double ProgressReport::elapsedSeconds() const { return std::chrono::duration<double>(now_() - start_).count(); }
