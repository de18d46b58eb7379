// Recordings that cannot finish: a folder that is missing or cannot be written, a full
// filesystem, a stop signal. Each ends with a line naming the file and the reason, and neither
// leaves a file under the name nor harms one that was there.
#include "capture/record_intro.h"
#include "tests/capture/recording_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include <spawn.h>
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

// A stop signal while frames are being written.
struct SignalCase {
    const char* name;
    int signal;
    bool oldFile;
    int times;  // 2: the second arrives before the recording looks at the first
};

void PrintTo(const SignalCase& signalCase, std::ostream* out) { *out << signalCase.name; }

class StoppedRecording : public ::testing::TestWithParam<SignalCase> {};

bool hasTemporary(const RecordingFolder& folder) {
    for (const std::string& name : folder.names())
        if (name.rfind(".out.mkv.", 0) == 0) return true;
    return false;
}

TEST_P(StoppedRecording, RemovesItsTemporaryAndExitsWithTheSignal) {
    RecordingFolder folder;
    const std::string file = folder.file("out.mkv");
    if (GetParam().oldFile) writeWholeFile(file, "old");
    std::string program = INTRO_PROGRAM, secondsOption = "--seconds", seconds = "120", captureOption = "--capture";
    char* arguments[] = {program.data(), secondsOption.data(), seconds.data(), captureOption.data(),
                         const_cast<char*>(file.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);

    // Wait until frames are being written, then stop it; the guard ends the child either way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!hasTemporary(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(hasTemporary(folder)) << "the recording never started";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < GetParam().times; ++i) ::kill(child, GetParam().signal);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "the recording did not stop";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, cleanup skipped";
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signal);
    if (GetParam().oldFile) {
        EXPECT_EQ(readWholeFile(file), "old");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.mkv"});
    } else {
        EXPECT_TRUE(folder.names().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StoppedRecording,
                         ::testing::Values(SignalCase{"InterruptOverAnOldFile", SIGINT, true, 1},
                                           SignalCase{"TerminateWithNoFileBefore", SIGTERM, false, 1},
                                           SignalCase{"TwoInterruptsOverAnOldFile", SIGINT, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
