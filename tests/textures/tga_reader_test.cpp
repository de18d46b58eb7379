// Run-length packets of the TGA reader: run and raw headers at their limits, rows crossed.
#include "textures/tga_reader.h"

#include "tests/textures/fixture_images.h"
#include "tests/textures/refusal_printing.h"

#include <gtest/gtest.h>

namespace {

using fixtures::Bytes;
using Pixel = std::array<std::uint8_t, 4>;

// A run of count pixels (header 127 + count), or a raw packet of the given pixels.
Bytes runPacket(unsigned count, const Pixel& pixel) {
    // The count must be 1 to 128, giving headers 128 to 255; 129 would wrap to 0, the header of a
    // raw packet of one pixel.
    Bytes packet{static_cast<std::uint8_t>(127 + count)};
    const Bytes stored = fixtures::tgaStored({pixel}, 3);
    packet.insert(packet.end(), stored.begin(), stored.end());
    return packet;
}

Bytes rawPacket(const std::vector<Pixel>& pixels) {
    // Holds 1 to 128 pixels, for headers 0 to 127. With 129 the header would be 128 and read as a
    // run, and an empty list would wrap to 255.
    Bytes packet{static_cast<std::uint8_t>(pixels.size() - 1)};
    const Bytes stored = fixtures::tgaStored(pixels, 3);
    packet.insert(packet.end(), stored.begin(), stored.end());
    return packet;
}

// The channels differ within each pixel and between the two, so swapped channels or a misplaced
// pixel show up.
const Pixel first{200, 100, 50, 0};
const Pixel second{1, 2, 3, 0};

std::vector<Pixel> repeated(unsigned count, const Pixel& pixel) { return std::vector<Pixel>(count, pixel); }

struct PacketCase {
    const char* what;
    Bytes body;
    int width;
    int height;
    // Holds width x height pixels, row after row in stored order.
    std::vector<Pixel> expected;  // red, green, blue
};

void PrintTo(const PacketCase& c, std::ostream* out) { *out << c.what; }

std::vector<Pixel> concat(std::vector<Pixel> a, const std::vector<Pixel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TgaPacketDecoding : public ::testing::TestWithParam<PacketCase> {};

TEST_P(TgaPacketDecoding, DecodesThePixelsThePacketsHold) {
    const PacketCase& c = GetParam();
    // Type 10 is run-length true colour. The file has no image ID or colour map, so its packets
    // start right after the header.
    const Bytes file = fixtures::tgaFile(10, c.width, c.height, 24, c.body);
    TgaHeader header{};
    ASSERT_TRUE(readTgaHeader(file.data(), file.size(), header));

    const TgaPixels image = decodeTgaPixels(file.data() + tgaHeaderBytes, file.size() - tgaHeaderBytes, header);

    // Must stop the test here, since a refused image has no pixels for the loop to read.
    ASSERT_EQ(image.refusal, LoadRefusal::none);
    const auto& pixels = image.pixels;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixels[i * 3 + 0], c.expected[i][0]);
        EXPECT_EQ(pixels[i * 3 + 1], c.expected[i][1]);
        EXPECT_EQ(pixels[i * 3 + 2], c.expected[i][2]);
    }
}

// The full-length packets are followed by one pixel of the other colour, so a count that is off by
// one moves or loses it. In the row case the raw packet fills the first row of 4 and one pixel of
// the second, and the run fills the remaining 3. In the last case the image is full after 4
// pixels, so the next packet is not looked at.
INSTANTIATE_TEST_SUITE_P(
    Packets, TgaPacketDecoding,
    ::testing::Values(
        PacketCase{"Run128WritesOnce", join(runPacket(1, first), rawPacket({second})), 2, 1, {first, second}},
        PacketCase{"Run255Writes128", join(runPacket(128, first), rawPacket({second})), 129, 1,
                   concat(repeated(128, first), {second})},
        PacketCase{"Raw0CarriesOne", join(rawPacket({first}), runPacket(1, second)), 2, 1, {first, second}},
        PacketCase{"Raw127Carries128", join(rawPacket(repeated(128, first)), runPacket(1, second)), 129, 1,
                   concat(repeated(128, first), {second})},
        PacketCase{"PacketsCrossRowEnds", join(rawPacket(repeated(5, first)), runPacket(3, second)), 4, 2,
                   concat(repeated(5, first), repeated(3, second))},
        PacketCase{"DataAfterTheLastPixelIgnored", join(runPacket(4, first), runPacket(128, second)), 2, 2,
                   repeated(4, first)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TgaPackets, ReachingPastTheLastPixelAreRefused) {
    // The image has two pixels and each body describes three. Unlike data after a full image,
    // these packets begin inside it and cross its end: the last body has one pixel left when its
    // run of 2 starts.
    for (const Bytes& body : {runPacket(3, first), rawPacket({first, second, first}),
                              join(runPacket(1, first), runPacket(2, second))}) {
        const Bytes file = fixtures::tgaFile(10, 2, 1, 24, body);
        TgaHeader header{};
        ASSERT_TRUE(readTgaHeader(file.data(), file.size(), header));
        const TgaPixels image = decodeTgaPixels(file.data() + tgaHeaderBytes, file.size() - tgaHeaderBytes, header);
        EXPECT_EQ(image.refusal, LoadRefusal::packetsOverrun);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(TgaHeaderReading, NeedsAllEighteenBytes) {
    const Bytes file = fixtures::tgaFile(2, 1, 1, 24, {1, 2, 3});
    TgaHeader header{};
    // The size argument decides, not the buffer, which holds the whole file in both calls. A bare
    // header is enough; pixel bytes are not asked for.
    EXPECT_FALSE(readTgaHeader(file.data(), tgaHeaderBytes - 1, header));
    EXPECT_TRUE(readTgaHeader(file.data(), tgaHeaderBytes, header));
}

}  // namespace
