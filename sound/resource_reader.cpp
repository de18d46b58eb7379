// ResourceReader: the five MREADER operations over a block of memory, and its making from a
// resource.
#include "sound/resource_reader.h"

#include "platform/process/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Lets libmikmod read a resource block in place through the function pointers of an MREADER.
// ResourceReader_New finds the block and fills in the callbacks, size and position; each callback
// then recovers the whole reader from the MREADER pointer and works on that shared position. A
// seek may leave the position beyond the block, so Read and Get test atEnd before they touch any
// byte.
ResourceReader& self(MREADER* reader) { return *reinterpret_cast<ResourceReader*>(reader); }

bool atEnd(const ResourceReader& reader) { return reader.position >= reader.size; }

}  // namespace

ResourceReader* ResourceReader_New(std::uint16_t id) {
    const platform::ResourceBytes resource = platform::resourceBytes(id, "RT_RCDATA");
    if (!resource.bytes) return nullptr;
    auto* reader = new (std::nothrow) ResourceReader{};  // zero-filled
    if (!reader) return nullptr;
    reader->core.Seek = ResourceReader_Seek;
    reader->core.Tell = ResourceReader_Tell;
    reader->core.Read = ResourceReader_Read;
    reader->core.Get = ResourceReader_Get;
    reader->core.Eof = ResourceReader_Eof;
    reader->size = resource.size;
    reader->start = resource.bytes;
    reader->position = 0;
    return reader;
}

void ResourceReader_Free(ResourceReader* reader) { delete reader; }

int ResourceReader_Seek(MREADER* base, long offset, int origin) {
    ResourceReader& reader = self(base);
    long long from = 0;
    switch (origin) {
    case SEEK_SET: from = 0; break;
    case SEEK_CUR: from = static_cast<long long>(reader.position); break;
    case SEEK_END: from = static_cast<long long>(reader.size); break;
    default: return 0;  // unknown origins change nothing
    }
    // A target that Tell could not report (beyond a long, which is 32 bits on Windows) is
    // refused like one before the start.
    long target = 0;
    // The sum is checked before position is assigned, so a refused seek moves nothing: from 100,
    // an offset of -101 gives -1 and is refused.
    if (__builtin_add_overflow(from, offset, &target) || target < 0) return -1;
    reader.position = static_cast<std::uint64_t>(target);
    return 0;
}

long ResourceReader_Tell(MREADER* base) { return static_cast<long>(self(base).position); }

BOOL ResourceReader_Read(MREADER* base, void* dest, std::size_t count) {
    ResourceReader& reader = self(base);
    if (count == 0 || atEnd(reader)) return 0;
    // The atEnd test above keeps this subtraction from wrapping. With size 100 and position 90, a
    // request for 16 bytes copies 10.
    const std::size_t copied = std::min<std::uint64_t>(count, reader.size - reader.position);
    std::memcpy(dest, reader.start + reader.position, copied);
    reader.position += copied;
    return static_cast<BOOL>(copied);
}

int ResourceReader_Get(MREADER* base) {
    ResourceReader& reader = self(base);
    if (atEnd(reader)) return -1;
    // The bytes are unsigned, so 0xFF comes back as 255 and cannot be mistaken for the -1 that
    // marks the end.
    return reader.start[reader.position++];
}

BOOL ResourceReader_Eof(MREADER* base) { return atEnd(self(base)) ? 1 : 0; }
