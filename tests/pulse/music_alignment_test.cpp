// The checker of the desktop sound test on recordings made up here: it must place music that
// plays through unbroken, and it must catch a gap, a repeat and swapped channels.
#include "tests/pulse/music_alignment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

using namespace pulsetest;

namespace {

constexpr std::size_t window = 4410;  // 100 ms at 44,100 Hz
constexpr std::size_t windows = 40;
constexpr std::size_t lead = 7000;    // silence before the music, frames

// Noise with a slow swell, different on the two channels: no window looks like another.
StereoPcm referenceMusic() {
    StereoPcm pcm;
    std::uint32_t state = 12345;
    // Four windows more than are checked, so that the search around the last one, window 39, still
    // has music after it.
    for (std::size_t frame = 0; frame < (windows + 4) * window; ++frame)
        for (int channel = 0; channel < 2; ++channel) {
            // Unsigned arithmetic wraps round, and the seed is fixed, so each call gives the same
            // music.
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 20) - 2048;
            // The noise runs from -2048 to 2047 and the swell factor from 4 to 13, so the largest
            // magnitude is 2048 * 13 = 26,624, which fits 16 bits. The right channel gets half of
            // that.
            pcm.push_back(std::int16_t(noise * (4 + int(frame % 20000) / 2000) / (channel + 1)));
        }
    return pcm;
}

StereoPcm silence(std::size_t frames) { return StereoPcm(frames * 2, 0); }

StereoPcm framesOfMusic(const StereoPcm& music, std::size_t from, std::size_t to) {
    return StereoPcm(music.begin() + long(from * 2), music.begin() + long(to * 2));
}

StereoPcm joined(std::initializer_list<StereoPcm> parts) {
    StereoPcm all;
    for (const StereoPcm& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct RecordingCase {
    const char* name;
    std::function<StereoPcm(const StereoPcm&)> record;
    std::optional<std::size_t> firstBroken;  // the window the checker must stop at
};

// Each case starts with the lead of silence and then alters the music in one way. In the last one
// the music ends at frame 134,300: window 29 needs it up to 132,741, slack included, and is still
// found, while window 30 runs past the end and gets correlation 0.
const RecordingCase recordingCases[] = {
    {"played through, at half volume",
     [](const StereoPcm& music) {
         StereoPcm quieter = music;
         for (std::int16_t& s : quieter) s = std::int16_t(s / 2);
         return joined({silence(lead), quieter});
     },
     std::nullopt},
    {"a gap of 512 frames in window 12",
     [](const StereoPcm& music) {
         // The first 1,000 frames of window 12 are in place and the rest come 512 frames late,
         // more than the slack of 441 used below, so no shift tried fits the whole window.
         const std::size_t cut = 12 * window + 1000;
         return joined({silence(lead), framesOfMusic(music, 0, cut), silence(512),
                        framesOfMusic(music, cut, framesOf(music))});
     },
     12},
    {"window 20 played twice",
     [](const StereoPcm& music) {
         // The second copy of window 20 stands where window 21 is expected. Window 20 itself is in
         // place, so 21 is the first to break.
         const std::size_t cut = 21 * window;
         return joined({silence(lead), framesOfMusic(music, 0, cut), framesOfMusic(music, cut - window, framesOf(music))});
     },
     21},
    {"left and right swapped",
     [](const StereoPcm& music) {
         // Correlation pairs left with left and right with right, so swapped channels compare
         // unrelated noise from window 0 on.
         StereoPcm swapped = music;
         for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
         return joined({silence(lead), swapped});
     },
     0},
    {"the music cut off inside window 30",
     [](const StereoPcm& music) { return joined({silence(lead), framesOfMusic(music, 0, 30 * window + 2000)}); },
     30},
};

TEST(MusicAlignment, FindsTheMusicAndTheFirstWindowThatDoesNotFollowOn) {
    const StereoPcm music = referenceMusic();
    for (const RecordingCase& c : recordingCases) {
        SCOPED_TRACE(c.name);
        const StereoPcm recording = c.record(music);
        const std::size_t heard = firstLoudFrame(recording, 16);
        EXPECT_EQ(heard, lead);
        // The guess is put 300 frames off on purpose, so the search has to find a shift of -300.
        // The slack of one window fits because 7,300 - 4,410 is still inside the recording.
        const std::optional<WindowMatch> start = bestMatch(recording, heard + 300, music, 0, window, window);
        ASSERT_TRUE(start.has_value());
        const std::size_t musicStart = heard + 300 + std::size_t(start->shift);
        // Where the first window itself is broken there is nothing right to place.
        if (c.firstBroken != 0u) {
            // An empty firstBroken also differs from 0, so the unbroken recording is checked here
            // too.
            EXPECT_EQ(musicStart, lead) << "placed the music wrongly";
        }
        const std::vector<WindowMatch> matches =
            followWindows(recording, musicStart, music, 0, window, windows, 441, 16);
        EXPECT_EQ(firstBrokenWindow(matches, 0.9, 1), c.firstBroken);
    }
}

TEST(MusicAlignment, QuietWindowsMatchOnlyQuietRecording) {
    // Five windows, of which window 2 is silent. The slack of 0 below lets the first and last
    // windows be compared without room around them.
    const StereoPcm music = joined({framesOfMusic(referenceMusic(), 0, 2 * window), silence(window),
                                    framesOfMusic(referenceMusic(), 2 * window, 4 * window)});
    StereoPcm noisy = music;
    // One left sample in the silent window, far above the threshold of 16, is enough to give that
    // window correlation 0.
    noisy[(2 * window + 100) * 2] = 3000;
    EXPECT_EQ(firstBrokenWindow(followWindows(music, 0, music, 0, window, 5, 0, 16), 0.9, 0), std::nullopt);
    EXPECT_EQ(firstBrokenWindow(followWindows(noisy, 0, music, 0, window, 5, 0, 16), 0.9, 0), 2u);
}

}  // namespace
