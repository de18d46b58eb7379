/*
 * Forks a program with its output sent to files, polls for its end and reads back what it wrote.
 * The pid is the state the methods share: it is positive while a child is still to be reaped, and
 * waitForExit sets it to -1 once it has the status, so the destructor then has nothing to kill.
 */
#include "tests/sound/intro_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

// Reaps the child if it has ended. Without block, waitpid gives 0 for one still running, hence
// false. A death by signal becomes 128 plus its number, so SIGKILL (9) reads as 137.
bool exited(pid_t pid, int& status, bool block) {
    int raw = 0;
    if (waitpid(pid, &raw, block ? 0 : WNOHANG) != pid) return false;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return true;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "morvenhal-audio-XXXXXX").string();
    // On failure path stays empty, and the destructor then removes nothing.
    if (mkdtemp(pattern.data())) path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& environment,
                           const std::string& stdoutPath, const std::string& stderrPath) {
    pid = fork();
    if (pid != 0) return;
    for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        const std::string key = entry.substr(0, equals), value = entry.substr(equals + 1);
        if (value.empty()) unsetenv(key.c_str());
        else setenv(key.c_str(), value.c_str(), 1);
    }
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit keeps the forked copy from running the parent's exit
    // handlers or flushing its buffered output again.
    _exit(127);
}

ChildProcess::~ChildProcess() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    exited(pid, status, true);
}

int ChildProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0) {
        int status = 0;
        if (exited(pid, status, false)) {
            pid = -1;
            return status;
        }
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace testsupport
