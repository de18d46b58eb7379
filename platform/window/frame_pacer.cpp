#include "platform/window/frame_pacer.h"

namespace platform {

void FramePacer::start(WindowSystem& windows, WindowHandle window) {
    synchronised = windows.setSwapInterval(-1) || windows.setSwapInterval(1);
    const int rate = windows.refreshRate(window);
    periodMicroseconds = 1000000u / std::uint32_t(rate > 0 ? rate : 60);
    anchored = false;
}

bool FramePacer::swap(WindowSystem& windows, Clock& clock, DeviceContext dc) {
    if (!synchronised || !windows.swapWaitsForDisplay()) waitForNextRefresh(clock);
    return windows.swapBuffers(dc);
}

// The refreshes fall on a fixed grid, as a display's do; a swap goes out on the first one
// after the previous swap's, so a late frame waits for the next refresh, not a whole period.
void FramePacer::waitForNextRefresh(Clock& clock) {
    const std::uint32_t now = clock.tickCount();
    if (!anchored) {
        anchored = true;
        anchorTick = now;
        lastRefresh = 0;
        return;
    }
    const std::uint64_t elapsed = std::uint64_t(std::uint32_t(now - anchorTick)) * 1000u;
    std::uint64_t refresh = (elapsed + periodMicroseconds - 1) / periodMicroseconds;
    if (refresh <= lastRefresh) refresh = lastRefresh + 1;
    lastRefresh = refresh;
    const std::uint64_t due = refresh * periodMicroseconds;
    if (due > elapsed) clock.sleep(std::uint32_t((due - elapsed + 999) / 1000));
}

}  // namespace platform
