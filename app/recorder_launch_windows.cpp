// On Windows there is no recorder: it is built for Linux alone.
#include "app/recorder_launch.h"

#include <cstdio>

int becomeRecorder(char* const[]) {
    std::fputs("morvenhal: recording needs the Linux build of morvenhal\n", stderr);
    return 1;
}
