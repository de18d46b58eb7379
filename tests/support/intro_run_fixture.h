// The whole intro run in the test's process on the window, clock, sound-device and message-box
// doubles, with a real headless GL context for its drawing.
#pragma once

#include "app/render_window.h"
#include "tests/support/headless_gl.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/sound_device_double.h"
#include "tests/support/test_clock.h"
#include "tests/support/window_system_double.h"

#include <algorithm>
#include <iterator>

namespace testsupport {

class IntroRun : public HeadlessGl {
protected:
    void SetUp() override {
        HeadlessGl::SetUp();
        // What an earlier run in this process left in the window's state.
        windowActive = true;
        std::fill(std::begin(keyDown), std::end(keyDown), false);
    }

    void post(std::uint32_t message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
        windows.queue.push_back({WindowSystemDouble::window, message, wParam, lParam});
    }

    TestClock clock;
    WindowSystemDouble windows;
    SoundDeviceDouble sound;
    MessageBoxRecorder boxes;
};

}  // namespace testsupport
