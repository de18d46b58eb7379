// The recorder's colours as a colour-managed player shows them: flat patches of the scene's own
// colours and the purest ones, written through the recorder's converter and writer and decoded
// by the matrix and range the file names, come back within about one 8-bit step of the render
// (what 8-bit limited-range YUV rounds to), where a BT.601 matrix would move the orange by 13;
// and the file names BT.709 for its matrix, primaries and transfer, in limited range.
#include "capture/container_formats.h"
#include "capture/frame_clock.h"
#include "capture/media_writer.h"
#include "capture/output_file.h"
#include "capture/picture_converter.h"
#include "tests/capture/decoded_file.h"
#include "tests/capture/recording_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

struct Rgb {
    int r, g, b;
};

// Five by two patches: the model's orange, the light burst's blue, a grey, black and white, and
// the primaries with yellow, which a wrong matrix or range moves furthest.
const Rgb patchColours[] = {{213, 89, 1}, {40, 70, 160}, {128, 128, 128}, {0, 0, 0},   {255, 255, 255},
                            {255, 0, 0},  {0, 255, 0},   {0, 0, 255},     {255, 255, 0}, {180, 200, 255}};
constexpr int columns = 5, rows = 2;
// Pixels of each patch's edge left out: 4:2:0 shares colour across it, and the encoders' blocks
// carry an edge some way in.
constexpr int margin = 16;
constexpr int frames = 12;

struct ColourCase {
    const char* extension;
    int width, height;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.extension << " " << c.width << "x" << c.height; }

class FlatColours : public ::testing::TestWithParam<ColourCase> {};

// B, G, R, A, rows bottom up, as the renderer reads a frame back; patch 0 at the top left.
std::vector<std::uint8_t> patchFrame(int width, int height) {
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb& colour = patchColours[(y * rows / height) * columns + x * columns / width];
            std::uint8_t* pixel = &bgra[(std::size_t(height - 1 - y) * width + x) * 4];
            pixel[0] = std::uint8_t(colour.b);
            pixel[1] = std::uint8_t(colour.g);
            pixel[2] = std::uint8_t(colour.r);
            pixel[3] = 255;
        }
    return bgra;
}

std::string record(const std::string& path, int width, int height) {
    const ContainerFormat& container = *containerForFile(path);
    OutputFile file;
    if (!file.create(path)) return file.error();
    MediaWriter writer;
    PictureConverter converter;
    std::string problem = writer.open(file, container, width, height, 60);
    if (problem.empty()) problem = converter.open(width, height, container.pixels);
    AVFrame* picture = converter.newPicture();
    const std::vector<std::uint8_t> bgra = patchFrame(width, height);
    const std::vector<std::int16_t> silence(std::size_t(sampleFramesOfFrame(0, 60, 44100) + 1) * 2);
    for (int n = 0; n < frames && problem.empty(); ++n) {
        problem = converter.convert(bgra.data(), picture);
        if (problem.empty())
            problem = writer.writeFrame(picture, silence.data(), std::size_t(sampleFramesOfFrame(n, 60, 44100)));
    }
    av_frame_free(&picture);
    if (problem.empty()) problem = writer.finish();
    if (problem.empty() && !file.commit()) problem = file.error();
    return problem;
}

TEST_P(FlatColours, DecodeByTheirTagsToTheRendersColours) {
    const ColourCase& c = GetParam();
    RecordingFolder folder;
    const std::string path = folder.file(std::string("patches") + c.extension);
    ASSERT_EQ(record(path, c.width, c.height), "");
    const DecodedFile decoded = decodeFile(path, AV_PIX_FMT_BGR0, false);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.matrix, AVCOL_SPC_BT709);
    EXPECT_EQ(decoded.primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(decoded.transfer, AVCOL_TRC_BT709);
    EXPECT_EQ(decoded.range, AVCOL_RANGE_MPEG);
    ASSERT_EQ(decoded.frames.size(), std::size_t(frames));

    const std::vector<std::uint8_t>& shown = decoded.frames.back();  // B, G, R, 0, top row first
    const int patchWidth = c.width / columns, patchHeight = c.height / rows;
    for (int patch = 0; patch < columns * rows; ++patch) {
        const Rgb& colour = patchColours[patch];
        const int wanted[3] = {colour.b, colour.g, colour.r};
        double sum[3] = {};
        int worst[3] = {};
        long pixels = 0;
        for (int y = (patch / columns) * patchHeight + margin; y < (patch / columns + 1) * patchHeight - margin; ++y)
            for (int x = (patch % columns) * patchWidth + margin; x < (patch % columns + 1) * patchWidth - margin;
                 ++x, ++pixels)
                for (int channel = 0; channel < 3; ++channel) {
                    const int off = std::abs(shown[(std::size_t(y) * c.width + x) * 4 + channel] - wanted[channel]);
                    sum[channel] += off;
                    worst[channel] = std::max(worst[channel], off);
                }
        for (int channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE("patch " + std::to_string(patch) + ", channel " + "BGR"[channel]);
            EXPECT_LT(sum[channel] / double(pixels), 1.1);
            EXPECT_LE(worst[channel], 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FlatColours,
                         ::testing::Values(ColourCase{".mp4", 640, 480}, ColourCase{".mp4", 1920, 1080},
                                           ColourCase{".webm", 640, 480},
                                           ColourCase{".webm", 1920, 1080}),
                         [](const auto& info) {
                             return std::string(info.param.extension + 1) + "_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height);
                         });

}  // namespace
