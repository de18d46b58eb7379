// Standard output and error where the user started the program.
#pragma once

namespace platform {

// Call first in main. On Windows the intro is a windowed program, which has no console of its
// own (so a double-click opens none): when its parent has one (a Command Prompt, PowerShell),
// it takes that console for the standard streams it was not given otherwise. Elsewhere the
// streams are the terminal's already, and this does nothing.
void useParentConsole();

}  // namespace platform
