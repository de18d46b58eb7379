// Where morvenhal --capture finds the recorder program, which it becomes.
#pragma once

#include <string>

// Beside the running executable (a build tree), else in the installed helper folder; empty when
// neither holds it.
std::string recorderPath();

// Whether the running executable is the installed one (in the games folder) rather than one in a
// build tree: the two are told to get the recorder in different ways.
bool runningInstalled();

// Replaces this process with the recorder, given the same arguments; returns only on failure,
// with errno set.
void becomeRecorder(const std::string& path, char* const argv[]);
