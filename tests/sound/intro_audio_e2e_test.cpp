// The real intro under Xvfb: what its sound device plays, captured through SDL's disk audio
// driver, against libmikmod's own rendering of the embedded module (every frame played is the
// mixer's, in order, or silence, or a skip forward to keep to the clock); and its end without a
// device.
#include "platform/process/resources.h"
#include "sound/module_render.h"
#include "tests/sound/intro_process.h"
#include "tests/sound/played_sound.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <mikmod.h>

using namespace testsupport;

namespace {

constexpr std::uint16_t introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr std::size_t rate = 44100;          // frames a second
constexpr std::size_t comparedSeconds = 20;

std::vector<std::int16_t> samplesOf(const std::string& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(IntroAudioEndToEnd, PlaysTheEmbeddedModuleSampleForSampleAsLibmikmodRendersIt) {
    XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb " << display.name;
    TempDir dir;
    const std::string capture = dir.path + "/played.raw";
    ChildProcess intro(INTRO, {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture},
                       dir.path + "/stdout", dir.path + "/stderr");
    platform::useResourceTable(&platform::introResources);
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    ASSERT_NE(module, nullptr);
    const std::vector<std::int16_t> expected = renderModule(platform::lockResource(module),
                                                            platform::sizeofResource(module), 44100, introMode,
                                                            comparedSeconds * rate);
    ASSERT_EQ(expected.size(), comparedSeconds * rate * 2);

    // The disk driver plays in real time, and a slow machine (an instrumented build on two busy
    // cores) may leave it without fresh sound for a while, or let it fall behind the clock: it
    // then plays silence, and the music skips what it missed. So the capture is read until the
    // 20 s of music are all in it, in order; silence in between and skips forward are counted,
    // any other difference ends the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(70);
    PlayedSound heard;
    for (;;) {
        std::string bytes = readFile(capture);
        bytes.resize(bytes.size() / 4 * 4);  // whole frames only; the driver may be mid-write
        heard = comparePlayed(expected, samplesOf(bytes));
        if (heard.departed || heard.matched == expected.size() / 2) break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the intro played " << double(heard.matched) / rate << " s of the music in time";
        ASSERT_EQ(intro.waitForExit(0.5), -1) << "the intro ended early: " << readFile(dir.path + "/stderr");
    }
    display.holdEscape();
    EXPECT_EQ(intro.waitForExit(10), 0);
    EXPECT_EQ(readFile(dir.path + "/stderr"), "");

    EXPECT_FALSE(heard.departed) << "after " << double(heard.matched) / rate << " s of the music, played frame "
                                 << heard.departure << " is neither the next one nor silence";
    // Silence the device had to play for want of fresh sound, and the music skipped to keep to the
    // intro clock after it, for the record.
    RecordProperty("inserted_silence_frames", int(heard.insertedSilence));
    RecordProperty("silence_spells", int(heard.silenceSpells));
    RecordProperty("skipped_frames", int(heard.skippedFrames));
    std::printf("inserted silence: %zu frames (%.1f ms) in %zu spells; skipped %zu frames in %zu skips\n",
                heard.insertedSilence, 1000.0 * double(heard.insertedSilence) / rate, heard.silenceSpells,
                heard.skippedFrames, heard.skips);
}

struct NoDeviceCase {
    const char* name;
    std::vector<std::string> environment;
    const char* reason;  // the second line: the SDL audio drivers tried and why each failed
};

TEST(IntroAudioEndToEnd, WithoutASoundDeviceTheReasonAndSdlsWordsReachStderrAndTheCodeIsOne) {
    XvfbDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb " << display.name;
    const NoDeviceCase cases[] = {
        // alsa-lib prints its own errors for a card it cannot find.
        {"ALSA without its card",
         {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=NoSuchCard", "AUDIODEV="},
         "Sound output through SDL's alsa driver failed: ALSA: Couldn't open audio device: No such device"},
        {"an audio driver SDL does not have",
         {"SDL_AUDIODRIVER=nonesuch"},
         "Sound output through SDL's nonesuch driver failed: Audio target 'nonesuch' not available"},
        {"a sound server that is not there",
         {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:/nonexistent/native"},
         "Sound output through SDL's pulseaudio driver failed: Could not setup connection to PulseAudio"},
        // SDL's own choice goes on to ALSA, as it would by itself: both are named.
        {"no sound server, and ALSA without its card, for SDL's own choice",
         {"SDL_AUDIODRIVER=", "PULSE_SERVER=unix:/nonexistent/native", "ALSA_CARD=NoSuchCard", "AUDIODEV="},
         "Sound output failed through SDL's audio drivers: pulseaudio: Could not setup connection to PulseAudio; "
         "alsa: ALSA: Couldn't open audio device: No such device"},
    };
    for (const NoDeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> environment = c.environment;
        environment.push_back("DISPLAY=" + display.name);
        ChildProcess intro(INTRO, environment, dir.path + "/stdout", dir.path + "/stderr");
        EXPECT_EQ(intro.waitForExit(20), 1);
        EXPECT_EQ(readFile(dir.path + "/stderr"),
                  std::string("Could not initialize sound, reason: Sound device not detected\n") + c.reason + "\n" +
                      "morvenhal: --mute plays the intro without sound\n");
        EXPECT_EQ(readFile(dir.path + "/stdout"), "");
    }
}

}  // namespace
