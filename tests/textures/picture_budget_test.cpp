// The budget holding under a real memory limit: headers that claim far more than their data
// holds are refused before anything of that size is allocated, and a bitmap that cannot be
// had is told as such.
#include "tests/textures/fixture_images.h"
#include "tests/textures/refusal_printing.h"
#include "textures/picture_bitmap.h"
#include "textures/picture_plan.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

// The loads handle a failed allocation themselves; under AddressSanitizer an allocation that
// cannot be had must return null as well, as it does without it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

constexpr std::uint64_t MiB = 1 << 20;

Bytes patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + at);
    return bytes;
}

const Bytes bmp3x2 = fixtures::bmpPicture(3, 2, [](int, int) { return Rgb{1, 2, 3}; });

// Private writable memory of this process now, from the kernel's own count.
rlim_t dataSegmentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmData:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Allows this process `more` bytes of new memory and no more: an allocation the size a
// lying header claims would fail, or end the process under a sanitizer.
void limitNewMemory(rlim_t more) {
    const rlim_t limit = dataSegmentBytes() + more;
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_DATA, &bound) != 0) std::_Exit(3);
}

struct LyingCase {
    const char* what;
    Bytes bytes;
    int maxTextureSize;
    LoadRefusal reason;
};

void PrintTo(const LyingCase& c, std::ostream* out) { *out << c.what; }

class LyingHeader : public ::testing::TestWithParam<LyingCase> {};

// Each header claims far more than its few bytes hold. In a child process limited to the
// budget and a margin, the load ends with its reason, never by running out of memory.
TEST_P(LyingHeader, IsRefusedOrEndsWithinTheBudgetUnderAMemoryLimit) {
    const LyingCase& c = GetParam();
    EXPECT_EXIT(
        {
            limitNewMemory(decodeBudgetBytes + 64 * MiB);
            const PictureBitmap bitmap = drawPictureBitmap(c.bytes.data(), c.bytes.size(), {c.maxTextureSize, true});
            std::_Exit(bitmap.refusal == c.reason ? 0 : 10 + int(bitmap.refusal));
        },
        ::testing::ExitedWithCode(0), "");
}

const Bytes smallJpeg = fixtures::jpegPicture(16, 16, Rgb{1, 2, 3});
std::size_t jpegFrame(const Bytes& bytes) {
    for (std::size_t at = 2; at + 1 < bytes.size(); ++at)
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) return at;
    return 0;
}
const Bytes smallGif = fixtures::gifPicture(4, 4, Rgb{1, 2, 3});
const Bytes smallPng = fixtures::pngPicture(4, 4, [](int, int) { return fixtures::Rgba{1, 2, 3, 255}; });

INSTANTIATE_TEST_SUITE_P(
    Headers, LyingHeader,
    ::testing::Values(
        LyingCase{"Jpeg65500Square", patched(smallJpeg, jpegFrame(smallJpeg) + 5, {0xFF, 0xDC, 0xFF, 0xDC}), 16384,
                  LoadRefusal::overBudget},
        LyingCase{"GifScreen65535Square", patched(smallGif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), 16384,
                  LoadRefusal::overBudget},
        LyingCase{"Png40000Square", patched(smallPng, 16, {0, 0, 0x9C, 0x40, 0, 0, 0x9C, 0x40}), 16384,
                  LoadRefusal::overBudget},
        LyingCase{"Bmp30000Square", patched(bmp3x2, 18, {0x30, 0x75, 0, 0, 0x30, 0x75, 0, 0}), 16384,
                  LoadRefusal::overBudget},
        // Within the budget, a lie costs what the budget allows and the decoder then finds
        // the data short: a GIF screen of 3000 x 3000 is filled with its background around
        // the one small image it holds; a PNG's pixels are missing.
        LyingCase{"GifScreen3000SquareWithinTheBudget", patched(smallGif, 6, {0xB8, 0x0B, 0xB8, 0x0B}), 16384,
                  LoadRefusal::none},
        LyingCase{"Png3000SquareWithinTheBudget", patched(smallPng, 16, {0, 0, 0x0B, 0xB8, 0, 0, 0x0B, 0xB8}), 16384,
                  LoadRefusal::corruptData}),
    [](const auto& info) { return std::string(info.param.what); });

// A picture well within the budget, with too little memory left for its bitmap: the load
// says so instead of failing some other way (the sanitizer builds return null as well).
TEST(PictureMemory, ABitmapThatCannotBeHadIsOutOfMemory) {
    const Bytes gif = patched(smallGif, 6, {0x00, 0x10, 0x00, 0x10});  // a 4096 x 4096 screen
    EXPECT_EXIT(
        {
            limitNewMemory(16 * MiB);
            const PictureBitmap bitmap = drawPictureBitmap(gif.data(), gif.size(), {16384, true});
            std::_Exit(bitmap.refusal == LoadRefusal::outOfMemory ? 0 : 10 + int(bitmap.refusal));
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
