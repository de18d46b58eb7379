// Lookup in the resource table compiled into the executable.
#include "platform/process/resources.h"

#include <cstring>

namespace platform {
namespace {
// The platform holds no data of its own: until a table is installed every lookup fails.
const ResourceTable noResources = {nullptr, 0};
const ResourceTable* activeTable = &noResources;
}  // namespace

ResourceHandle findResource(std::uint16_t id, const char* typeName) {
    for (std::size_t i = 0; i < activeTable->count; ++i) {
        const ResourceEntry& entry = activeTable->entries[i];
        if (entry.id == id && std::strcmp(entry.typeName, typeName) == 0) return &entry;
    }
    return nullptr;
}

std::uint32_t sizeofResource(ResourceHandle resource) { return resource ? resource->size : 0; }

const void* lockResource(ResourceHandle resource) { return resource ? resource->bytes : nullptr; }

// The find / size / lock triple that every reader of a resource makes, as one call.
ResourceBytes resourceBytes(std::uint16_t id, const char* typeName) {
    const ResourceHandle resource = findResource(id, typeName);
    return {resource != nullptr, static_cast<const std::uint8_t*>(lockResource(resource)), sizeofResource(resource)};
}

void useResourceTable(const ResourceTable* table) { activeTable = table ? table : &noResources; }

}  // namespace platform
