// The real intro under Xvfb: what its sound device plays, captured through SDL's disk audio
// driver, against libmikmod's own rendering of the embedded module; and its end without a device.
#include "platform/resources.h"
#include "tests/music/intro_process.h"
#include "tests/support/module_render.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <mikmod.h>

using namespace testsupport;

namespace {

constexpr std::uint16_t introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr std::size_t rate = 44100;          // frames a second
constexpr std::size_t bytesPerSecond = rate * 4;
constexpr std::size_t comparedSeconds = 20;

std::vector<std::int16_t> samplesOf(const std::string& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    return std::size_t(std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; }) -
                       samples.begin());
}

// Holds Escape on the intro's window: without a window manager the focus follows the pointer.
void holdEscape(const std::string& display) {
    runOnDisplay(display, "xdotool mousemove 10 10 keydown Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    runOnDisplay(display, "xdotool keyup Escape");
}

TEST(IntroAudioEndToEnd, PlaysTheEmbeddedModuleSampleForSampleAsLibmikmodRendersIt) {
    XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb " << display.name;
    TempDir dir;
    const std::string capture = dir.path + "/played.raw";
    ChildProcess intro(INTRO, {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture},
                       dir.path + "/stdout", dir.path + "/stderr");

    // The disk driver plays in real time: wait for the lead-in and 20 s of music and a margin.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto captured = [&] {
        std::error_code missing;
        const auto size = std::filesystem::file_size(capture, missing);
        return missing ? 0 : size;
    };
    while (captured() < (comparedSeconds + 3) * bytesPerSecond) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the intro played too little";
        ASSERT_EQ(intro.waitForExit(0.2), -1) << "the intro ended early: " << readFile(dir.path + "/stderr");
    }
    holdEscape(display.name);
    EXPECT_EQ(intro.waitForExit(10), 0);
    EXPECT_EQ(readFile(dir.path + "/stderr"), "");

    const std::vector<std::int16_t> played = samplesOf(readFile(capture));
    platform::useResourceTable(&platform::introResources);
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    ASSERT_NE(module, nullptr);
    const std::vector<std::int16_t> expected = renderModule(platform::lockResource(module),
                                                            platform::sizeofResource(module), 44100, introMode,
                                                            (comparedSeconds + 2) * rate);
    ASSERT_FALSE(expected.empty());

    // Silence first (the device runs before the music starts), then the song from its first tick.
    const std::size_t start = firstSound(played), expectedStart = firstSound(expected);
    ASSERT_LT(expectedStart, rate * 2) << "the module starts with over a second of silence";
    ASSERT_GE(played.size(), start + comparedSeconds * rate * 2) << "music started after " << start / 2 << " frames";
    const std::size_t compared = comparedSeconds * rate * 2 - expectedStart;
    const auto mismatch = std::mismatch(expected.begin() + expectedStart, expected.begin() + expectedStart + compared,
                                        played.begin() + start);
    const std::size_t equal = std::size_t(mismatch.first - (expected.begin() + expectedStart));
    EXPECT_EQ(equal, compared) << "first difference after " << double(equal) / 2 / rate << " s";
}

struct NoDeviceCase {
    const char* name;
    std::vector<std::string> environment;
};

TEST(IntroAudioEndToEnd, WithoutASoundDeviceOnlyTheReasonReachesStderrAndTheCodeIsOne) {
    XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb " << display.name;
    const NoDeviceCase cases[] = {
        // alsa-lib prints its own errors for a card it cannot find.
        {"ALSA without its card", {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=NoSuchCard", "AUDIODEV="}},
        {"an audio driver SDL does not have", {"SDL_AUDIODRIVER=nonesuch"}},
    };
    for (const NoDeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> environment = c.environment;
        environment.push_back("DISPLAY=" + display.name);
        ChildProcess intro(INTRO, environment, dir.path + "/stdout", dir.path + "/stderr");
        EXPECT_EQ(intro.waitForExit(20), 1);
        EXPECT_EQ(readFile(dir.path + "/stderr"), "Could not initialize sound, reason: Sound device not detected\n");
        EXPECT_EQ(readFile(dir.path + "/stdout"), "");
    }
}

}  // namespace
