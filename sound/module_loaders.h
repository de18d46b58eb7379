// libmikmod's module loaders, registered once per process.
#pragma once

// Registers every loader the library offers unless some are registered already. The library
// appends a loader to its list without looking, so a second MikMod_RegisterAllLoaders ties the
// list into a loop and the next load never returns.
void Sound_RegisterLoadersOnce();
