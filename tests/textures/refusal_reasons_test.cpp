// Every refusal reason, each with a load that gives it, as one table; outOfMemory needs a
// memory limit and is shown without GL in picture_decoding_test.cpp.
#include "tests/textures/texture_fixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace {

using fixtures::Bytes;
using fixtures::Rgb;

// Works on a copy, since the bytes come in by value, so the shared pictures below stay as they
// are. The patch overwrites in place and does not grow the copy: at plus the patch's length must
// stay within its size.
Bytes patched(Bytes bytes, std::size_t at, const Bytes& with) {
    std::copy(with.begin(), with.end(), bytes.begin() + at);
    return bytes;
}

const Bytes smallGif = fixtures::gifPicture(8, 8, Rgb{1, 2, 3});
const Bytes smallPng = fixtures::pngPicture(4, 4, [](int, int) { return fixtures::Rgba{1, 2, 3, 255}; });

// Resource 7 of each row holds its picture.
constexpr std::uint16_t id = 7;

// One row of the table: the reason expected, the bytes installed as resource 7 before the load,
// and the load itself, which returns 1 or 0. Rows that read no resource leave the bytes empty.
struct ReasonCase {
    LoadRefusal reason;
    Bytes resource;
    std::function<int(ImageTextureBuilder&)> load;
};

void PrintTo(const ReasonCase& c, std::ostream* out) { *out << refusalName(c.reason); }

int fromResource(ImageTextureBuilder& builder, SourceKind kind = SourceKind::Picture) {
    TextureInfo info{};
    return builder.loadFromResource(id, "RT_RCDATA", info, kind);
}

// The stream is a temporary, so the file is flushed and closed at the end of that statement,
// before the loader opens it by name.
int tgaFile(ImageTextureBuilder& builder, const Bytes& bytes) {
    std::ofstream("reason.tga", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TextureInfo info{};
    return builder.loadTgaFile("reason.tga", info);
}

// A wrapper is needed because the table's std::function passes only the builder, and a default
// argument is lost when a function is called through a pointer.
const auto resourceLoad = [](ImageTextureBuilder& builder) { return fromResource(builder); };

class RefusalReasons : public TextureFixture, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(RefusalReasons, EachIsToldApart) {
    installResources({{id, GetParam().resource}});
    const int loaded = GetParam().load(builder);
    EXPECT_EQ(loaded, GetParam().reason == LoadRefusal::none ? 1 : 0);
    EXPECT_EQ(builder.lastRefusal(), GetParam().reason);
}

// The patched rows change size fields only. A GIF keeps its width at byte 6 and height at byte 8,
// low byte first, so {0, 0} makes the width 0 and four 0xFF bytes make 65535 x 65535. A PNG keeps
// its width at byte 16, high byte first, so {0, 1, 0, 0} is 65536.
const std::vector<ReasonCase> reasonTable{
    {LoadRefusal::none, smallGif, resourceLoad},
    {LoadRefusal::missingResource, smallGif, [](ImageTextureBuilder& b) {
         TextureInfo info{};
         return b.loadFromResource(id + 1, "RT_RCDATA", info, SourceKind::Picture);
     }},
    {LoadRefusal::emptyData, {}, resourceLoad},
    {LoadRefusal::unknownFormat, Bytes{'h', 'e', 'l', 'l', 'o'}, resourceLoad},
    {LoadRefusal::truncated, Bytes{0xFF, 0xD8}, resourceLoad},
    {LoadRefusal::badHeader, patched(smallGif, 6, {0, 0}), resourceLoad},
    {LoadRefusal::tooLarge, patched(smallPng, 16, {0, 1, 0, 0}), resourceLoad},
    {LoadRefusal::overBudget, patched(smallGif, 6, {0xFF, 0xFF, 0xFF, 0xFF}), resourceLoad},
    {LoadRefusal::corruptData, Bytes(smallGif.begin(), smallGif.end() - 12), resourceLoad},
    {LoadRefusal::packetsOverrun, {}, [](ImageTextureBuilder& b) {
         // Type 10 is run-length coded. The packet byte 127 + 2 = 129 has its high bit set and 1
         // in the low seven, a run of 2 pixels, while the picture has room for 1.
         return tgaFile(b, fixtures::tgaFile(10, 1, 1, 24, {127 + 2, 1, 2, 3}));
     }},
    {LoadRefusal::cannotOpen, {}, [](ImageTextureBuilder& b) {
         TextureInfo info{};
         return b.loadPictureFile("no-such.gif", info);
     }},
    {LoadRefusal::pathTooLong, {}, [](ImageTextureBuilder& b) {
         TextureInfo info{};
         return b.loadPictureFile(std::string(300, 'p').c_str(), info);
     }},
    {LoadRefusal::tempFileFailed, {}, [](ImageTextureBuilder& b) {
         // Copied into a string because setenv may invalidate the pointer that getenv gave.
         const std::string former = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
         setenv("TMPDIR", "/no-such-folder", 1);
         TextureInfo info{};
         const int loaded = b.loadViaTempFile(smallGif.data(), smallGif.size(), info, SourceKind::Picture);
         // Put back before returning, since the environment is shared by every later test in the
         // process.
         former.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", former.c_str(), 1);
         return loaded;
     }},
    {LoadRefusal::kindLoadsNothing, smallGif, [](ImageTextureBuilder& b) { return fromResource(b, SourceKind::RecordOnly); }},
    {LoadRefusal::unknownKind, smallGif, [](ImageTextureBuilder& b) { return fromResource(b, SourceKind{3}); }},
};

// The reason's name becomes the test's suffix, and googletest rejects duplicates, so each reason
// can have one row only.
INSTANTIATE_TEST_SUITE_P(Table, RefusalReasons, ::testing::ValuesIn(reasonTable),
                         [](const auto& info) { return std::string(refusalName(info.param.reason)); });

TEST(RefusalReasonTable, NamesEveryReasonOnceAndCoversAllButOutOfMemory) {
    std::set<std::string> names, covered;
    // Relies on the reasons being numbered without gaps from none to unknownKind. A reason added
    // after unknownKind needs this bound moved.
    for (int value = int(LoadRefusal::none); value <= int(LoadRefusal::unknownKind); ++value)
        names.insert(refusalName(LoadRefusal(value)));
    EXPECT_EQ(names.size(), std::size_t(LoadRefusal::unknownKind) + 1);
    // One "?" would still count as a distinct name and pass the size check, so it is ruled out
    // separately.
    EXPECT_EQ(names.count("?"), 0u);
    for (const ReasonCase& c : reasonTable) covered.insert(refusalName(c.reason));
    covered.insert(refusalName(LoadRefusal::outOfMemory));
    EXPECT_EQ(covered, names);
}

}  // namespace
