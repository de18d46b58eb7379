// The names of a recording's hidden temporary files: made to fit the folder's longest name, and
// recognised again, so that one a killed recording left behind is removed by the next recording
// into that folder.
#pragma once

#include <ctime>
#include <string>
#include <sys/types.h>

// The mkostemps pattern, without the folder, for a temporary beside `name`: "." + name + "." +
// pid + "-XXXXXX" + the extension, the name shortened (at a character's start) as much as the
// folder's longest name `nameMax` needs.
std::string temporaryNamePattern(const std::string& name, pid_t pid, std::size_t nameMax);

// The process that made a temporary of that name, or 0 when it is not one of ours.
pid_t temporaryOwner(const std::string& name);

// Whether a temporary of ours, last written at `written`, is left over: not written for an hour
// and its process gone, or not written for a day (a recording in progress writes every frame).
bool isLeftOver(std::time_t written, std::time_t now, bool ownerRunning);

// Removes the left-over temporaries of ours (by name, owned by this user) in `folder`.
void removeLeftOverTemporaries(const std::string& folder);
