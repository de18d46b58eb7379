/*
 * Decodes the first embedded picture into a 64 x 64 pixel buffer and hands that to the window
 * system as the window's icon.
 */
#include "app/window_icon.h"

#include "platform/pictures/picture.h"
#include "platform/process/resources.h"

#include <cstdint>
#include <vector>

namespace platform {
extern const ResourceTable windowIconResources;  // generated from app/window_icon.rc
}

void showWindowIcon(platform::WindowSystem& windows, platform::WindowHandle window) {
    constexpr int side = 64;
    const platform::ResourceEntry& picture = platform::windowIconResources.entries[0];
    // Four bytes a pixel: 64 * 64 * 4 = 16384 bytes, freed on return.
    std::vector<std::uint8_t> pixels(side * side * 4);
    if (!platform::decodePng(picture.bytes, picture.size, {pixels.data(), side, side, false})) return;
    windows.setIcon(window, pixels.data(), side, side);
}
