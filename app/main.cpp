// Morvenhal tIK - 2004: an intro with music, in one executable.
#include "app/main_loop.h"

int main() { return runIntro(); }
