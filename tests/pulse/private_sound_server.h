// A sound server of the test's own that speaks the PulseAudio protocol: PulseAudio itself or
// PipeWire's pipewire-pulse. It lives in a private runtime folder, has no hardware, and plays
// into a null sink "intro" (44,100 Hz stereo) that is the default sink; its monitor source,
// "intro.monitor", gives back what was played.
#pragma once

#include "tests/pulse/spawned_process.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pulsetest {

enum class ServerKind { PulseAudio, PipeWire };

class PrivateSoundServer {
public:
    // folder must exist and be empty; it holds the runtime folder, the socket and the logs.
    PrivateSoundServer(ServerKind kind, const std::string& folder);

    bool ready() const { return failure.empty(); }
    std::string failure;  // why it is not ready, with the server's log

    // Kills the server and all it started at once, as a crash would; its sockets stay behind.
    void crash();
    // A new server on the same socket, with the same sink, reachable there once ready; whether
    // it is ready.
    bool restart();

    // What a client needs to reach this server and no other.
    std::vector<std::string> clientEnvironment() const;
    // The server's own name and version, as `pactl info` reports them.
    std::string serverName;

private:
    void start();
    void startPipeWire();  // PulseAudio starts as the shell tests start it
    // Polls the condition until it holds (true), or the server ends or has had its time (false).
    bool waitFor(const std::function<bool()>& condition);
    // The failure of a wait for what, with the reason and the servers' logs.
    std::string unmet(const std::string& what);
    bool answers();
    std::string defaultSink();  // as pactl names it
    void addNullSink();  // PulseAudio has it from its start script; made the default for both
    // Runs pactl against this server; whether it succeeded, and its standard output.
    bool pactl(const std::vector<std::string>& arguments, std::string* output = nullptr);
    std::string log() const;

    std::string folder_;
    std::string runtime_;
    std::string socket_;      // the PulseAudio-protocol socket, inside runtime_
    std::string startingIn_;  // the folder of the socket a starting server listens on
    ServerKind kind_;
    std::unique_ptr<SpawnedProcess> server_;
};

}  // namespace pulsetest
