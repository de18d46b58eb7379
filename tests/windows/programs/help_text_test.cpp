// The Windows build's --help: what this build has, and nothing of what only the Linux build has
// (the recorder, its display and renderer variables, Linux's sound servers).
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsHelp, NamesWhatThisBuildHasAndNothingOnlyLinuxHas) {
    const std::string help = helpText();
    for (const char* named : {"--fullscreen", "--size WxH", "--once", "--mute", "--help", "--version", "F11",
                              "Alt+Enter", "Ctrl-C", "Exit status", "SDL_AUDIODRIVER", "wasapi"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
    for (const char* linuxOnly : {"--capture", "--fps", "--start", "--seconds", "record", "SDL_VIDEODRIVER", "DISPLAY",
                                  "WAYLAND", "LP_NUM_THREADS", "pulseaudio", "pipewire", "alsa", "signal"})
        EXPECT_EQ(help.find(linuxOnly), std::string::npos) << linuxOnly;
}

}  // namespace
