// The Windows build under Wine (inside tests/windows/with-wine) playing through Windows' own
// sound path (SDL's WASAPI output, Wine's PulseAudio driver) into a PulseAudio server of the
// test's own, on a private Xvfb with openbox: the sink's monitor must hold libmikmod's own
// rendering of the embedded module, every 100 ms of it in turn, as the Linux build's does in
// tests/pulse/desktop_sound_e2e_test.cpp, with the same tools.
// Needs WINDOWS_INTRO, the path of morvenhal.exe.
#include "platform/process/resources.h"
#include "sound/module_render.h"
#include "tests/pulse/monitor_recording.h"
#include "tests/pulse/music_alignment.h"
#include "tests/pulse/private_sound_server.h"
#include "tests/pulse/spawned_process.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <mikmod.h>

using namespace pulsetest;

namespace {

constexpr std::uint16_t introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr std::size_t rate = 44100;           // frames a second
constexpr std::size_t window = rate / 10;     // 100 ms
constexpr std::size_t comparedWindows = 150;  // 15 s of music
constexpr double latestStart = 3;             // s from the window appearing to the music
constexpr int audible = 16;                   // sample magnitude that counts as sound

using Clock = std::chrono::steady_clock;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command on the display to its end; whether it succeeded and printed something.
bool saysSomething(const std::string& display, std::vector<std::string> argv, const std::string& scratch) {
    return runToEnd({std::move(argv), {"DISPLAY=" + display}, scratch, "/dev/null"}, 10) == 0 &&
           !readAll(scratch).empty();
}

// Polls for the condition every 20 ms; false when it does not hold within seconds.
template <typename Condition>
bool within(double seconds, Condition condition) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

StereoPcm referenceRendering(std::size_t frames) {
    platform::useResourceTable(&platform::introResources);
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    if (!module) return {};
    return renderModule(platform::lockResource(module), platform::sizeofResource(module), rate, introMode, frames);
}

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "morvenhal-windows-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

TEST(WindowsSound, TheSinkPlaysTheModuleSoonAfterTheWindowAppearsAndWithoutAGap) {
    const char* intro = std::getenv("WINDOWS_INTRO");
    ASSERT_NE(intro, nullptr) << "WINDOWS_INTRO names no morvenhal.exe";
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    std::filesystem::create_directory(folder.path + "/server");
    PrivateSoundServer server(ServerKind::PulseAudio, folder.path + "/server");
    ASSERT_TRUE(server.ready()) << server.failure;
    testsupport::XvfbDisplay display;
    ASSERT_TRUE(display.running());
    SpawnedProcess windowManager({{"openbox", "--sm-disable"}, {"DISPLAY=" + display.name}});
    ASSERT_TRUE(within(10, [&] {
        return saysSomething(display.name, {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, folder.path + "/wm") &&
               readAll(folder.path + "/wm").find("window id") != std::string::npos;
    })) << "openbox did not take the screen";

    MonitorRecording recording(server.clientEnvironment(), folder.path + "/monitor.raw");
    ASSERT_TRUE(recording.flowing(20)) << recording.errors();
    std::vector<std::string> environment = server.clientEnvironment();
    environment.push_back("DISPLAY=" + display.name);
    SpawnedProcess running({{"wine", intro}, environment, folder.path + "/stdout", folder.path + "/stderr"});
    ASSERT_TRUE(within(60, [&] {
        return saysSomething(display.name, {"xdotool", "search", "--onlyvisible", "--name", "^Morvenhal tIK - 2004$"},
                             folder.path + "/window") ||
               !running.running();
    }) && running.running()) << "no window: " << readAll(folder.path + "/stderr");
    const std::size_t windowFrame = recording.frames();

    // The sink plays in real time: wait for the start, the compared music and a margin.
    const std::size_t needed = windowFrame + std::size_t((latestStart + 1) * rate) + comparedWindows * window;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (recording.frames() < needed) {
        ASSERT_LT(Clock::now(), deadline) << "the monitor recorded too little";
        ASSERT_EQ(running.waitForExit(0.2), -1) << "the intro ended early: " << readAll(folder.path + "/stderr");
    }
    runToEnd({{"xdotool", "key", "Escape"}, {"DISPLAY=" + display.name}}, 10);
    EXPECT_EQ(running.waitForExit(10), 0);
    EXPECT_EQ(readAll(folder.path + "/stderr"), "");
    const StereoPcm played = recording.finish();

    const StereoPcm expected = referenceRendering((comparedWindows + 40) * window);
    ASSERT_FALSE(expected.empty());
    const std::size_t expectedStart = firstLoudFrame(expected, audible);

    // The first sound placed exactly by the first 100 ms of music around it.
    const std::size_t heard = firstLoudFrame(played, audible);
    ASSERT_LT(heard, framesOf(played)) << "the monitor recorded only silence";
    const std::optional<WindowMatch> first = bestMatch(played, heard, expected, expectedStart, window, window);
    ASSERT_TRUE(first.has_value()) << "the music starts at the very edge of the recording";
    ASSERT_GT(first->correlation, 0.9) << "what plays first is not the module's start";
    const std::size_t musicStart = heard + std::size_t(first->shift);
    std::cout << "music started "
              << (double(musicStart) - double(expectedStart) - double(windowFrame)) / rate
              << " s after the window appeared\n";

    const std::vector<WindowMatch> windows =
        followWindows(played, musicStart, expected, expectedStart, window, comparedWindows, window / 10, audible);
    double lowest = 1;
    long earliest = 0, latest = 0;
    for (const WindowMatch& w : windows) {
        lowest = std::min(lowest, w.correlation);
        earliest = std::min(earliest, w.shift);
        latest = std::max(latest, w.shift);
    }
    std::cout << windows.size() << " windows of 100 ms: lowest correlation " << lowest << ", shifted " << earliest
              << " to " << latest << " frames\n";
    const std::optional<std::size_t> broken = firstBrokenWindow(windows, 0.9, 1);
    EXPECT_EQ(broken, std::nullopt) << "at " << double(*broken) / 10 << " s of music the window lies "
                                    << windows[*broken].shift << " frames off, correlation "
                                    << windows[*broken].correlation;
}

}  // namespace
