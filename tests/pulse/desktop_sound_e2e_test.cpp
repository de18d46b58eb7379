// The real intro on Xvfb playing through SDL's PulseAudio back end into a sound server of the
// test's own, as on a desktop: the sink's monitor must hold libmikmod's own rendering of the
// embedded module, soon after the window appears, and then every 100 ms of it in turn; and
// after the server crashed and came back, the music again where the intro clock has got to.
#include "platform/process/resources.h"
#include "sound/module_render.h"
#include "tests/pulse/monitor_recording.h"
#include "tests/pulse/music_alignment.h"
#include "tests/pulse/private_sound_server.h"
#include "tests/pulse/scratch_folder.h"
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
constexpr std::size_t rate = 44100;          // frames a second
constexpr std::size_t window = rate / 10;    // 100 ms
constexpr std::size_t comparedWindows = 150;  // 15 s of music
constexpr double latestStart = 1.5;          // s from the window appearing to the music
constexpr int audible = 16;                  // sample magnitude that counts as sound

int onDisplay(const std::string& display, std::vector<std::string> argv, const std::string& stdoutPath = "/dev/null") {
    Launch launch{std::move(argv), {"DISPLAY=" + display}, stdoutPath, "/dev/null"};
    return runToEnd(launch, 10);
}

// Polls for the intro's window; false when none is shown within seconds.
bool windowShown(const std::string& display, const std::string& scratch, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (onDisplay(display, {"xdotool", "search", "--onlyvisible", "--name", "^Morvenhal tIK - 2004$"}, scratch) ==
                0 &&
            !readAll(scratch).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

StereoPcm referenceRendering(std::size_t frames) {
    platform::useResourceTable(&platform::introResources);
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    if (!module) return {};
    return renderModule(platform::lockResource(module), platform::sizeofResource(module), rate, introMode,
                                     frames);
}

struct ServerCase {
    const char* name;
    ServerKind kind;
};

// Names the case in test listings, rather than its bytes.
void PrintTo(const ServerCase& c, std::ostream* out) { *out << c.name; }

// A private sound server of the case's kind and a private X display.
class DesktopSound : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        std::filesystem::create_directory(folder.path + "/server");
        server = std::make_unique<PrivateSoundServer>(GetParam().kind, folder.path + "/server");
        ASSERT_TRUE(server->ready()) << server->failure;
        std::cout << "sound server: " << server->serverName << "\n";
        ASSERT_TRUE(display.running());
    }

    ScratchFolder folder{"morvenhal-pulse"};
    std::unique_ptr<PrivateSoundServer> server;
    testsupport::XvfbDisplay display;
};

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Waits up to seconds for the file to hold text, while the intro runs; whether it came.
bool saidWithin(const std::string& path, const std::string& text, SpawnedProcess& intro, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (readAll(path).find(text) == std::string::npos) {
        if (Clock::now() > deadline || intro.waitForExit(0.05) != -1) return false;
    }
    return true;
}

// Waits until the recording holds frames, while the intro runs; whether it came within 60 s.
bool recordedUpTo(MonitorRecording& recording, std::size_t frames, SpawnedProcess& intro) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (recording.frames() < frames) {
        if (Clock::now() > deadline || intro.waitForExit(0.1) != -1) return false;
    }
    return true;
}

TEST_P(DesktopSound, TheSinkPlaysTheModuleSoonAfterTheWindowAppearsAndWithoutAGap) {

    MonitorRecording recording(server->clientEnvironment(), folder.path + "/monitor.raw");
    ASSERT_TRUE(recording.flowing(20)) << recording.errors();
    std::vector<std::string> environment = server->clientEnvironment();
    environment.insert(environment.end(), {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=pulseaudio"});
    SpawnedProcess intro({{INTRO}, environment, folder.path + "/stdout", folder.path + "/stderr"});
    ASSERT_TRUE(windowShown(display.name, folder.path + "/window", 30)) << readAll(folder.path + "/stderr");
    const std::size_t windowFrame = recording.frames();

    // The sink plays in real time: wait for the start, the compared music and a margin.
    const std::size_t needed = windowFrame + std::size_t((latestStart + 1) * rate) + comparedWindows * window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (recording.frames() < needed) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the monitor recorded too little";
        ASSERT_EQ(intro.waitForExit(0.2), -1) << "the intro ended early: " << readAll(folder.path + "/stderr");
    }
    display.holdEscape();
    EXPECT_EQ(intro.waitForExit(10), 0);
    EXPECT_EQ(readAll(folder.path + "/stderr"), "");
    const StereoPcm played = recording.finish();

    const StereoPcm expected = referenceRendering((comparedWindows + 20) * window);
    ASSERT_FALSE(expected.empty());
    const std::size_t expectedStart = firstLoudFrame(expected, audible);
    ASSERT_LT(expectedStart, rate) << "the module starts with over a second of silence";

    // The first sound placed exactly by the first 100 ms of music around it.
    const std::size_t heard = firstLoudFrame(played, audible);
    ASSERT_LT(heard, framesOf(played)) << "the monitor recorded only silence";
    const std::optional<WindowMatch> first = bestMatch(played, heard, expected, expectedStart, window, window);
    ASSERT_TRUE(first.has_value()) << "the music starts at the very edge of the recording";
    ASSERT_GT(first->correlation, 0.9) << "what plays first is not the module's start";
    const std::size_t musicStart = heard + std::size_t(first->shift);

    const double startDelay = (double(musicStart) - double(expectedStart) - double(windowFrame)) / rate;
    std::cout << "music started " << startDelay << " s after the window appeared\n";
    EXPECT_LT(startDelay, latestStart);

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
    // A resampling server may move the best match by a fraction of a frame either way.
    const std::optional<std::size_t> broken = firstBrokenWindow(windows, 0.9, 1);
    EXPECT_EQ(broken, std::nullopt) << "at " << double(*broken) / 10 << " s of music the window lies "
                                    << windows[*broken].shift << " frames off, correlation "
                                    << windows[*broken].correlation;
}

constexpr const char* lostLine = "Lost the sound output; trying to reopen it every second\n";
constexpr const char* backLine = "The sound output is back\n";
constexpr double beforeCrash = 4;  // s of music heard before the server is killed
constexpr double serverAway = 3;   // s from the kill to the new server's start
constexpr double lateAtMost = 0.5; // s; a replay from where the sound was lost lies a whole absence late
constexpr std::size_t windowsAfterReturn = 50;

TEST_P(DesktopSound, AfterTheServerCrashedAndCameBackTheMusicPlaysOnAtTheIntroClock) {
    const std::string stderrPath = folder.path + "/stderr";

    auto before = std::make_unique<MonitorRecording>(server->clientEnvironment(), folder.path + "/before.raw");
    ASSERT_TRUE(before->flowing(20)) << before->errors();
    std::vector<std::string> environment = server->clientEnvironment();
    environment.insert(environment.end(), {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=pulseaudio"});
    SpawnedProcess intro({{INTRO}, environment, folder.path + "/stdout", stderrPath});
    ASSERT_TRUE(windowShown(display.name, folder.path + "/window", 30)) << readAll(stderrPath);
    const std::size_t windowFrame = before->frames();
    ASSERT_TRUE(recordedUpTo(*before, windowFrame + std::size_t((latestStart + beforeCrash) * rate), intro))
        << readAll(stderrPath);

    // The frame the recording had reached when the server went: the clock of the first recording.
    const Clock::time_point crashed = Clock::now();
    const std::size_t crashFrame = before->frames();
    server->crash();
    const StereoPcm playedBefore = before->finish();
    ASSERT_TRUE(saidWithin(stderrPath, lostLine, intro, 10)) << readAll(stderrPath);

    std::this_thread::sleep_for(std::chrono::duration<double>(serverAway - secondsBetween(crashed, Clock::now())));
    ASSERT_TRUE(server->restart()) << server->failure;
    MonitorRecording after(server->clientEnvironment(), folder.path + "/after.raw");
    ASSERT_TRUE(after.flowing(20)) << after.errors();
    ASSERT_TRUE(saidWithin(stderrPath, backLine, intro, 15)) << readAll(stderrPath);
    // Time for the new stream and the new parec to settle; from then on both keep to the wall
    // clock.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Clock::time_point anchored = Clock::now();
    const std::size_t compareFrom = after.frames();
    ASSERT_TRUE(recordedUpTo(after, compareFrom + (windowsAfterReturn + 20) * window, intro)) << readAll(stderrPath);
    display.holdEscape();
    EXPECT_EQ(intro.waitForExit(10), 0);
    EXPECT_EQ(readAll(stderrPath), std::string(lostLine) + backLine);
    const StereoPcm playedAfter = after.finish();

    // Past where the song has got to by the end of the compared windows, however long the
    // server took to come back.
    const std::size_t reachedFrames =
        crashFrame + std::size_t((secondsBetween(crashed, anchored) + double(windowsAfterReturn) / 10 + 5) * rate);
    const StereoPcm expected = referenceRendering(reachedFrames);
    ASSERT_FALSE(expected.empty());
    const std::size_t expectedStart = firstLoudFrame(expected, audible);

    // Where the music started in the first recording, as in the test above.
    const std::size_t heard = firstLoudFrame(playedBefore, audible);
    ASSERT_LT(heard, framesOf(playedBefore)) << "the monitor recorded only silence before the crash";
    const std::optional<WindowMatch> first = bestMatch(playedBefore, heard, expected, expectedStart, window, window);
    ASSERT_TRUE(first.has_value() && first->correlation > 0.9) << "what played first is not the module's start";
    const std::size_t musicStart = heard + std::size_t(first->shift);

    // The song frame the intro clock stands at where the comparison starts: both recordings
    // keep to the wall clock, which ties the crash to that point.
    const double songAtCrash = double(crashFrame) - double(musicStart) + double(expectedStart);
    const std::size_t songAtCompare = std::size_t(songAtCrash + secondsBetween(crashed, anchored) * rate);
    std::cout << "the server was away " << secondsBetween(crashed, anchored) << " s, up to the comparison\n";
    ASSERT_LT(songAtCompare + (windowsAfterReturn + 1) * window, framesOf(expected));

    const std::optional<WindowMatch> resumed =
        bestMatch(playedAfter, compareFrom, expected, songAtCompare, window, std::size_t(2 * lateAtMost * rate));
    ASSERT_TRUE(resumed.has_value()) << "the second recording is too short";
    std::cout << "after the return the music lies " << double(resumed->shift) / rate
              << " s from the intro clock, correlation " << resumed->correlation << "\n";
    ASSERT_GT(resumed->correlation, 0.9) << "the music after the return is not the song at the intro clock";
    EXPECT_LT(std::labs(resumed->shift), long(lateAtMost * rate));

    const std::vector<WindowMatch> windows =
        followWindows(playedAfter, compareFrom + std::size_t(resumed->shift), expected, songAtCompare, window,
                      windowsAfterReturn, window / 10, audible);
    const std::optional<std::size_t> broken = firstBrokenWindow(windows, 0.9, 1);
    EXPECT_EQ(broken, std::nullopt) << "at " << double(*broken) / 10 << " s after the return the window lies "
                                    << windows[*broken].shift << " frames off, correlation "
                                    << windows[*broken].correlation;
}

const ServerCase servers[] = {
    {"PulseAudio", ServerKind::PulseAudio},
    {"PipeWire", ServerKind::PipeWire},
};

INSTANTIATE_TEST_SUITE_P(Servers, DesktopSound, ::testing::ValuesIn(servers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return info.param.name; });

}  // namespace
