// The real intro executable as a child process on a private Xvfb display, for end-to-end tests.
#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

// Xvfb on the first free display of :first to :last while the object lives, so tests of two
// build trees can run at once; running() says whether one came up.
class PrivateXvfb {
public:
    PrivateXvfb(int first, int last);
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;
    bool running() const { return server > 0; }
    std::string name;  // ":N"

private:
    bool start(int number);
    pid_t server = -1;
};

// A temporary directory, removed with everything in it.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;
};

// Runs program with extra environment entries ("NAME=value"; "NAME=" removes NAME), its
// standard output and error going to files.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& environment,
                 const std::string& stdoutPath, const std::string& stderrPath);
    ~ChildProcess();  // kills it if it still runs
    // Its exit status, or -1 when it had not ended within seconds.
    int waitForExit(double seconds);

private:
    pid_t pid = -1;
};

// Runs a shell command with DISPLAY set; its exit status.
int runOnDisplay(const std::string& display, const std::string& command);

std::string readFile(const std::string& path);

}  // namespace testsupport
