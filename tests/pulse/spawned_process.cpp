/*
 * Starts a program in a process group of its own, with its output sent to files, and ends the
 * whole group when the object goes. running reaps the child and keeps its exit status; the other
 * methods go through it, so a process already reaped is not signalled again.
 */
#include "tests/pulse/spawned_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pulsetest {
namespace {

[[noreturn]] void becomeChild(const Launch& launch) {
    for (const std::string& entry : launch.environment) {
        const std::size_t equals = entry.find('=');
        const std::string key = entry.substr(0, equals), value = entry.substr(equals + 1);
        // An entry with an empty value removes the variable; the rest of the environment is
        // inherited.
        if (value.empty()) unsetenv(key.c_str());
        else setenv(key.c_str(), value.c_str(), 1);
    }
    const int out = open(launch.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // Its own process group, so that ending it also ends what it started (dbus-run-session's children).
    setpgid(0, 0);
    std::vector<char*> argv;
    for (const std::string& arg : launch.argv) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stream buffers copied from
    // the parent; 127 is the shell's status for a command not found.
    _exit(127);
}

}  // namespace

SpawnedProcess::SpawnedProcess(const Launch& launch) {
    pid_ = fork();
    if (pid_ == 0) becomeChild(launch);
    if (pid_ > 0) setpgid(pid_, pid_);  // as the child does, so a kill right away reaches the group
}

SpawnedProcess::~SpawnedProcess() {
    if (!running()) return;
    ::kill(-pid_, SIGTERM);
    // -1 means that the child outlasted the 5 s after SIGTERM. SIGKILL cannot be ignored, so the
    // blocking wait that follows can reap it.
    if (waitForExit(5) == -1) {
        ::kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void SpawnedProcess::kill(int signalNumber) {
    // The negative pid addresses the whole group.
    if (running()) ::kill(-pid_, signalNumber);
}

bool SpawnedProcess::running() {
    if (pid_ <= 0 || status_ != -1) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    // Death by a signal is told apart as the shell does it: SIGKILL, 9, gives 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return false;
}

int SpawnedProcess::waitForExit(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

int runToEnd(const Launch& launch, double seconds) {
    // After a timeout the result is -1, and the destructor ends the process on return.
    SpawnedProcess process(launch);
    return process.waitForExit(seconds);
}

}  // namespace pulsetest
