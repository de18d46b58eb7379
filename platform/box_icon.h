// The icon a message box shows. Below the window layer, so that the builds' own kinds of box
// (platform/build_choices.h) and the window layer's message boxes both name it.
#pragma once

namespace platform {

enum class BoxIcon { Exclamation, Information };

}  // namespace platform
