// What differs between builds of the platform layer: the native build defines these in
// platform/native_choices.cpp, the web build in a file of its own.
#pragma once

#include "platform/box_icon.h"

namespace platform {

// The video drivers SDL may take, for SDL_HINT_VIDEODRIVER: only those that put a window in
// front of someone.
const char* visibleVideoDrivers();

// Keeps the sound libraries' own complaints off standard error while SDL probes the output.
void quietSoundLibraries();

// Whether the song is kept to the intro clock by the output's play position (sound/song_schedule.h).
// In a page the position is what SDL has handed the browser, which queues it in its own way, and
// corrections made by it put a heard page's song out of place: there the song follows the output.
bool keepsSongToClock();

// Called after each swap. A page waits there for the browser to show the frame, and holds the
// first one until its start gesture.
void frameShown();

// Shows a failure where this build can: a box of the desktop's, or text in the page.
void showSystemMessageBox(const char* text, const char* caption, BoxIcon icon);

}  // namespace platform
