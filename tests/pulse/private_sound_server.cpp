#include "tests/pulse/private_sound_server.h"

#include <sys/stat.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pulsetest {
namespace {

// PulseAudio as the shell tests start it (scripts/lib/private_sound.sh): its files in the folder
// given first, its socket in the one given second.
constexpr const char* pulseAudioStart = ". \"$0\" && run_private_pulse \"$1\" \"$2\"";

// PipeWire, its session manager (which keeps the default sink and links a new stream to it)
// and its PulseAudio server, on one private D-Bus session bus that dbus-run-session ends with
// them. The session manager ending ends them all (kill 0: the process group the test started),
// as pipewire-pulse would go on answering without it.
constexpr const char* pipeWireScript =
    "pipewire >\"$LOGS/pipewire.log\" 2>&1 &\n"
    "while [ ! -S \"$XDG_RUNTIME_DIR/pipewire-0\" ]; do sleep 0.05; done\n"
    "{ wireplumber >\"$LOGS/wireplumber.log\" 2>&1; echo \"wireplumber ended with status $?\" >&2; kill 0; } &\n"
    "exec pipewire-pulse >\"$LOGS/pipewire-pulse.log\" 2>&1\n";

// WirePlumber's Bluetooth monitor starts its logind plugin, which fails where systemd-logind's
// folders in /run/systemd are missing (a freshly installed system in a chroot or a container),
// and WirePlumber then quits at once. The server has no hardware; Bluetooth is not wanted.
constexpr const char* noBluetoothPath = "/config/wireplumber/bluetooth.lua.d/80-no-bluetooth.lua";
constexpr const char* noBluetooth = "bluez_monitor.enabled = false\n";

// A loaded machine may take seconds to bring the servers up.
constexpr auto startTime = std::chrono::seconds(30);

// pipewire-pulse's name for the default sink while no session manager has chosen one.
constexpr const char* noDefaultSink = "@DEFAULT_SINK@";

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
      socket_(runtime_ + "/native"),
      startingIn_(runtime_),
      kind_(kind) {
    mkdir(runtime_.c_str(), 0700);
    start();
}

void PrivateSoundServer::crash() {
    server_->kill(SIGKILL);
    server_->waitForExit(10);
}

bool PrivateSoundServer::restart() {
    // The start script waits for PipeWire's socket, and WirePlumber connects to its manager
    // socket: both must then be the new server's.
    for (const char* socket : {"/pipewire-0", "/pipewire-0-manager"}) std::filesystem::remove(runtime_ + socket);
    // The new server starts on a socket of its own and takes the old one's place once it is
    // ready: a client that reaches pipewire-pulse before WirePlumber has set up its default sink
    // can hold WirePlumber's linking up for seconds ("pending linkable(s) not activated").
    startingIn_ = runtime_ + "/next";
    std::filesystem::remove_all(startingIn_);
    mkdir(startingIn_.c_str(), 0700);
    failure.clear();
    start();
    std::error_code error;
    if (ready()) std::filesystem::rename(startingIn_ + "/native", socket_, error);
    if (error) failure = "the new server's socket could not take the old one's place: " + error.message();
    startingIn_ = runtime_;
    return ready();
}

void PrivateSoundServer::startPipeWire() {
    Launch launch;
    // Nothing of the user's session may reach the server: no display, bus, config or state of theirs.
    launch.environment = {"HOME=" + folder_,
                          "XDG_RUNTIME_DIR=" + runtime_,
                          "PULSE_RUNTIME_PATH=" + startingIn_,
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
    std::filesystem::create_directories(std::filesystem::path(folder_ + noBluetoothPath).parent_path());
    writeAll(folder_ + noBluetoothPath, noBluetooth);
    writeAll(folder_ + "/start-pipewire.sh", pipeWireScript);
    launch.argv = {"dbus-run-session", "--", "sh", folder_ + "/start-pipewire.sh"};
    server_ = std::make_unique<SpawnedProcess>(launch);
}

void PrivateSoundServer::start() {
    if (kind_ == ServerKind::PulseAudio) {
        Launch launch;
        launch.argv = {"bash", "-c", pulseAudioStart, PRIVATE_SOUND_SCRIPT, folder_, startingIn_};
        launch.stderrPath = folder_ + "/server.log";
        server_ = std::make_unique<SpawnedProcess>(launch);
    } else {
        startPipeWire();
    }
    if (!waitFor([this] { return answers(); })) {
        failure = unmet("the server did not answer on its socket");
        return;
    }
    // pipewire-pulse answers before WirePlumber has made the "default" metadata that
    // set-default-sink writes to, and without it nothing would link a stream to the sink;
    // WirePlumber's first choice of a default sink shows that it is there.
    if (kind_ == ServerKind::PipeWire && !waitFor([this] {
            const std::string sink = defaultSink();
            return !sink.empty() && sink != noDefaultSink;
        })) {
        failure = unmet("the session manager chose no default sink");
        return;
    }
    addNullSink();
}

std::vector<std::string> PrivateSoundServer::clientEnvironment() const {
    return {"PULSE_SERVER=unix:" + socket_, "XDG_RUNTIME_DIR=" + runtime_, "PULSE_RUNTIME_PATH=" + runtime_};
}

bool PrivateSoundServer::waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + startTime;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!server_->running()) return false;
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::string PrivateSoundServer::unmet(const std::string& what) {
    const std::string reason =
        server_->running() ? " within " + std::to_string(startTime.count()) + " s" : " before the server ended";
    return what + reason + ":\n" + log();
}

bool PrivateSoundServer::answers() {
    std::string info;
    if (!pactl({"info"}, &info)) return false;
    const std::size_t name = info.find("Server Name: "), version = info.find("Server Version: ");
    if (name != std::string::npos && version != std::string::npos)
        serverName = info.substr(name + 13, info.find('\n', name) - name - 13) + " " +
                     info.substr(version + 16, info.find('\n', version) - version - 16);
    return true;
}

std::string PrivateSoundServer::defaultSink() {
    std::string name;
    if (!pactl({"get-default-sink"}, &name)) return "";
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

void PrivateSoundServer::addNullSink() {
    if (kind_ == ServerKind::PipeWire && !pactl({"load-module", "module-null-sink", "sink_name=intro", "rate=44100", "channels=2", "format=s16le"})) {
        failure = "the null sink could not be loaded:\n" + log();
        return;
    }
    if (!pactl({"set-default-sink", "intro"})) {
        failure = "the null sink could not be made the default:\n" + log();
        return;
    }
    // PipeWire makes the sink's nodes, and WirePlumber takes up the new default, after pactl
    // has returned.
    std::string sources;
    if (!waitFor([&] {
            return defaultSink() == "intro" && pactl({"list", "short", "sources"}, &sources) &&
                   sources.find("intro.monitor") != std::string::npos;
        }))
        failure = unmet("the default sink did not become intro with its source intro.monitor") + "sources:\n" + sources;
}

bool PrivateSoundServer::pactl(const std::vector<std::string>& arguments, std::string* output) {
    Launch launch;
    launch.argv = {"pactl"};
    launch.argv.insert(launch.argv.end(), arguments.begin(), arguments.end());
    // The server as it starts, wherever its socket is then.
    launch.environment = {"PULSE_SERVER=unix:" + startingIn_ + "/native", "XDG_RUNTIME_DIR=" + runtime_,
                          "PULSE_RUNTIME_PATH=" + runtime_};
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
