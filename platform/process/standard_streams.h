// Standard input, output and error as the program's own messages need them.
#pragma once

namespace platform {

// First thing in main. A descriptor 0, 1 or 2 that the program was started with closed is opened
// on /dev/null, so that no later file, socket or display connection takes its number and gets the
// program's messages written into it. SIGPIPE is ignored, so a message to a reader that has gone
// is dropped (the write fails) and the program goes on.
void secureStandardStreams();

}  // namespace platform
