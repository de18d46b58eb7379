// The find / size / lock triple that every reader of a resource makes, as one call.
#include "platform/process/resources.h"

namespace platform {

ResourceBytes resourceBytes(std::uint16_t id, const char* typeName) {
    const ResourceHandle resource = findResource(id, typeName);
    return {resource != nullptr, static_cast<const std::uint8_t*>(lockResource(resource)), sizeofResource(resource)};
}

}  // namespace platform
