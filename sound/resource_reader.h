// ResourceReader: libmikmod's MREADER over a read-only resource block, read in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include <mikmod.h>

struct ResourceReader {
    MREADER core;  // first, so a ResourceReader* serves the library as an MREADER*
    const std::uint8_t* start;  // first byte of the block, which the reader does not own
    std::uint32_t size;         // bytes in the block
    // Next byte to read, as an offset from start; may lie beyond size after a seek. An offset
    // rather than a pointer, since a pointer past the block's end would not be valid C++.
    std::uint64_t position;
};

// A reader at the start of resource id under "RT_RCDATA", or nullptr.
ResourceReader* ResourceReader_New(std::uint16_t id);
void ResourceReader_Free(ResourceReader* reader);  // nullptr: nothing

// The MREADER operations.
int ResourceReader_Seek(MREADER* reader, long offset, int origin);  // 0, or -1 before the start
long ResourceReader_Tell(MREADER* reader);
BOOL ResourceReader_Read(MREADER* reader, void* dest, std::size_t count);  // bytes copied
int ResourceReader_Get(MREADER* reader);  // 0..255, or -1 at the end
BOOL ResourceReader_Eof(MREADER* reader);
