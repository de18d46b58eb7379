// Message boxes in a page: the text goes into the page itself (Module.showFailure, the page's
// own), as a box of the browser's (alert) would stop the page until it is dismissed.
#include "platform/window/message_box.h"

#include <emscripten.h>

namespace platform {
namespace {
MessageBoxSink* installedSink = nullptr;
}

void showMessageBox(const char* text, const char* caption, BoxIcon icon) {
    if (installedSink) {
        installedSink->show(text, caption, icon);
        return;
    }
    EM_ASM(
        {
            const caption = UTF8ToString($0);
            const text = UTF8ToString($1);
            if (Module['showFailure']) Module['showFailure'](caption, text);
            else console.error(caption + ': ' + text);
        },
        caption, text);
}

void installMessageBoxSink(MessageBoxSink* sink) { installedSink = sink; }

}  // namespace platform
