// A program with arguments run as a child of the test, ended when the object goes.
#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace pulsetest {

struct Launch {
    std::vector<std::string> argv;         // argv[0] is looked up on PATH
    std::vector<std::string> environment;  // "NAME=value" set, "NAME=" removed, the rest inherited
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
};

class SpawnedProcess {
public:
    explicit SpawnedProcess(const Launch& launch);
    ~SpawnedProcess();  // SIGTERM, then SIGKILL if it has not ended within 5 s
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    bool running();
    // Sends the signal to it and to all it started (its process group).
    void kill(int signalNumber);
    // Its exit status (128 + signal when a signal ended it), or -1 when it still runs after seconds.
    int waitForExit(double seconds);
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Runs a command to its end with a time limit, for the servers' own control tools;
// its exit status, or -1 when it had to be killed.
int runToEnd(const Launch& launch, double seconds);

}  // namespace pulsetest
