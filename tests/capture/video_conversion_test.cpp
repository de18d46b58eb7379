// The recorder's colour conversion, in slices on all cores: the bytes one conversion on one
// thread gives, at the sizes where the threads split the frame most.
#include "capture/container_formats.h"
#include "capture/video_encoder.h"
#include "tests/capture/decoded_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

struct Size {
    int width, height;
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }

class ThreadedConversion : public ::testing::TestWithParam<Size> {};

// The same picture goes bottom row first through the encoder and top row first through
// convertFrame, and the two results are compared row by row in each plane.
TEST_P(ThreadedConversion, EqualsTheConversionOnOneThread) {
    const int width = GetParam().width, height = GetParam().height;
    // Every byte differs from its neighbours, so a misplaced row or slice shows.
    std::vector<std::uint8_t> topDown(std::size_t(width) * height * 4);
    // The product is formed before the shift, so each byte is bits 13 to 20 of it, the same in
    // every run.
    for (std::size_t i = 0; i < topDown.size(); ++i) topDown[i] = std::uint8_t(i * 2654435761u >> 13);
    std::vector<std::uint8_t> bottomUp(topDown.size());
    const std::size_t rowBytes = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&bottomUp[rowBytes * std::size_t(height - 1 - y)], &topDown[rowBytes * std::size_t(y)], rowBytes);

    // The muxer is chosen by name and no output file is opened.
    AVFormatContext* format = nullptr;
    ASSERT_GE(avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr), 0);
    {
        // The inner block ends the encoder's life before the format context it was opened with is
        // freed.
        VideoEncoder encoder;
        ASSERT_EQ(encoder.open(format, *containerForFile("a.mp4"), width, height, 60), "");
        AVFrame* frame = encoder.newFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(encoder.convert(bottomUp.data(), frame), "");
        const std::vector<std::uint8_t> expected = convertFrame(topDown, width, height, AV_PIX_FMT_YUV420P);
        std::size_t at = 0, differing = 0;
        for (int plane = 0; plane < 3; ++plane) {
            // In 4:2:0 the two colour planes have half the width and height: 66x50 gives 3300 + 2
            // x 33 x 25 = 4950 bytes.
            const int planeWidth = plane == 0 ? width : width / 2, planeHeight = plane == 0 ? height : height / 2;
            // The frame's rows may be padded to linesize while the expected planes are packed, so
            // only planeWidth bytes of a row are compared and at moves on by just that much.
            for (int y = 0; y < planeHeight; ++y, at += std::size_t(planeWidth))
                differing += std::memcmp(frame->data[plane] + std::size_t(y) * frame->linesize[plane], &expected[at],
                                         std::size_t(planeWidth)) != 0;
        }
        // Shows that the loops covered the whole reference, neither stopping short nor running
        // past it.
        EXPECT_EQ(at, expected.size());
        EXPECT_EQ(differing, 0u) << "rows differ";
        av_frame_free(&frame);
    }
    avformat_free_context(format);
}

// The smallest size has colour planes of 33x25, odd both ways, so its rows do not divide evenly
// into slices.
INSTANTIATE_TEST_SUITE_P(Sizes, ThreadedConversion,
                         ::testing::Values(Size{640, 480}, Size{1920, 1080}, Size{3840, 2160}, Size{66, 50}));

}  // namespace
