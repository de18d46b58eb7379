/*
 * Runs parec as a child process and uses its output file as the only link to the samples: progress
 * is read from the file's size, and the contents are loaded once the child has ended. flowing
 * belongs before finish, which gives up the process that flowing asks about.
 */
#include "tests/pulse/monitor_recording.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace pulsetest {

MonitorRecording::MonitorRecording(const std::vector<std::string>& serverEnvironment, const std::string& path)
    : path_(path) {
    Launch launch;
    // A short fragment, so that the file is never far behind what the sink has played.
    launch.argv = {"parec",        "--device=intro.monitor", "--rate=44100",      "--channels=2",
                   "--format=s16le", "--raw",                "--latency-msec=10"};
    launch.environment = serverEnvironment;
    launch.stdoutPath = path;
    launch.stderrPath = path + ".log";
    parec_ = std::make_unique<SpawnedProcess>(launch);
}

bool MonitorRecording::flowing(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (frames() == 0) {
        if (!parec_->running() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::size_t MonitorRecording::frames() const {
    std::error_code missing;
    const auto bytes = std::filesystem::file_size(path_, missing);
    // A frame is two samples of 2 bytes, so 17,640 bytes are 4,410 frames. A file that cannot be
    // sized yet counts as 0, which keeps flowing polling.
    return missing ? 0 : std::size_t(bytes) / 4;
}

StereoPcm MonitorRecording::finish() {
    // parec has to end before the file is read, or its last samples could be missing.
    parec_.reset();
    std::ifstream in(path_, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole frames only: 10 bytes give 4 samples, and the 2 bytes left over are dropped.
    StereoPcm samples(bytes.size() / 4 * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::string MonitorRecording::errors() const {
    std::ifstream in(path_ + ".log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace pulsetest
