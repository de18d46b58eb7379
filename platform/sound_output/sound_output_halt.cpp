#include "platform/sound_output/sound_device.h"
#include "platform/sound_output/sound_output_halt.h"

#include <atomic>

namespace platform {
namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "haltSoundOutput must stay async-signal-safe");
std::atomic<bool> halted{false};
std::atomic<bool> reading{false};  // the callback is between beginRingRead and endRingRead
thread_local bool onAudioThread = false;

}  // namespace

bool beginRingRead() noexcept {
    onAudioThread = true;
    reading.store(true);
    if (!halted.load()) return true;
    reading.store(false);
    return false;
}

void endRingRead() noexcept { reading.store(false); }

void haltSoundOutput() noexcept {
    halted.store(true);
    // Both flags are sequentially consistent: either the callback sees halted, or this sees it
    // reading and waits out its copy of one device buffer. A callback still waiting for the ring's
    // lock (held by a main thread stopped in a signal handler) is not reading, so nothing here
    // waits for the main thread. Inside the callback itself there is nothing to wait for.
    if (onAudioThread) return;
    while (reading.load()) {
    }
}

}  // namespace platform
