// Ctrl-C and SIGTERM during a recording: noted, so the recording stops between two frames and
// removes its temporary file, instead of the process dying with the file half written.
#pragma once

#include <string>

// Installs the handlers for SIGINT and SIGTERM while it exists and puts the previous ones back.
class StopRequest {
public:
    StopRequest();
    ~StopRequest();
    StopRequest(const StopRequest&) = delete;
    StopRequest& operator=(const StopRequest&) = delete;

    // The signal that asked to stop, or 0.
    static int signal();
    // The file a second signal removes before it ends the process (paths up to 4095 bytes).
    void removeOnImmediateExit(const std::string& path);
};
