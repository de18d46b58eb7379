// What a private sound server's null sink plays, recorded from its monitor with parec into a
// file as raw 44,100 Hz stereo 16-bit little-endian samples.
#pragma once

#include "tests/pulse/music_alignment.h"
#include "tests/pulse/spawned_process.h"

#include <memory>
#include <string>
#include <vector>

namespace pulsetest {

class MonitorRecording {
public:
    MonitorRecording(const std::vector<std::string>& serverEnvironment, const std::string& path);

    // Whether samples arrive; waits up to seconds for the first ones.
    bool flowing(double seconds);
    // Frames recorded so far.
    std::size_t frames() const;
    // Ends parec and gives back all that it recorded.
    StereoPcm finish();
    std::string errors() const;

private:
    std::string path_;
    std::unique_ptr<SpawnedProcess> parec_;
};

}  // namespace pulsetest
