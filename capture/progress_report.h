// What a recording tells the user on standard error: a bar while it runs (only on a terminal),
// first through the run-up to a later start, then through the frames, and a summary at the end.
// The only part of the recorder that reads a clock, to tell the speed; nothing recorded depends
// on it.
#pragma once

#include "options/capture_settings.h"

#include <chrono>
#include <string>

class ProgressReport {
public:
    using Clock = std::chrono::steady_clock;
    using ReadClock = Clock::time_point (*)();

    ProgressReport(std::string file, long long totalFrames, FrameRate fps, ReadClock now = Clock::now);
    // During the run-up to the start: `done` of `total` seconds of the song passed over. Redraws
    // the bar a few times a second, and at its first and last stretch.
    void runUp(double doneSeconds, double totalSeconds);
    // The frames begin: the speed counts from here, without the run-up.
    void recordingStarts();
    // After each frame; redraws the bar a few times a second.
    void frameDone(long long framesDone);
    // The summary, after a recording was written: all of it, or up to a stop signal.
    void finished(long long frames, int stoppedBy);
    // Ends the bar's line before a message, so the message starts a line of its own.
    void interrupted();

private:
    bool timeToDraw(bool firstOrLast);
    void draw(const std::string& line);
    double elapsedSeconds() const;

    std::string file_;
    long long totalFrames_;
    FrameRate fps_;
    ReadClock now_;
    bool terminal_;
    int columns_;  // of the terminal
    bool drawnOnce_ = false;
    Clock::time_point start_, lastDrawn_;
};

// Ends the line a bar is drawn on, if one is: for a message from a signal handler, which must
// start a line of its own. Async-signal-safe.
void endProgressLine() noexcept;

// The terminal's width in columns: the window size of the terminal on `descriptor`, else the
// COLUMNS variable, else 80.
int terminalColumns(int descriptor);
// The progress lines without their leading carriage return, at most columns - 1 characters, so
// that the terminal never wraps them: the bar shrinks first, then the parts on its right go.
std::string progressLine(long long framesDone, long long totalFrames, double speed, double secondsLeft, int columns);
std::string runUpLine(double doneSeconds, double totalSeconds, double secondsLeft, int columns);
// The summary's lines, each ending in a newline. On a terminal of `columns` (0: not a terminal,
// one line whatever its length) a summary too wide for one line puts its figures on a second.
std::string summaryText(const std::string& file, long long frames, FrameRate fps, double speed, int stoppedBy,
                        int columns);
