// A page has no display connection to lose: nothing to watch.
#include "platform/window/display_loss.h"

namespace platform {

void watchForDisplayLoss(const char*) {}

void endAtOnceIfDisplayLost() {}

}  // namespace platform
