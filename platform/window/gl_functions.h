// GL entry points beyond GL 1.1, looked up in the driver of the current context: Windows'
// opengl32 exports nothing newer, and an extension's functions exist only where it is offered.
#pragma once

namespace platform {

// The function's address, or null where the driver has none by that name. Needs a current
// context on Windows; check the extension string before calling what it returns.
void* glFunction(const char* name);

}  // namespace platform
