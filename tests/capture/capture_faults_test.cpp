// Recordings that cannot finish: a folder that is missing or cannot be written, a full
// filesystem, a stop signal. Each ends with a line naming the file and the reason, and neither
// leaves a file under the name nor harms one that was there.
#include "capture/record_intro.h"
#include "tests/capture/decoded_file.h"
#include "tests/capture/recording_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

CaptureSettings shortRecording(const std::string& file) {
    CaptureSettings settings;
    settings.file = file;
    settings.fps = 10;
    settings.seconds = 1.0;
    settings.width = 64;
    settings.height = 48;
    return settings;
}

// In process: the folder is missing, or is a file.
struct FolderCase {
    const char* name;
    const char* folder;  // under the test's own folder
    bool folderIsFile;
    const char* reason;
};

void PrintTo(const FolderCase& folderCase, std::ostream* out) { *out << folderCase.name; }

class UnusableFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnusableFolder, FailsWithExitOneNamingFileAndReason) {
    RecordingFolder root;
    if (GetParam().folderIsFile) writeWholeFile(root.file(GetParam().folder), "a file");
    const std::string file = root.file(GetParam().folder) + "/out.mkv";
    CaptureStderr();
    const int exitCode = recordIntro(shortRecording(file));
    const std::string message = GetCapturedStderr();
    EXPECT_EQ(exitCode, 1);
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableFolder,
                         ::testing::Values(FolderCase{"Missing", "missing", false, "No such file or directory"},
                                           FolderCase{"IsAFile", "plain", true, "Not a directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedSettings, ExitTwoBeforeAnyFile) {
    RecordingFolder root;
    CaptureSettings settings = shortRecording(root.file("out.mkv"));
    settings.width = 10;
    CaptureStderr();
    EXPECT_EQ(recordIntro(settings), 2);
    EXPECT_NE(GetCapturedStderr().find("10x48"), std::string::npos);
    EXPECT_TRUE(root.names().empty());
}

// Without a length a recording ends with the song's first pass: it cannot start there or later.
TEST(RefusedSettings, StartAtTheEndOfTheFirstPassWithoutALength) {
    RecordingFolder root;
    CaptureSettings settings = shortRecording(root.file("out.mkv"));
    settings.seconds.reset();
    settings.start = 107.52;
    CaptureStderr();
    EXPECT_EQ(recordIntro(settings), 2);
    EXPECT_EQ(GetCapturedStderr(), "morvenhal: start is not before the end of the song's first pass (107.52 s); give a "
                                   "length with --seconds\n");
    EXPECT_TRUE(root.names().empty());
}

// Names and links the recording must take as they are.
TEST(RecordedFileName, OfTheLongestLegalLengthIsWritten) {
    RecordingFolder root;
    const std::string name = std::string(251, 'n') + ".mkv";  // 255 bytes
    ASSERT_EQ(recordIntro(shortRecording(root.file(name))), 0);
    EXPECT_EQ(root.names(), std::vector<std::string>{name});
}

// The link stays a link, and the file it points to (relative to the link's folder) is replaced.
TEST(RecordedFileName, ThatIsASymbolicLinkReplacesTheFileItPointsTo) {
    RecordingFolder root;
    ::mkdir(root.file("videos").c_str(), 0755);
    writeWholeFile(root.file("videos/real.mkv"), "old");
    ASSERT_EQ(::symlink("videos/real.mkv", root.file("link.mkv").c_str()), 0);
    ASSERT_EQ(recordIntro(shortRecording(root.file("link.mkv"))), 0);
    struct stat status {};
    ASSERT_EQ(::lstat(root.file("link.mkv").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_GT(readWholeFile(root.file("videos/real.mkv")).size(), 1000u);
    EXPECT_EQ(root.names(), (std::vector<std::string>{"link.mkv", "videos"}));
}

// Temporaries a killed recording left behind go with the next recording into the folder; those
// of a recording that may still run, and anything not ours, stay.
TEST(RecordedFileName, NextRecordingRemovesOnlyLeftOverTemporaries) {
    RecordingFolder root;
    const pid_t gone = 999999999;  // above any pid the kernel hands out
    const std::string leftOver = ".old.mkv." + std::to_string(gone) + "-abcdef.mkv";
    const std::string running = ".live.mkv." + std::to_string(::getpid()) + "-abcdef.mkv";
    const std::string fresh = ".new.mkv." + std::to_string(gone) + "-abcdef.mkv";
    const std::string notOurs = ".holiday.mkv";
    for (const std::string& name : {leftOver, running, fresh, notOurs}) writeWholeFile(root.file(name), "x");
    const std::time_t twoHoursAgo = std::time(nullptr) - 7200;
    for (const std::string& name : {leftOver, running, notOurs}) {
        const timespec times[2] = {{twoHoursAgo, 0}, {twoHoursAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, root.file(name).c_str(), times, 0), 0);
    }
    ASSERT_EQ(recordIntro(shortRecording(root.file("out.mkv"))), 0);
    std::vector<std::string> expected = {fresh, running, notOurs, "out.mkv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(root.names(), expected);
}

// Through the recorder as its own program, on a filesystem of the test's own (a tmpfs in a
// private mount namespace): full, or read-only. An old FILE is there before.
struct FilesystemCase {
    const char* name;
    const char* mountOptions;
    bool readOnly;
    const char* reason;
};

void PrintTo(const FilesystemCase& filesystemCase, std::ostream* out) { *out << filesystemCase.name; }

std::string runShell(const std::string& script) {
    std::string output;
    FILE* pipe = ::popen(script.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    ::pclose(pipe);
    return output;
}

std::string field(const std::string& output, const std::string& name) {
    const std::size_t at = output.find(name + "=");
    if (at == std::string::npos) return "(missing)";
    const std::size_t start = at + name.size() + 1;
    return output.substr(start, output.find('\n', start) - start);
}

class UnwritableFilesystem : public ::testing::TestWithParam<FilesystemCase> {};

TEST_P(UnwritableFilesystem, FailsAndLeavesTheOldFileAlone) {
    if (runShell("unshare -rm true 2>&1 && echo private") != "private\n")
        GTEST_SKIP() << "no private mount namespace here (unshare -rm refused)";
    RecordingFolder scratch;
    const std::string mountPoint = scratch.file("fs");
    const std::string script = "unshare -rm sh -c '"
                               "mkdir " + mountPoint + " && mount -t tmpfs -o " + GetParam().mountOptions +
                               " none " + mountPoint + " || { echo unmountable=1; exit 0; }\n"
                               "printf old > " + mountPoint + "/out.mkv\n" +
                               (GetParam().readOnly ? "mount -o remount,ro " + mountPoint + "\n" : "") +
                               INTRO_PROGRAM " --fps 30 --seconds 10 --capture " + mountPoint + "/out.mkv 2>" + scratch.file("err") +
                               "\necho exit=$?\n"
                               "echo content=$(cat " + mountPoint + "/out.mkv)\n"
                               "echo names=$(ls -A " + mountPoint + ")\n"
                               "echo message=$(cat " + scratch.file("err") + ")\n"
                               "umount " + mountPoint + "' 2>&1";
    const std::string output = runShell(script);
    if (output.find("unmountable=1") != std::string::npos) GTEST_SKIP() << "no private tmpfs here: " << output;
    EXPECT_EQ(field(output, "exit"), "1") << output;
    EXPECT_EQ(field(output, "content"), "old") << output;
    EXPECT_EQ(field(output, "names"), "out.mkv") << output;
    const std::string message = field(output, "message");
    EXPECT_NE(message.find(mountPoint + "/out.mkv"), std::string::npos) << output;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableFilesystem,
                         ::testing::Values(FilesystemCase{"Full", "size=256k", false, "No space left on device"},
                                           FilesystemCase{"ReadOnly", "size=1m", true, "Read-only file system"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal while frames are being written. A first one ends the file with the last whole
// frame (replacing an old file only then); a second one, before the recording has finished,
// leaves no file and the old one as it was.
struct SignalCase {
    const char* name;
    const char* file;
    int signal;
    bool oldFile;
    // Pending together with the first, so it arrives before the recording has finished. Another
    // signal than the first, which would merge with it.
    int secondSignal;
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) { *out << signalCase.name; }

class StoppedRecording : public ::testing::TestWithParam<SignalCase> {};

// The size of the recording's hidden temporary file, or -1 while there is none.
long long temporarySize(const RecordingFolder& folder, const std::string& name) {
    for (const std::string& entry : folder.names())
        if (entry.rfind("." + name + ".", 0) == 0) return (long long)readWholeFile(folder.file(entry)).size();
    return -1;
}

TEST_P(StoppedRecording, KeepsWhatWasRecordedUntilASecondSignal) {
    RecordingFolder folder;
    const std::string name = GetParam().file, file = folder.file(name);
    if (GetParam().oldFile) writeWholeFile(file, "old");
    std::string program = INTRO_PROGRAM, secondsOption = "--seconds", seconds = "120", captureOption = "--capture";
    char* arguments[] = {program.data(), secondsOption.data(), seconds.data(), captureOption.data(),
                         const_cast<char*>(file.c_str()), nullptr};
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    const RecordingFolder scratch;
    const std::string errors = scratch.file("err");
    posix_spawn_file_actions_addopen(&output, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), &output, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&output);

    // Wait until some frames are in the file, then stop it; the guard ends the child either way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (temporarySize(folder, name) < 300000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(temporarySize(folder, name), 300000) << "the recording never got going";
    // Held stopped meanwhile, so that both are pending together however the machine is loaded.
    ::kill(child, SIGSTOP);
    ::kill(child, GetParam().signal);
    if (GetParam().secondSignal) ::kill(child, GetParam().secondSignal);
    ::kill(child, SIGCONT);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the recording did not stop";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string message = readWholeFile(errors);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, cleanup skipped";
    const bool aborted = GetParam().secondSignal != 0;
    if (aborted) {
        // Two threads may take the two at once: either may count as the second.
        const int code = WEXITSTATUS(status);
        EXPECT_TRUE(code == 128 + GetParam().signal || code == 128 + GetParam().secondSignal) << code << ": " << message;
    } else {
        EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signal) << message;
    }
    const std::vector<std::string> left = aborted && !GetParam().oldFile ? std::vector<std::string>{}
                                                                         : std::vector<std::string>{name};
    EXPECT_EQ(folder.names(), left) << message;
    if (aborted) {
        if (GetParam().oldFile) {
            EXPECT_TRUE(readWholeFile(file) == "old");
        }
        return;
    }
    EXPECT_NE(message.find("morvenhal: recorded " + file + ": "), std::string::npos) << message;
    EXPECT_NE(message.find(strsignal(GetParam().signal)), std::string::npos) << message;
    // Playable to its end without a decoding error, the sound as long as the picture.
    EXPECT_EQ(runShell("ffmpeg -v error -xerror -i " + file + " -f null - 2>&1; echo exit=$?"), "exit=0\n");
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_NONE, false);
    ASSERT_EQ(decoded.error, "");
    EXPECT_GT(decoded.frameCount, 0);
    EXPECT_LT(decoded.frameCount, 120 * 60);
    // An .mp4 gives the sound's length in its edit list, in whole ms of the movie's time scale.
    const double tolerance = std::string(GetParam().file).find(".mp4") != std::string::npos ? 44.1 : 0.0;
    EXPECT_NEAR(double(decoded.sampleFrames), double(decoded.frameCount * 735), tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, StoppedRecording,
                         ::testing::Values(SignalCase{"InterruptOverAnOldFile", "out.mkv", SIGINT, true, 0},
                                           SignalCase{"TerminateWithNoFileBefore", "out.mp4", SIGTERM, false, 0},
                                           SignalCase{"TwoOverAnOldFile", "out.mkv", SIGINT, true, SIGTERM},
                                           SignalCase{"TwoWithNoFileBefore", "out.mp4", SIGINT, false, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// The recorder as its own program on a pseudo-terminal of 80 columns, as a user sees it: what it
// prints there, read as it comes.
class TerminalRecording {
public:
    explicit TerminalRecording(std::vector<std::string> options) {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 24;
        child_ = ::forkpty(&terminal_, nullptr, nullptr, &size);
        if (child_ < 0) failure_ = errno;
        if (child_ == 0) {
            std::vector<char*> arguments;
            std::string program = INTRO_PROGRAM;
            arguments.push_back(program.data());
            for (std::string& option : options) arguments.push_back(option.data());
            arguments.push_back(nullptr);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::execv(program.c_str(), arguments.data());
            ::_exit(127);
        }
    }
    ~TerminalRecording() {
        if (child_ > 0 && !exited_) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (terminal_ >= 0) ::close(terminal_);
    }

    bool started() const { return child_ > 0; }
    int failure() const { return failure_; }  // forkpty's errno when it did not start
    pid_t child() const { return child_; }
    const std::string& output() const { return output_; }

    // Reads until the output holds `text` or the terminal closes; false if it never came.
    bool readUntil(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (output_.find(text) == std::string::npos) {
            pollfd ready{terminal_, POLLIN, 0};
            const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     deadline - std::chrono::steady_clock::now()).count());
            if (left <= 0 || ::poll(&ready, 1, left) <= 0) return false;
            char buffer[4096];
            const ssize_t got = ::read(terminal_, buffer, sizeof buffer);
            if (got <= 0) return false;  // the program ended and its terminal closed
            output_.append(buffer, std::size_t(got));
        }
        return true;
    }

    // Reads to the end and waits for the program: its exit code, or -1 if a signal ended it.
    int finish() {
        readUntil(std::string(1, '\0'));  // never printed: to the end
        int status = 0;
        ::waitpid(child_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t child_ = -1;
    int terminal_ = -1;
    int failure_ = 0;
    bool exited_ = false;
    std::string output_;
};

// What the terminal shows between carriage returns and newlines, the erase-line escape removed.
std::vector<std::string> shownLines(const std::string& output) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output.compare(i, 3, "\033[K") == 0) {
            i += 2;
        } else if (output[i] == '\r' || output[i] == '\n') {
            if (!lines.back().empty()) lines.emplace_back();
        } else {
            lines.back() += output[i];
        }
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

// A recording from 600 s passes over the song to there first, which the bar shows as it goes;
// then come the frames and the summary.
TEST(RecordingOnATerminal, ShowsTheRunUpToALaterStart) {
    RecordingFolder folder;
    TerminalRecording recording({"--start", "600", "--seconds", "1", "--size", "64x48", "--capture",
                                 folder.file("later.mkv")});
    // A build machine's chroot may offer no pseudo-terminals: nothing to see a terminal's line on.
    if (!recording.started()) GTEST_SKIP() << "no pseudo-terminal here: " << std::strerror(recording.failure());
    EXPECT_EQ(recording.finish(), 0) << recording.output();
    const std::vector<std::string> lines = shownLines(recording.output());
    const auto runUp = std::find(lines.begin(), lines.end(),
                                 "[" + std::string(30, '#') + "] run-up to 600 s 100%  0:00 left");
    ASSERT_NE(runUp, lines.end()) << recording.output();
    EXPECT_EQ(lines.front().rfind("[", 0), 0u) << "the run-up is shown from its start";
    EXPECT_NE(lines.front().find("run-up to 600 s   0%"), std::string::npos) << lines.front();
    const auto frames = std::find_if(runUp, lines.end(), [](const std::string& line) {
        return line.find(" 60/60 frames 100%") != std::string::npos;
    });
    EXPECT_NE(frames, lines.end()) << recording.output();
    const std::string summary = "morvenhal: recorded " + folder.file("later.mkv") + ":";
    EXPECT_NE(std::find_if(frames, lines.end(), [&](const std::string& line) { return line.rfind(summary, 0) == 0; }),
              lines.end())
        << recording.output();
}

// A second stop signal abandons the recording at once: the bar's line ends, and a line of its
// own says so and that the old file is kept, as it is.
TEST(RecordingOnATerminal, SaysOnALineOfItsOwnThatASecondStopAbandonedIt) {
    RecordingFolder folder;
    const std::string file = folder.file("out.mkv");
    writeWholeFile(file, "old");
    TerminalRecording recording({"--seconds", "120", "--capture", file});
    // A build machine's chroot may offer no pseudo-terminals: nothing to see a terminal's line on.
    if (!recording.started()) GTEST_SKIP() << "no pseudo-terminal here: " << std::strerror(recording.failure());
    ASSERT_TRUE(recording.readUntil(" frames ")) << recording.output();
    // Held stopped meanwhile, so that both are pending together however the machine is loaded.
    ::kill(recording.child(), SIGSTOP);
    ::kill(recording.child(), SIGINT);
    ::kill(recording.child(), SIGTERM);
    ::kill(recording.child(), SIGCONT);
    const int code = recording.finish();
    EXPECT_TRUE(code == 128 + SIGINT || code == 128 + SIGTERM) << code << ": " << recording.output();
    const std::string said = "morvenhal: " + file + ": recording abandoned; the old file is kept";
    const std::size_t at = recording.output().find(said);
    ASSERT_NE(at, std::string::npos) << recording.output();
    EXPECT_EQ(recording.output().substr(at - 1, 1), "\n") << "on a line of its own: " << recording.output();
    EXPECT_EQ(recording.output().compare(at + said.size(), std::string::npos, "\r\n"), 0) << recording.output();
    EXPECT_EQ(shownLines(recording.output()).back(), said);
    EXPECT_TRUE(readWholeFile(file) == "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"out.mkv"});
}

}  // namespace
