// The intro itself, with the real SDL sound device wrapped in a decorator that measures how far
// the mixed data runs ahead of the play cursor. At exit it prints the lowest lead and the
// under-runs. Bench only: it takes no options and runs the intro as `morvenhal` runs without any.
#include "app/main_loop.h"
#include "platform/process/resources.h"
#include "platform/sound_output/sound_device.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

constexpr double bytesPerMillisecond = 176.4;  // 44,100 Hz, stereo, 16-bit

class LeadMeter final : public platform::SoundDevice {
public:
    explicit LeadMeter(platform::SoundDevice& real) : real(real) {}

    platform::SoundDeviceHandle createDevice() override { return real.createDevice(); }
    bool setCooperativeLevel(platform::SoundDeviceHandle d, platform::CooperativeWindow w, std::uint32_t l) override {
        return real.setCooperativeLevel(d, w, l);
    }
    platform::SoundBufferHandle createBuffer(platform::SoundDeviceHandle d,
                                             const platform::BufferDescription& description) override {
        const platform::SoundBufferHandle made = real.createBuffer(d, description);
        if (made && !(description.flags & platform::DSBCAPS_PRIMARYBUFFER)) {
            stream = made;
            ringBytes = description.bufferBytes;
        }
        return made;
    }
    bool setFormat(platform::SoundBufferHandle b, const platform::WaveFormat& f) override { return real.setFormat(b, f); }
    bool play(platform::SoundBufferHandle b, std::uint32_t flags) override { return real.play(b, flags); }
    bool stop(platform::SoundBufferHandle b) override { return real.stop(b); }

    void reconnectLostOutput() override { real.reconnectLostOutput(); }
    // The play cursor only moves forward; unwrapped, it counts every byte handed to the output.
    bool getCurrentPosition(platform::SoundBufferHandle b, std::uint32_t& play, std::uint32_t& write) override {
        if (!real.getCurrentPosition(b, play, write)) return false;
        if (b == stream) {
            played += (play + ringBytes - lastCursor) % ringBytes;
            lastCursor = play;
            lowestLead = std::min(lowestLead, mixed - played);
            ++readings;
        }
        return true;
    }

    // Every lock but the whole-ring clearing is the mixer writing ahead.
    bool lock(platform::SoundBufferHandle b, std::uint32_t offset, std::uint32_t bytes, void*& memory,
              std::uint32_t& locked) override {
        const bool ok = real.lock(b, offset, bytes, memory, locked);
        if (ok && b == stream && bytes < ringBytes) {
            mixed += locked;
            totalMixed += locked;
        }
        return ok;
    }
    bool unlock(platform::SoundBufferHandle b, void* memory, std::uint32_t locked) override {
        return real.unlock(b, memory, locked);
    }
    // PlayStop rewinds the ring: the count starts again with the next prefill.
    bool setCurrentPosition(platform::SoundBufferHandle b, std::uint32_t position) override {
        const bool ok = real.setCurrentPosition(b, position);
        if (ok && b == stream) {
            mixed = played = 0;
            lastCursor = position;
        }
        return ok;
    }
    // The device counts the times it ran out of fresh sound and played silence.
    std::uint32_t underRuns(platform::SoundBufferHandle b) override { return real.underRuns(b); }
    void release(platform::SoundDeviceHandle d) override {
        if (stream) deviceUnderRuns += real.underRuns(stream);
        stream = 0;
        real.release(d);
    }

    void report() const {
        std::printf("readings %llu\n", static_cast<unsigned long long>(readings));
        std::printf("lowest lead %.1f ms\n", readings ? double(lowestLead) / bytesPerMillisecond : 0.0);
        std::printf("under-runs %u\n", deviceUnderRuns);
        std::printf("mixed %.1f s\n", double(totalMixed) / bytesPerMillisecond / 1000.0);
    }

private:
    platform::SoundDevice& real;
    platform::SoundBufferHandle stream = 0;
    std::uint32_t ringBytes = 1;
    std::uint32_t lastCursor = 0;
    std::int64_t mixed = 0;   // bytes written ahead since the last rewind
    std::int64_t played = 0;  // bytes the play cursor moved since then
    std::int64_t totalMixed = 0;
    std::int64_t lowestLead = std::numeric_limits<std::int64_t>::max();
    std::uint32_t deviceUnderRuns = 0;
    std::uint64_t readings = 0;
};

}  // namespace

int main() {
    platform::useResourceTable(&platform::introResources);
    LeadMeter meter(platform::soundDevice());
    platform::installSoundDevice(&meter);
    const int code = runIntro();
    platform::installSoundDevice(nullptr);
    meter.report();
    return code;
}
