#include "tests/pulse/private_sound_server.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace pulsetest {
namespace {

// Only the native protocol on our own socket; the sink comes through pactl, as for PipeWire.
// Anyone who can reach the socket may play: the folder it lies in is the owner's alone.
constexpr const char* pulseAudioScript = "load-module module-native-protocol-unix auth-anonymous=1 socket=";

// PipeWire, its session manager (which links a new stream to the default sink) and its
// PulseAudio server, on one private D-Bus session bus that dbus-run-session ends with them.
constexpr const char* pipeWireScript =
    "pipewire >\"$LOGS/pipewire.log\" 2>&1 &\n"
    "while [ ! -S \"$XDG_RUNTIME_DIR/pipewire-0\" ]; do sleep 0.05; done\n"
    "wireplumber >\"$LOGS/wireplumber.log\" 2>&1 &\n"
    "exec pipewire-pulse >\"$LOGS/pipewire-pulse.log\" 2>&1\n";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

PrivateSoundServer::PrivateSoundServer(ServerKind kind, const std::string& folder)
    : folder_(folder),
      runtime_(folder + "/runtime"),
      socket_(runtime_ + "/native") {
    mkdir(runtime_.c_str(), 0700);
    Launch launch;
    // Nothing of the user's session may reach the server: no display, bus, config or state of theirs.
    launch.environment = {"HOME=" + folder_,
                          "XDG_RUNTIME_DIR=" + runtime_,
                          "PULSE_RUNTIME_PATH=" + runtime_,
                          "XDG_CONFIG_HOME=" + folder_ + "/config",
                          "XDG_STATE_HOME=" + folder_ + "/state",
                          "LOGS=" + folder_,
                          "DISPLAY=",
                          "WAYLAND_DISPLAY=",
                          "DBUS_SESSION_BUS_ADDRESS=",
                          "PULSE_SERVER=",
                          "PIPEWIRE_REMOTE=",
                          "PIPEWIRE_RUNTIME_DIR="};
    launch.stderrPath = folder_ + "/server.log";
    if (kind == ServerKind::PulseAudio) {
        writeAll(folder_ + "/server.pa", std::string(pulseAudioScript) + socket_ + "\n");
        launch.argv = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
                       "-F", folder_ + "/server.pa"};
    } else {
        writeAll(folder_ + "/start-pipewire.sh", pipeWireScript);
        launch.argv = {"dbus-run-session", "--", "sh", folder_ + "/start-pipewire.sh"};
    }
    server_ = std::make_unique<SpawnedProcess>(launch);
    if (!answers()) {
        failure = "the server did not answer on its socket:\n" + log();
        return;
    }
    addNullSink();
}

std::vector<std::string> PrivateSoundServer::clientEnvironment() const {
    return {"PULSE_SERVER=unix:" + socket_, "XDG_RUNTIME_DIR=" + runtime_, "PULSE_RUNTIME_PATH=" + runtime_};
}

// A loaded machine may take seconds to bring the servers up.
bool PrivateSoundServer::answers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!server_->running()) return false;
        std::string info;
        if (pactl({"info"}, &info)) {
            const std::size_t name = info.find("Server Name: "), version = info.find("Server Version: ");
            if (name != std::string::npos && version != std::string::npos)
                serverName = info.substr(name + 13, info.find('\n', name) - name - 13) + " " +
                             info.substr(version + 16, info.find('\n', version) - version - 16);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void PrivateSoundServer::addNullSink() {
    if (!pactl({"load-module", "module-null-sink", "sink_name=intro", "rate=44100", "channels=2", "format=s16le"}) ||
        !pactl({"set-default-sink", "intro"})) {
        failure = "the null sink could not be set up:\n" + log();
        return;
    }
    // PipeWire makes the sink's nodes after load-module has returned.
    std::string sources;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (pactl({"list", "short", "sources"}, &sources) && sources.find("intro.monitor") != std::string::npos)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    failure = "no source intro.monitor appeared; the sources:\n" + sources + log();
}

bool PrivateSoundServer::pactl(const std::vector<std::string>& arguments, std::string* output) {
    Launch launch;
    launch.argv = {"pactl"};
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    launch.environment = clientEnvironment();
    launch.stdoutPath = folder_ + "/pactl.out";
    launch.stderrPath = folder_ + "/pactl.err";
    const bool succeeded = runToEnd(launch, 10) == 0;
    if (output) *output = readAll(launch.stdoutPath);
    return succeeded;
}

std::string PrivateSoundServer::log() const {
    std::string text = readAll(folder_ + "/server.log") + readAll(folder_ + "/pactl.err");
    for (const char* part : {"/pipewire.log", "/wireplumber.log", "/pipewire-pulse.log"})
        text += readAll(folder_ + part);
    return text;
}

}  // namespace pulsetest
