// What a recording tells the user on standard error: a bar while it runs (only on a terminal)
// and one summary line at the end. The only part of the recorder that reads a clock, to tell
// the speed; nothing recorded depends on it.
#pragma once

#include <chrono>
#include <string>

class ProgressReport {
public:
    ProgressReport(std::string file, long long totalFrames, int fps);
    // After each frame; redraws the bar a few times a second.
    void frameDone(long long framesDone);
    // The summary line, after a successful recording.
    void finished(long long frames);
    // Ends the bar's line before a message, so the message starts a line of its own.
    void interrupted();

private:
    double speed(long long frames, double elapsedSeconds) const;
    double elapsedSeconds() const;

    std::string file_;
    long long totalFrames_;
    int fps_;
    bool terminal_;
    bool barShown_ = false;
    std::chrono::steady_clock::time_point start_, lastDrawn_;
};
