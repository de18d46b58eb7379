// The committed light burst: colours, core and rays, and texels fit for nearest sampling
// (the intro shows each texel over about 3.4 screen pixels).
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/assets/asset_files.h"
#include "tests/assets/decoded_picture.h"

namespace {

using assettest::committedAsset;
using assettest::Decoded;
using assettest::Rgb;

constexpr double pi = 3.14159265358979323846;

class BurstPicture : public testing::Test {
protected:
    BurstPicture() : burst_(committedAsset("burst.jpg")) {}
    void SetUp() override { ASSERT_TRUE(burst_.valid()); }
    double luminance(int x, int y) const { return burst_.at(x, y).luminance(); }
    Decoded burst_;
};

TEST_F(BurstPicture, WhiteBlueCentreDarkBlueEdges) {
    const Rgb centre = burst_.at(128, 128);
    EXPECT_GE(centre.r, 200);
    EXPECT_GE(centre.b, centre.r);
    for (int i = 0; i < 256; ++i)
        for (const Rgb edge : {burst_.at(i, 0), burst_.at(i, 255), burst_.at(0, i), burst_.at(255, i)}) {
            EXPECT_GE(edge.b, 10) << "edge clipped to black";
            EXPECT_LE(edge.brightest(), 140) << "edge too bright";
            EXPECT_GE(edge.b, edge.r);
            EXPECT_GE(edge.b, edge.g);
        }
}

// Shown at 0.3 twice over, only a near-white core comes out bright on screen.
TEST_F(BurstPicture, CoreIsNearWhiteOutToAQuarterOfTheRadius) {
    double weakest = 255;
    for (int y = 96; y <= 160; ++y)
        for (int x = 96; x <= 160; ++x)
            if (std::hypot(x - 128, y - 128) <= 32) weakest = std::min(weakest, luminance(x, y));
    EXPECT_GE(weakest, 190) << "darkest texel within 32 texels of the centre";
}

// A shape one or two texels wide differs sharply from the mean of its 3 x 3
// neighbourhood; soft shapes several texels wide, and JPEG's noise, do not.
TEST_F(BurstPicture, NoFeatureIsThinnerThanThreeTexels) {
    double sharpest = 0;
    int atX = 0, atY = 0;
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 255; ++x) {
            double mean = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) mean += luminance(x + dx, y + dy) / 9;
            const double step = std::fabs(luminance(x, y) - mean);
            if (step > sharpest) sharpest = step, atX = x, atY = y;
        }
    EXPECT_LE(sharpest, 16.0) << "at " << atX << "," << atY;
}

// Around a circle of 70 texels: rays are the brightness peaks that stand out of their
// surroundings within 8 degrees either side.
TEST_F(BurstPicture, HasAFewBroadRaysOfDifferentStrength) {
    constexpr int steps = 720;
    std::vector<double> ring(steps);
    for (int i = 0; i < steps; ++i) {
        const double a = 2.0 * pi * i / steps;
        ring[i] = luminance(128 + static_cast<int>(std::lround(70 * std::cos(a))),
                            128 + static_cast<int>(std::lround(70 * std::sin(a))));
    }
    constexpr int window = 16;  // steps, 8 degrees
    int peaks = 0;
    double weakest = 255, strongest = 0;
    for (int i = 0; i < steps; ++i) {
        bool highest = true;
        double lowest = ring[i];
        for (int d = -window; d <= window; ++d) {
            const double other = ring[(i + d + steps) % steps];
            highest &= d <= 0 ? ring[i] >= other : ring[i] > other;
            lowest = std::min(lowest, other);
        }
        if (highest && ring[i] > lowest + 12) {
            ++peaks;
            weakest = std::min(weakest, ring[i]);
            strongest = std::max(strongest, ring[i]);
        }
    }
    EXPECT_GE(peaks, 10);
    EXPECT_LE(peaks, 30) << "too many rays to stay apart at this size";
    EXPECT_GT(strongest - weakest, 25) << "rays all alike";
}

}  // namespace
