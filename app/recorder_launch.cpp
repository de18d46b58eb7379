// The recorder is found by absolute path only: never through PATH or the environment.
#include "app/recorder_launch.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* recorderName = "morvenhal-capture";

bool isExecutable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

std::string executableFolder() {
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string executable(path, std::size_t(length));
    // The last slash is kept: /opt/x/morvenhal gives /opt/x/, ready for a file name and for the
    // comparison in runningInstalled.
    return executable.substr(0, executable.find_last_of('/') + 1);
}

// Beside the running executable (a build tree), else in the installed helper folder; empty when
// neither holds it.
std::string recorderPath() {
    const std::string beside = executableFolder() + recorderName;
    if (isExecutable(beside)) return beside;
    const std::string installed = std::string(MORVENHAL_HELPER_DIR "/") + recorderName;
    if (isExecutable(installed)) return installed;
    return {};
}

// Whether the running executable is the installed one (in the games folder) rather than one in a
// build tree: the two are told to get the recorder in different ways.
bool runningInstalled() { return executableFolder() == MORVENHAL_GAMES_DIR "/"; }

}  // namespace

int becomeRecorder(char* const argv[]) {
    const std::string recorder = recorderPath();
    if (recorder.empty()) {
        std::fputs(runningInstalled()
                       ? "morvenhal: recording needs the recorder: install the package morvenhal-recorder\n"
                       : "morvenhal: the recorder morvenhal-capture is not built: scripts/build-recorder builds it\n",
                   stderr);
        return 1;
    }
    execv(recorder.c_str(), argv);
    std::fprintf(stderr, "morvenhal: cannot start %s: %s\n", recorder.c_str(), std::strerror(errno));
    return 1;
}
