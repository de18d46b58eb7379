// What haltSoundOutput shares with the SDL audio callback: two lock-free flags, nothing else.
#pragma once

namespace platform {

// The audio callback brackets every read of the ring with these, holding the ring's lock.
// beginRingRead is false once the output is halted: the callback then hands out silence.
bool beginRingRead() noexcept;
void endRingRead() noexcept;

}  // namespace platform
