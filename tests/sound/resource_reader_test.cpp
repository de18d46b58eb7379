/*
 * Runs a resource reader's calls over a 16-byte block and compares each result, and the position
 * after it, with tables of expected values. The fixture installs a resource table before making
 * the reader for id 137, and frees the reader before taking the table away. The nothrow operator
 * new is replaced by one that counts, so a lookup that finds nothing can be shown to allocate
 * nothing.
 */
#include "sound/resource_reader.h"

#include "platform/process/resources.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// Records made with new (std::nothrow) in this test program, the way the reader is allocated.
int nothrowAllocations = 0;

}  // namespace

// Replaces the library's nothrow form for the whole program. It counts before it tries, so a
// failed allocation is counted too, and it turns the throwing form's exception into null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++nothrowAllocations;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// 16 bytes; byte 5 is 0xFF, so a byte is seen to come back as 255, not as -1.
const unsigned char block[] = {10, 11, 12, 13, 14, 0xFF, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// A signed long like the offsets, so n - 4 in the cases needs no cast.
constexpr long n = sizeof block;
const unsigned char other[] = {1, 2, 3};

const platform::ResourceEntry entries[] = {
    {137, "RT_RCDATA", block, n},
    {140, "RT_BITMAP", other, sizeof other},  // only under another type name
};
const platform::ResourceTable table = {entries, 2};

class ResourceReaderTest : public testing::Test {
protected:
    void SetUp() override {
        platform::useResourceTable(&table);
        reader = ResourceReader_New(137);
        ASSERT_NE(reader, nullptr);
    }
    // Runs even when the ASSERT in SetUp fails, so reader may be null here.
    void TearDown() override {
        ResourceReader_Free(reader);
        platform::useResourceTable(nullptr);
    }
    // The reader's functions have the signatures of libmikmod's callbacks, which take the MREADER
    // within the record.
    MREADER* mr() { return &reader->core; }

    ResourceReader* reader = nullptr;
};

enum class Op { Seek, Tell, Read, Get, Eof };

// One call and what it gives; position is the Tell after it.
struct Step {
    Op op;
    long argument;  // Seek: offset; Read: count
    int origin;     // Seek only
    // Seek gives 0 or -1, Read the bytes copied, Get the byte or -1, Eof 1 or 0.
    long result;
    long position;
};

struct ReaderCase {
    const char* name;
    std::vector<Step> steps;
};

// With n = 16, a seek to 12 and a read of 10 give 4 and leave the position at 16. A refused seek
// gives -1 and keeps the old position, as where LONG_MAX + 1 would overflow. A seek past the end,
// to 116, is accepted: there Read gives 0, Get -1 and Eof 1.
const ReaderCase readerCases[] = {
    {"read of the whole block, then nothing", {{Op::Read, n, 0, n, n}, {Op::Read, 1, 0, 0, n}}},
    {"read of 10 at n - 4 copies the last 4", {{Op::Seek, n - 4, SEEK_SET, 0, n - 4}, {Op::Read, 10, 0, 4, n}}},
    {"read of 0 moves nothing", {{Op::Seek, 3, SEEK_SET, 0, 3}, {Op::Read, 0, 0, 0, 3}}},
    {"seek to -1 from the start is refused", {{Op::Seek, 3, SEEK_SET, 0, 3}, {Op::Seek, -1, SEEK_SET, -1, 3}}},
    {"seek before the start from here is refused",
     {{Op::Seek, 3, SEEK_SET, 0, 3}, {Op::Seek, -4, SEEK_CUR, -1, 3}, {Op::Seek, -3, SEEK_CUR, 0, 0}}},
    {"seek from here moves on", {{Op::Seek, 5, SEEK_SET, 0, 5}, {Op::Seek, 2, SEEK_CUR, 0, 7}}},
    {"seek to the end", {{Op::Seek, 0, SEEK_END, 0, n}, {Op::Eof, 0, 0, 1, n}, {Op::Get, 0, 0, -1, n}}},
    {"seek to 4 before the end", {{Op::Seek, -4, SEEK_END, 0, n - 4}, {Op::Eof, 0, 0, 0, n - 4}}},
    {"seek beyond the end is kept; nothing is read there",
     {{Op::Seek, n + 100, SEEK_SET, 0, n + 100},
      {Op::Read, 4, 0, 0, n + 100},
      {Op::Get, 0, 0, -1, n + 100},
      {Op::Eof, 0, 0, 1, n + 100}}},
    {"seek past the largest position is refused",
     {{Op::Seek, LONG_MAX, SEEK_SET, 0, LONG_MAX}, {Op::Seek, 1, SEEK_CUR, -1, LONG_MAX}}},
    {"seek from the end past the largest position is refused",
     {{Op::Seek, 3, SEEK_SET, 0, 3}, {Op::Seek, LONG_MAX, SEEK_END, -1, 3}}},
    {"an unknown origin changes nothing", {{Op::Seek, 5, SEEK_SET, 0, 5}, {Op::Seek, 2, 3, 0, 5}}},
    {"get at the last byte, then the end", {{Op::Seek, n - 1, SEEK_SET, 0, n - 1}, {Op::Get, 0, 0, 25, n},
                                            {Op::Get, 0, 0, -1, n}}},
};

TEST_F(ResourceReaderTest, OperationsFollowThePositionAndTheBlocksEnd) {
    for (const ReaderCase& c : readerCases) {
        SCOPED_TRACE(c.name);
        // The cases share one reader, so each must go back to 0 before its steps.
        ASSERT_EQ(ResourceReader_Seek(mr(), 0, SEEK_SET), 0);
        for (const Step& s : c.steps) {
            const long before = ResourceReader_Tell(mr());
            long result = 0;
            // One byte more than asked for, filled with a value that block does not hold, so there
            // is a byte to check even after a full read. A read of 10 that gives 4 has 11 bytes
            // here, and dest[4] must still be 0xEE.
            std::vector<unsigned char> dest(s.op == Op::Read ? std::size_t(s.argument) + 1 : 0, 0xEE);
            switch (s.op) {
            case Op::Seek: result = ResourceReader_Seek(mr(), s.argument, s.origin); break;
            case Op::Tell: result = ResourceReader_Tell(mr()); break;
            case Op::Read: result = ResourceReader_Read(mr(), dest.data(), std::size_t(s.argument)); break;
            case Op::Get: result = ResourceReader_Get(mr()); break;
            case Op::Eof: result = ResourceReader_Eof(mr()); break;
            }
            EXPECT_EQ(result, s.result);
            EXPECT_EQ(ResourceReader_Tell(mr()), s.position);
            if (s.op == Op::Read) {
                // Exactly the bytes from the old position on were copied, nothing after them.
                for (long i = 0; i < result; ++i) EXPECT_EQ(dest[i], block[before + i]) << i;
                EXPECT_EQ(dest[std::size_t(result)], 0xEE);
            }
        }
    }
}

TEST_F(ResourceReaderTest, GetYieldsEveryByteInOrderThenTheEnd) {
    for (long i = 0; i < n; ++i) {
        // The end shows only once the last byte is taken: at i = 15 one byte is left and Eof is
        // still 0.
        EXPECT_EQ(ResourceReader_Eof(mr()), 0) << i;
        EXPECT_EQ(ResourceReader_Get(mr()), block[i]) << i;
    }
    EXPECT_EQ(ResourceReader_Eof(mr()), 1);
    EXPECT_EQ(ResourceReader_Get(mr()), -1);
    EXPECT_EQ(ResourceReader_Tell(mr()), n);
}

TEST_F(ResourceReaderTest, ANewReaderServesTheBlockInPlaceFromItsStart) {
    // Equal pointers, not just equal bytes: the reader holds no copy of the block.
    EXPECT_EQ(reader->start, block);
    EXPECT_EQ(reader->size, std::uint32_t(n));
    EXPECT_EQ(ResourceReader_Tell(mr()), 0);
    EXPECT_EQ(mr()->Seek, &ResourceReader_Seek);
    EXPECT_EQ(mr()->Tell, &ResourceReader_Tell);
    EXPECT_EQ(mr()->Read, &ResourceReader_Read);
    EXPECT_EQ(mr()->Get, &ResourceReader_Get);
    EXPECT_EQ(mr()->Eof, &ResourceReader_Eof);
    EXPECT_EQ(mr()->iobase, 0);
    EXPECT_EQ(mr()->prev_iobase, 0);
}

TEST_F(ResourceReaderTest, NoResourceUnderRtRcdataGivesNoReaderAndAllocatesNothing) {
    struct Lookup {
        std::uint16_t id;
        int allocations;
        bool found;
    };
    const Lookup lookups[] = {{136, 0, false}, {140, 0, false}, {137, 1, true}};
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.id);
        // SetUp has already made a reader, so only the difference counts.
        const int before = nothrowAllocations;
        ResourceReader* made = ResourceReader_New(lookup.id);
        EXPECT_EQ(made != nullptr, lookup.found);
        EXPECT_EQ(nothrowAllocations - before, lookup.allocations);
        ResourceReader_Free(made);
    }
    ResourceReader_Free(nullptr);
}

}  // namespace
