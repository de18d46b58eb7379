// Modal message boxes; without a display their text goes to standard error.
#pragma once

#include "platform/box_icon.h"

namespace platform {

struct MessageBoxSink {
    virtual ~MessageBoxSink() = default;
    virtual void show(const char* text, const char* caption, BoxIcon icon) = 0;
};

// A box with an OK button and no owner window.
void showMessageBox(const char* text, const char* caption, BoxIcon icon);

// Tests capture boxes; nullptr restores real boxes.
void installMessageBoxSink(MessageBoxSink* sink);

}  // namespace platform
