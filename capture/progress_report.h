// What a recording tells the user on standard error: a bar while it runs (only on a terminal)
// and a summary at the end. The only part of the recorder that reads a clock, to tell the
// speed; nothing recorded depends on it.
#pragma once

#include "options/capture_settings.h"

#include <chrono>
#include <string>

class ProgressReport {
public:
    ProgressReport(std::string file, long long totalFrames, FrameRate fps);
    // After each frame; redraws the bar a few times a second.
    void frameDone(long long framesDone);
    // The summary, after a recording was written: all of it, or up to a stop signal.
    void finished(long long frames, int stoppedBy);
    // Ends the bar's line before a message, so the message starts a line of its own.
    void interrupted();

private:
    double speed(long long frames, double elapsedSeconds) const;
    double elapsedSeconds() const;

    std::string file_;
    long long totalFrames_;
    FrameRate fps_;
    bool terminal_;
    int columns_;  // of the terminal
    bool barShown_ = false;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
};

// The terminal's width in columns: the window size of the terminal on `descriptor`, else the
// COLUMNS variable, else 80.
int terminalColumns(int descriptor);
// The progress line without its leading carriage return, at most columns - 1 characters, so
// that the terminal never wraps it: the bar shrinks first, then the parts on its right go.
std::string progressLine(long long framesDone, long long totalFrames, double speed, double secondsLeft, int columns);
// The summary's lines, each ending in a newline. On a terminal of `columns` (0: not a terminal,
// one line whatever its length) a summary too wide for one line puts its figures on a second.
std::string summaryText(const std::string& file, long long frames, FrameRate fps, double speed, int stoppedBy,
                        int columns);
