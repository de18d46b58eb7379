// The real intro executable as a child process, for end-to-end tests (its display comes from
// tests/support/xvfb_display.h).
#pragma once

#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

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

std::string readFile(const std::string& path);

}  // namespace testsupport
