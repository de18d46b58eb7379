// The software rasterizer's threads for a window's largest frame.
#include "platform/window/software_rasterizer.h"

#include <gtest/gtest.h>

namespace {

struct ThreadsCase {
    long long pixels;
    int cores;
    int threads;
};

TEST(SoftwareRasterizerThreads, OnePer500000PixelsAtLeastTwoAtMostTheCores) {
    const ThreadsCase cases[] = {
        {640 * 480, 16, 2},    // the default window's own size: the floor
        {1920 * 1080, 16, 5},  // 4.15 threads' worth, rounded up
        {1920 * 1440, 16, 6},  {1000000, 16, 2},  {1000001, 16, 3},
        {3840 * 2160, 16, 16}, {3840 * 2160, 4, 4},  // no more than the cores
        {1920 * 1080, 1, 2},   // one core: still two, the floor
    };
    for (const ThreadsCase& c : cases)
        EXPECT_EQ(platform::softwareRasterizerThreads(c.pixels, c.cores), c.threads) << c.pixels << " on " << c.cores;
}

}  // namespace
