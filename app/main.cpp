// Morvenhal tIK - 2004: an intro with music, in one executable.
#include "app/main_loop.h"
#include "platform/resources.h"

int main() {
    platform::useResourceTable(&platform::introResources);
    return runIntro();
}
