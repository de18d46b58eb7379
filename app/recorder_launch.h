// morvenhal --capture: the recorder is a program of its own, which the intro becomes.
#pragma once

// Replaces this process with the recorder, given the same arguments. Returns only when it
// cannot, with the exit code, having said why on standard error.
int becomeRecorder(char* const argv[]);
