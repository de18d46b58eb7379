// The progress line and the summary, fitted to the terminal's width.
#include "capture/progress_report.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// Checks the text a recording prints: the progress line, the run-up line before it and the closing
// summary. Most tests call the line builders directly with fixed figures and a column count, taken
// from tables of cases, and look at the length and wording of what comes back. The speed test
// instead takes a ProgressReport through run-up, start, frames and finish on a clock moved by
// hand, and compares what it writes to stderr. Summaries are split into lines before comparison,
// where a newline at the very end adds no empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct WidthCase {
    int columns;
    const char* mustShow;  // the least a line of that width still says
};

// GoogleTest finds this by argument type and names a failing case with it instead of dumping the
// struct's bytes.
void PrintTo(const WidthCase& widthCase, std::ostream* out) { *out << widthCase.columns << " columns"; }

class ProgressLineWidth : public ::testing::TestWithParam<WidthCase> {};

// The longest figures a day-long recording at 240 fps shows, so the widest line there is.
TEST_P(ProgressLineWidth, NeverReachesTheLastColumn) {
    // 86,400 s at 240 fps are 20,736,000 frames; half of them done gives the 50% the table looks
    // for.
    const std::string line = progressLine(10368000, 20736000, 123.4, 35999, GetParam().columns);
    EXPECT_LT(int(line.size()), GetParam().columns) << line;
    // rfind from position 0 can match only there, so the bar's bracket must open the line.
    EXPECT_EQ(line.rfind('[', 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().mustShow), std::string::npos) << line;
}

// Both width tests run over this table. The narrower the line, the less it must still say, and the
// column count doubles as the test's name, so no width may appear twice.
INSTANTIATE_TEST_SUITE_P(Table, ProgressLineWidth,
                         ::testing::Values(WidthCase{200, "left"}, WidthCase{100, "left"}, WidthCase{80, "real time"},
                                           WidthCase{60, "frames  50%"}, WidthCase{40, "10368000"},
                                           WidthCase{12, "["}),
                         [](const auto& info) { return std::to_string(info.param.columns); });

// The run-up to the latest start there is, a day in.
TEST_P(ProgressLineWidth, OfTheRunUpNeverReachesTheLastColumnEither) {
    const std::string line = runUpLine(43200, 86400, 3599, GetParam().columns);
    EXPECT_LT(int(line.size()), GetParam().columns) << line;
    EXPECT_EQ(line.rfind('[', 0), 0u) << line;
    // mustShow holds wording of the recording line, so the run-up's own text is checked here, and
    // only from 60 columns up.
    if (GetParam().columns >= 60) {
        EXPECT_NE(line.find("run-up to 86400 s  50%"), std::string::npos) << line;
    }
}

TEST(ProgressLine, FillsTheBarAsTheFramesGo) {
    // 32 characters are the two brackets and 30 cells between them, so 50 of 100 frames fill 15.
    EXPECT_EQ(progressLine(0, 100, 0.0, 0, 200).substr(0, 32), "[" + std::string(30, ' ') + "]");
    EXPECT_EQ(progressLine(50, 100, 1.0, 0, 200).substr(0, 32),
              "[" + std::string(15, '#') + std::string(15, ' ') + "]");
    EXPECT_EQ(progressLine(100, 100, 1.0, 0, 200).substr(0, 32), "[" + std::string(30, '#') + "]");
    EXPECT_EQ(runUpLine(0, 600, 0, 200).substr(0, 32), "[" + std::string(30, ' ') + "]");
    EXPECT_EQ(runUpLine(600, 600, 0, 200).substr(0, 32), "[" + std::string(30, '#') + "]");
}

// The summary's speed is the recorded part's alone: a run-up of 30 s before 2 s of frames
// written in 1 s leaves 2x real time (with the run-up it would say 0.1x).
std::chrono::steady_clock::time_point testClock;
// Handed to ProgressReport as its time source; it reads a namespace variable so that the test can
// move time between calls.
std::chrono::steady_clock::time_point readTestClock() { return testClock; }

TEST(ProgressSpeed, CountsTheFramesWithoutTheRunUp) {
    testClock = {};
    ProgressReport progress("clip.mkv", 120, 60, readTestClock);
    progress.runUp(0, 600);
    testClock += std::chrono::seconds(30);
    progress.runUp(600, 600);
    // Must come after the 30 s step and before the 1 s one: the speed is then 120 frames / 60 fps
    // = 2 s of video over 1 s.
    progress.recordingStarts();
    testClock += std::chrono::seconds(1);
    progress.frameDone(120);
    // Capture begins only now, so nothing written by the earlier calls gets into the compared
    // text.
    CaptureStderr();
    progress.finished(120, 0);
    EXPECT_EQ(GetCapturedStderr(), "morvenhal: recorded clip.mkv: 120 frames, 2.00 s at 60 fps, 2.0x real time\n");
}

struct SummaryCase {
    const char* name;
    long long frames;
    // A signal number, or 0 when the recording ran to its end.
    int stoppedBy;
    int columns;  // 0: not a terminal
    std::vector<std::string> lines;
};

void PrintTo(const SummaryCase& summaryCase, std::ostream* out) { *out << summaryCase.name; }

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, SaysWhatWasRecordedInLinesThatFit) {
    const SummaryCase& c = GetParam();
    const std::string text = summaryText("clip.mkv", c.frames, 60, 2.5, c.stoppedBy, c.columns);
    EXPECT_EQ(linesOf(text), c.lines);
    // Without a terminal there is no width to keep to, and no line could be shorter than 0.
    if (c.columns == 0) return;
    for (const std::string& line : linesOf(text)) EXPECT_LT(int(line.size()), c.columns) << line;
}

// The 600-frame summary is 75 characters on one line: it fits 80 columns, but at 60 it breaks
// after the file name into 29 and 47.
INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    ::testing::Values(
        SummaryCase{"OneFrame", 1, 0, 0, {"morvenhal: recorded clip.mkv: 1 frame, 0.02 s at 60 fps, 2.5x real time"}},
        SummaryCase{"NotATerminal", 600, 0, 0, {"morvenhal: recorded clip.mkv: 600 frames, 10.00 s at 60 fps, 2.5x real time"}},
        SummaryCase{"FitsEighty", 600, 0, 80, {"morvenhal: recorded clip.mkv: 600 frames, 10.00 s at 60 fps, 2.5x real time"}},
        SummaryCase{"TooWideForSixty", 600, 0, 60,
                    {"morvenhal: recorded clip.mkv:", "  600 frames, 10.00 s at 60 fps, 2.5x real time"}},
        SummaryCase{"Stopped", 120, SIGINT, 0,
                    {"morvenhal: recorded clip.mkv: 120 frames, 2.00 s at 60 fps, 2.5x real time; stopped (Interrupt)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
