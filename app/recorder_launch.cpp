// The recorder is found by absolute path only: never through PATH or the environment.
#include "app/recorder_launch.h"

#include <unistd.h>

#include <climits>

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

}  // namespace

// A build tree runs its own recorder even when another is installed.
std::string recorderPath() {
    const std::string beside = executableFolder() + recorderName;
    if (isExecutable(beside)) return beside;
    const std::string installed = std::string(MORVENHAL_HELPER_DIR "/") + recorderName;
    if (isExecutable(installed)) return installed;
    return {};
}

bool runningInstalled() { return executableFolder() == MORVENHAL_GAMES_DIR "/"; }

// argv goes over whole, so argv[0] stays the name this program was started with.
void becomeRecorder(const std::string& path, char* const argv[]) { execv(path.c_str(), argv); }
