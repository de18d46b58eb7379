// Captures message boxes instead of showing them.
#pragma once

#include "platform/window/message_box.h"

#include <string>
#include <vector>

namespace testsupport {

struct RecordedBox {
    std::string text;
    std::string caption;
    platform::BoxIcon icon;
};

class MessageBoxRecorder final : public platform::MessageBoxSink {
public:
    std::vector<RecordedBox> boxes;
    // Optional: a log the box is written to as "box: <text>", to see its order among other calls.
    std::vector<std::string>* log = nullptr;

    MessageBoxRecorder() { platform::installMessageBoxSink(this); }
    ~MessageBoxRecorder() override { platform::installMessageBoxSink(nullptr); }

    void show(const char* text, const char* caption, platform::BoxIcon icon) override {
        boxes.push_back({text, caption, icon});
        if (log) log->push_back(std::string("box: ") + text);
    }
};

}  // namespace testsupport
