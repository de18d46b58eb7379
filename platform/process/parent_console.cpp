// On Linux and in a page the standard streams are there from the start.
#include "platform/process/parent_console.h"

namespace platform {

void useParentConsole() {}

}  // namespace platform
