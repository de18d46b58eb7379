// Frames no faster than the display shows them: vertical sync where the GL offers it, and
// where a swap still does not wait for the screen, a wait for the display's next refresh
// before the swap, as a double-buffered swap waits on a real screen.
#pragma once

#include "platform/process/clock.h"
#include "platform/window/window.h"

#include <cstdint>

namespace platform {

class FramePacer {
public:
    // With the window's context current: asks for adaptive vertical sync, else plain vertical
    // sync, and takes the display's refresh period (60 Hz where it reports none).
    void start(WindowSystem& windows, WindowHandle window);
    // Swaps dc; waits first where the swap itself would not.
    bool swap(WindowSystem& windows, Clock& clock, DeviceContext dc);

    std::uint32_t refreshMicroseconds() const { return periodMicroseconds; }

private:
    void waitForNextRefresh(Clock& clock);

    bool synchronised = false;  // the GL took a swap interval
    std::uint32_t periodMicroseconds = 1000000 / 60;
    bool anchored = false;
    std::uint32_t anchorTick = 0;    // the refreshes are counted from the first paced swap
    std::uint64_t lastRefresh = 0;   // the refresh the last paced swap went out on
};

}  // namespace platform
