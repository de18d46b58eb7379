// The web build's clock holds still while the page waits for its start gesture.
#pragma once

namespace platform {

// Gives the page control until it has had its start gesture (a click or a key: browsers start
// sound only on one), telling it (Module.onWaitingForStart) that it may offer the start now; the
// time spent waiting is taken out of the clock, so the intro's clock goes on from where it
// was, together with the sound the gesture lets the page play. A page that has had its gesture
// already (a start again) is not held.
void holdClockUntilStart();

}  // namespace platform
