// Morvenhal tIK - 2004: an intro with music, in one executable.
#include "app/main_loop.h"
#include "platform/stop_signals.h"

int main() {
    platform::installStopSignals();
    return runIntro();
}
