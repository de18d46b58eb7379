// Message boxes: the build's own kind (platform/build_choices.h), or a test's sink.
#include "platform/window/message_box.h"

#include "platform/build_choices.h"

namespace platform {
namespace {
MessageBoxSink* installedSink = nullptr;
}

void showMessageBox(const char* text, const char* caption, BoxIcon icon) {
    if (installedSink) {
        installedSink->show(text, caption, icon);
        return;
    }
    showSystemMessageBox(text, caption, icon);
}

void installMessageBoxSink(MessageBoxSink* sink) { installedSink = sink; }

}  // namespace platform
