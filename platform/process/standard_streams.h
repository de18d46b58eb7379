// Standard input, output and error as the program's own messages need them.
#pragma once

namespace platform {

// First thing in main.
// On Linux (and in a page): a descriptor 0, 1 or 2 that the program was started with closed is
// opened on /dev/null, so that no later file, socket or display connection takes its number and
// gets the program's messages written into it. SIGPIPE is ignored, so a message to a reader that
// has gone is dropped (the write fails) and the program goes on.
// On Windows the intro is a windowed program, which has no console of its own (so a double-click
// opens none): when its parent has one (a Command Prompt, PowerShell), it takes that console for
// the standard streams it was not given otherwise.
void setUpStandardStreams();

}  // namespace platform
