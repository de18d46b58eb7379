// Recordings made in process through recordIntro and read back with libavformat: streams,
// lengths, exact pictures and sound in .mkv, close pictures in .mp4, repeatable bytes.
#include "capture/record_intro.h"
#include "sound/module_render.h"
#include "tests/capture/decoded_file.h"
#include "tests/capture/recording_folder.h"
#include "tests/capture/reference_frames.h"

#include "platform/process/resources.h"
#include "sound/fade_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace {

constexpr std::uint16_t introMode = 0x020F;  // the intro's md_mode: 16 bits, stereo, interpolated, software

CaptureSettings settings(const std::string& file, FrameRate fps, double seconds, int width, int height) {
    CaptureSettings result;
    result.file = file;
    result.fps = fps;
    result.seconds = seconds;
    result.width = width;
    result.height = height;
    return result;
}

// libmikmod's own rendering of the embedded module from its first sample frame.
std::vector<std::int16_t> moduleSound(std::size_t frames) {
    const platform::ResourceHandle module = platform::findResource(137, "RT_RCDATA");
    return renderModule(platform::lockResource(module), platform::sizeofResource(module), 44100,
                                     introMode, frames);
}

std::size_t differingBgrBytes(const std::vector<std::uint8_t>& frame, const std::vector<std::uint8_t>& reference) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (i % 4 != 3 && frame[i] != reference[i]) ++differing;
    return differing;
}

// Every frame of a decoded .mkv is the render at its intro time, byte for byte.
void expectTheRender(const DecodedFile& decoded, int width, int height, FrameRate fps, std::size_t frames) {
    const auto reference = renderReferenceFrames(width, height, fps, (long long)frames);
    ASSERT_EQ(decoded.frames.size(), frames);
    ASSERT_EQ(reference.size(), frames);
    for (std::size_t k = 0; k < frames; ++k)
        EXPECT_EQ(differingBgrBytes(decoded.frames[k], reference[k]), 0u) << "frame " << k;
}

struct StreamCase {
    const char* name;
    const char* extension;
    const char* videoCodec;
    const char* soundCodec;
    int sampleRate;
};

void PrintTo(const StreamCase& streamCase, std::ostream* out) { *out << streamCase.name; }

class RecordedStreams : public ::testing::TestWithParam<StreamCase> {};

// 3 s at 20 fps: the frame count, the rate and the sound's length follow from the settings.
TEST_P(RecordedStreams, HoldPictureAndSoundOfTheAskedLength) {
    RecordingFolder folder;
    const std::string file = folder.file(std::string("clip") + GetParam().extension);
    ASSERT_EQ(recordIntro(settings(file, 20, 3.0, 160, 120)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_NONE, false);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.videoCodec, GetParam().videoCodec);
    EXPECT_EQ(decoded.soundCodec, GetParam().soundCodec);
    EXPECT_EQ(decoded.width, 160);
    EXPECT_EQ(decoded.height, 120);
    EXPECT_EQ(double(decoded.frameRateNum) / decoded.frameRateDen, 20.0);
    EXPECT_EQ(decoded.frameCount, 60);
    EXPECT_EQ(decoded.sampleRate, GetParam().sampleRate);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_NEAR(double(decoded.sampleFrames), 3.0 * GetParam().sampleRate, 1.0);
    // Picture and sound start together, to the container's millisecond.
    EXPECT_NEAR(decoded.firstPictureSeconds, 0.0, 0.0005);
    EXPECT_NEAR(decoded.firstSoundSeconds, 0.0, 0.0005);
    // What the file is, in the container's own tags (Matroska's names are upper case).
    const auto tag = [&](const char* key) {
        for (const auto& [name, value] : decoded.tags)
            if (strcasecmp(name.c_str(), key) == 0) return value;
        return std::string("(none)");
    };
    EXPECT_EQ(tag("title"), "Morvenhal tIK - 2004");
    EXPECT_EQ(tag("date"), "2004");
    EXPECT_EQ(tag("encoder").rfind("morvenhal ", 0), 0u) << tag("encoder");
}

// The top-level boxes of an .mp4 file, in order.
std::vector<std::string> topLevelBoxes(const std::string& bytes) {
    std::vector<std::string> boxes;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const auto byte = [&](std::size_t i) { return std::uint64_t(std::uint8_t(bytes[at + i])); };
        std::uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        boxes.push_back(bytes.substr(at + 4, 4));
        if (size == 1 && at + 16 <= bytes.size()) {  // a 64-bit size follows the type
            size = 0;
            for (std::size_t i = 8; i < 16; ++i) size = size << 8 | byte(i);
        }
        if (size < 8) break;  // 0: to the end of the file
        at += size;
    }
    return boxes;
}

// An .mp4 that plays while it downloads: its index (moov) before its media (mdat).
TEST(RecordedMp4, HasItsIndexBeforeItsMedia) {
    RecordingFolder folder;
    const std::string file = folder.file("fast.mp4");
    ASSERT_EQ(recordIntro(settings(file, 20, 2.0, 160, 120)), 0);
    const std::vector<std::string> boxes = topLevelBoxes(readWholeFile(file));
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin());
    EXPECT_EQ(decodeFile(file, AV_PIX_FMT_NONE, false).frameCount, 40);
}

INSTANTIATE_TEST_SUITE_P(Containers, RecordedStreams,
                         ::testing::Values(StreamCase{"Mp4", ".mp4", "h264", "aac", 44100},
                                           StreamCase{"Mkv", ".mkv", "ffv1", "flac", 44100},
                                           StreamCase{"Webm", ".webm", "vp9", "opus", 48000}),
                         [](const auto& info) { return std::string(info.param.name); });

// 20 s at 5 fps takes in the model's flight, the greetings and the light bursts from 15 s on.
TEST(RecordedMkv, FramesAndSoundAreTheRenderAndTheMixExactly) {
    RecordingFolder folder;
    const std::string file = folder.file("exact.mkv");
    ASSERT_EQ(recordIntro(settings(file, 5, 20.0, 128, 96)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_BGR0, true);
    ASSERT_EQ(decoded.error, "");
    expectTheRender(decoded, 128, 96, 5, 100);

    const std::vector<std::int16_t> mixed = moduleSound(20 * 44100);
    ASSERT_EQ(decoded.samples.size(), mixed.size());
    std::size_t firstDifference = 0;
    while (firstDifference < mixed.size() && decoded.samples[firstDifference] == mixed[firstDifference]) ++firstDifference;
    EXPECT_EQ(firstDifference, mixed.size()) << "the sound differs from sample " << firstDifference;
}

// Measured in the stream's own YUV 4:2:0 against the render converted to it: what the encoder
// lost. (The 4:2:0 format itself halves the colour resolution, which the scene's one-pixel
// orange lines show: against the render in RGB they fall far below 40 dB.)
TEST(RecordedMp4, FramesAreWithin40DecibelsOfTheRender) {
    RecordingFolder folder;
    const std::string file = folder.file("close.mp4");
    ASSERT_EQ(recordIntro(settings(file, 5, 20.0, 320, 240)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_YUV420P, false);
    ASSERT_EQ(decoded.error, "");
    const auto reference = renderReferenceFrames(320, 240, 5, 100);
    ASSERT_EQ(decoded.frames.size(), reference.size());
    double lowest = INFINITY;
    for (std::size_t k = 0; k < reference.size(); ++k) {
        const double frameDb = psnr(decoded.frames[k], convertFrame(reference[k], 320, 240, AV_PIX_FMT_YUV420P));
        EXPECT_GE(frameDb, 40.0) << "frame " << k;
        lowest = std::min(lowest, frameDb);
    }
    RecordProperty("lowest_psnr_db", std::to_string(lowest));
}

// A 2:1 frame shows the 4:3 scene, exactly as rendered at its own size, between black bars.
TEST(RecordedMkv, WideFrameLetterboxesTheScene) {
    RecordingFolder folder;
    const std::string file = folder.file("wide.mkv");
    ASSERT_EQ(recordIntro(settings(file, 5, 4.0, 192, 96)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_BGR0, false);
    ASSERT_EQ(decoded.frames.size(), 20u);
    const auto reference = renderReferenceFrames(128, 96, 5, 20);
    ASSERT_EQ(reference.size(), 20u);
    for (std::size_t k = 0; k < reference.size(); ++k) {
        std::size_t barBytes = 0, sceneDiffering = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 192; ++x)
                for (int c = 0; c < 3; ++c) {
                    const std::uint8_t value = decoded.frames[k][std::size_t(y * 192 + x) * 4 + c];
                    if (x < 32 || x >= 160) barBytes += value != 0;
                    else sceneDiffering += value != reference[k][std::size_t(y * 128 + x - 32) * 4 + c];
                }
        EXPECT_EQ(barBytes, 0u) << "frame " << k;
        EXPECT_EQ(sceneDiffering, 0u) << "frame " << k;
    }
}

TEST(RecordedMkv, TwoRecordingsAreByteIdentical) {
    RecordingFolder folder;
    ASSERT_EQ(recordIntro(settings(folder.file("first.mkv"), 10, 2.0, 64, 48)), 0);
    ASSERT_EQ(recordIntro(settings(folder.file("second.mkv"), 10, 2.0, 64, 48)), 0);
    const std::string first = readWholeFile(folder.file("first.mkv"));
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == readWholeFile(folder.file("second.mkv")));
}

// At every rate, those that do not divide 44,100 and the NTSC ones too, the FLAC track is the
// frames' length of libmikmod's own rendering, sample for sample: 10 s of frames hold
// floor(frames x 44,100 / fps) sample frames.
struct RateCase {
    FrameRate fps;
    long long frames;        // 10 s x fps, rounded
    long long sampleFrames;  // worked out by hand
};

void PrintTo(const RateCase& c, std::ostream* out) { *out << c.fps.num << "/" << c.fps.den; }

class FrameRateSound : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateSound, IsLibmikmodsRenderingWithTheExactSampleCount) {
    RecordingFolder folder;
    const RateCase& c = GetParam();
    const std::string file = folder.file("rate.mkv");
    ASSERT_EQ(recordIntro(settings(file, c.fps, 10.0, 64, 48)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_NONE, true);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.frameCount, c.frames);
    EXPECT_EQ(decoded.sampleFrames, c.sampleFrames);
    EXPECT_NEAR(double(decoded.sampleFrames) / 44100.0, double(c.frames) * c.fps.den / c.fps.num, 1.0 / 44100.0);
    const std::vector<std::int16_t> mixed = moduleSound(std::size_t(c.sampleFrames));
    ASSERT_EQ(decoded.samples.size(), mixed.size());
    std::size_t firstDifference = 0;
    while (firstDifference < mixed.size() && decoded.samples[firstDifference] == mixed[firstDifference]) ++firstDifference;
    EXPECT_EQ(firstDifference, mixed.size()) << "the sound differs from sample " << firstDifference;
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateSound,
                         ::testing::Values(RateCase{24, 240, 441000}, RateCase{30, 300, 441000},
                                           RateCase{50, 500, 441000}, RateCase{60, 600, 441000},
                                           RateCase{144, 1440, 441000}, RateCase{240, 2400, 441000},
                                           // 599 x 735.735: 440,705.3; 240 and 300 frames of 1,839.3
                                           // and 1,471.5: 441,441.
                                           RateCase{{60000, 1001}, 599, 440705}, RateCase{{24000, 1001}, 240, 441441},
                                           RateCase{{30000, 1001}, 300, 441441}),
                         [](const auto& info) {
                             return std::to_string(info.param.fps.num) + "_" + std::to_string(info.param.fps.den);
                         });

// At 59.94 fps the .mp4's frames lie exactly 1001/60000 s apart (its time base counts them
// exactly; Matroska's counts milliseconds), each at its frame's intro time.
TEST(RecordedMp4, NtscFramesAreExactly1001Over60000SecondsApart) {
    RecordingFolder folder;
    const std::string file = folder.file("ntsc.mp4");
    ASSERT_EQ(recordIntro(settings(file, {60000, 1001}, 2.0, 160, 120)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_NONE, false);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.frameRateNum, 60000);
    EXPECT_EQ(decoded.frameRateDen, 1001);
    ASSERT_EQ(decoded.pictureStamps.size(), 120u);  // 119.88
    for (std::size_t n = 0; n < decoded.pictureStamps.size(); ++n) {
        // (stamp - first) x base == n x 1001 / 60000, in integers.
        const std::int64_t elapsed = (decoded.pictureStamps[n] - decoded.pictureStamps[0]) * decoded.timeBaseNum;
        EXPECT_EQ(elapsed * 60000, std::int64_t(n) * 1001 * decoded.timeBaseDen) << "frame " << n;
    }
}

// At 60000/1001 fps frame n is drawn at intro time n x 1001 / 60 ms, rounded down.
TEST(RecordedMkv, NtscFramesAreTheRenderAtTheirIntroTimes) {
    RecordingFolder folder;
    const std::string file = folder.file("ntsc.mkv");
    ASSERT_EQ(recordIntro(settings(file, {60000, 1001}, 2.0, 64, 48)), 0);
    expectTheRender(decodeFile(file, AV_PIX_FMT_BGR0, false), 64, 48, {60000, 1001}, 120);
}

// A player seeks to a keyframe: an HD .mp4 has one at least every half second (30 frames at
// 60 fps), and the 2 B-frames between references that video sites ask for.
TEST(RecordedMp4, HasAKeyframeEveryHalfSecondAndTwoBFrames) {
    RecordingFolder folder;
    const std::string file = folder.file("hd.mp4");
    ASSERT_EQ(recordIntro(settings(file, 60, 3.0, 1920, 1080)), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_NONE, false);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.keyFrames.size(), 180u);
    std::size_t lastKey = 0, keys = 0;
    for (std::size_t n = 0; n < decoded.keyFrames.size(); ++n) {
        if (!decoded.keyFrames[n]) continue;
        EXPECT_LE(n - lastKey, 30u) << "keyframe " << n << " after " << lastKey;
        lastKey = n;
        ++keys;
    }
    EXPECT_TRUE(decoded.keyFrames[0]);
    EXPECT_LE(decoded.keyFrames.size() - lastKey, 30u) << "the last keyframe";
    EXPECT_GE(keys, 6u);
    EXPECT_NE(decoded.pictureTypes.find("BB"), std::string::npos) << decoded.pictureTypes;
    EXPECT_EQ(decoded.pictureTypes.find("BBB"), std::string::npos) << decoded.pictureTypes;
}

}  // namespace

namespace {

// Our song is 14 positions of 64 rows at 120 ms, 107.52 s, and its last row jumps back to the
// start; without a length the recording ends with the last frame wholly before that, at 10 fps
// frame 1,074 (107.4 to 107.5 s). Over its last second it fades out as --once does: each
// frame darkened to the level of its time, the sound falling sample by sample to silence.
TEST(RecordedSong, WithoutALengthEndsWhereTheSongWrapsToItsStartFadingOut) {
    RecordingFolder folder;
    const std::string file = folder.file("song.mkv");
    CaptureSettings song = settings(file, 10, 0, 64, 48);
    song.seconds.reset();
    ASSERT_EQ(recordIntro(song), 0);
    const DecodedFile decoded = decodeFile(file, AV_PIX_FMT_BGR0, true);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.frameCount, 1075);
    ASSERT_EQ(decoded.sampleFrames, 1075LL * 4410);

    const auto reference = renderReferenceFrames(64, 48, 10, 1075);
    ASSERT_EQ(reference.size(), 1075u);
    for (std::size_t k = 1060; k < 1075; ++k) {  // the fade starts at 106.52 s, frame 1,066
        const double level = introSound::fadeOutLevel(std::uint32_t(k * 100));
        std::size_t off = 0;
        for (std::size_t i = 0; i < reference[k].size(); ++i)
            if (i % 4 != 3 && std::abs(decoded.frames[k][i] - reference[k][i] * level) > 1.0) ++off;
        EXPECT_EQ(off, 0u) << "frame " << k << " at level " << level;
    }

    const std::vector<std::int16_t> mixed = moduleSound(1075 * 4410);
    const std::size_t fadeStart = 4741632 - 44100;  // sample frames: 107.52 s less one second
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        const std::size_t frame = i / 2;
        const double level = frame < fadeStart ? 1.0 : double(4741632 - frame) / 44100.0;
        ASSERT_EQ(decoded.samples[i], std::lround(mixed[i] * level)) << "sample frame " << frame;
    }
}

// A recording from 30 s is the same stretch of one from 0, frame for frame and sample for sample.
TEST(RecordedMkv, FromAStartTimeEqualsTheSameStretchOfARecordingFromZero) {
    RecordingFolder folder;
    ASSERT_EQ(recordIntro(settings(folder.file("whole.mkv"), 30, 31.0, 64, 48)), 0);
    CaptureSettings later = settings(folder.file("later.mkv"), 30, 1.0, 64, 48);
    later.start = 30.0;
    ASSERT_EQ(recordIntro(later), 0);
    const DecodedFile whole = decodeFile(folder.file("whole.mkv"), AV_PIX_FMT_BGR0, true);
    const DecodedFile part = decodeFile(folder.file("later.mkv"), AV_PIX_FMT_BGR0, true);
    ASSERT_EQ(whole.error, "");
    ASSERT_EQ(part.error, "");
    ASSERT_EQ(whole.frames.size(), 930u);
    ASSERT_EQ(part.frames.size(), 30u);
    for (std::size_t k = 0; k < 30; ++k) EXPECT_TRUE(part.frames[k] == whole.frames[900 + k]) << "frame " << k;
    ASSERT_EQ(part.samples.size(), 44100u * 2);
    EXPECT_TRUE(std::equal(part.samples.begin(), part.samples.end(), whole.samples.end() - 44100 * 2));
    // And it is not the start of the song: the stretch from 0 looks and sounds otherwise.
    EXPECT_FALSE(part.frames[0] == whole.frames[0]);
}

}  // namespace
