// No display connection that can go away under the program (a page, a Windows desktop): nothing
// to watch.
#include "platform/window/display_loss.h"

namespace platform {

void watchForDisplayLoss(const char*) {}

void endAtOnceIfDisplayLost() {}

}  // namespace platform
