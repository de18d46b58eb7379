// Read-only data blocks compiled into the executable, found by integer id and type name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceEntry {
    std::uint16_t id;
    const char* typeName;        // a named type, e.g. "RT_RCDATA"
    const unsigned char* bytes;  // alive for the whole run
    std::uint32_t size;          // bytes
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

// Generated at build time from resources/intro.rc, in the library intro_resources.
extern const ResourceTable introResources;

using ResourceHandle = const ResourceEntry*;

// The entry with this id and type name, or nullptr. Type names compare exactly.
ResourceHandle findResource(std::uint16_t id, const char* typeName);
std::uint32_t sizeofResource(ResourceHandle resource);
// First byte of the resource; nullptr for no resource.
const void* lockResource(ResourceHandle resource);

// A resource's bytes and length in one step: find, size and lock.
struct ResourceBytes {
    bool found;                 // a resource has that id and type name
    const std::uint8_t* bytes;  // read-only, alive for the whole run; may be nullptr when empty
    std::uint32_t size;
};
ResourceBytes resourceBytes(std::uint16_t id, const char* typeName);

// The table lookups search: main installs introResources, tests tables of their own;
// nullptr installs none.
void useResourceTable(const ResourceTable* table);

}  // namespace platform
