// A sound device a test steers: it plays the stream ring as the real device does (a SoundRing:
// fresh sound only, silence and an under-run where none is left) or sets its play cursor, reads
// the ring, refuses any step, and sees every call in a log.
#pragma once

#include "platform/sound_output/sound_device.h"
#include "platform/sound_output/sound_ring.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

class SoundDeviceDouble final : public platform::SoundDevice {
public:
    static constexpr platform::SoundDeviceHandle device = 0x61;
    static constexpr platform::SoundBufferHandle primaryBuffer = 0x62;
    static constexpr platform::SoundBufferHandle streamBuffer = 0x63;

    // Calls as "step" or "step arguments": createDevice, setCooperativeLevel, createPrimaryBuffer,
    // "createStreamBuffer <flags>", setFormat, "play primary", "play stream", "stop stream",
    // reconnectLostOutput, getCurrentPosition, "lock <offset> <bytes>", "unlock <offset> <bytes>",
    // "setCurrentPosition <offset>", release.
    std::vector<std::string> log;
    // A call fails when its step or its whole log entry is in here.
    std::set<std::string> refused;

    // The stream buffer, while one exists; its bytes start as 0xA5, not silence, so a test sees
    // what was written.
    std::unique_ptr<platform::SoundRing> ring;
    bool streamPlaying = false;
    std::vector<std::uint8_t> played;  // what play() handed out, in order
    bool deviceOpen = false;             // created and not yet released
    platform::CooperativeWindow cooperativeWindow = 0;
    std::uint32_t cooperativeLevel = 0;
    platform::WaveFormat outputFormat{};              // given to the primary buffer
    platform::BufferDescription streamDescription{};  // of the stream buffer made
    platform::WaveFormat streamFormat{};

    // The device plays bytes of the stream ring from its cursor, as the output would while the
    // stream buffer plays (silence while it is stopped), appending them to played.
    void play(std::uint32_t bytes);
    // Moves the play cursor as if the device were there now, with what was written up to the old
    // end still fresh.
    void setPlayCursor(std::uint32_t offset);
    std::uint32_t playCursor() const { return ring ? ring->playCursor() : 0; }

    // The log entries that begin with prefix, in order.
    std::vector<std::string> calls(const std::string& prefix) const;

    platform::SoundDeviceHandle createDevice() override;
    bool setCooperativeLevel(platform::SoundDeviceHandle device, platform::CooperativeWindow window,
                             std::uint32_t level) override;
    platform::SoundBufferHandle createBuffer(platform::SoundDeviceHandle device,
                                             const platform::BufferDescription& description) override;
    bool setFormat(platform::SoundBufferHandle buffer, const platform::WaveFormat& format) override;
    bool play(platform::SoundBufferHandle buffer, std::uint32_t flags) override;
    bool stop(platform::SoundBufferHandle buffer) override;
    void reconnectLostOutput() override;
    bool getCurrentPosition(platform::SoundBufferHandle buffer, std::uint32_t& play,
                            std::uint32_t& write) override;
    bool lock(platform::SoundBufferHandle buffer, std::uint32_t offset, std::uint32_t bytes, void*& memory,
              std::uint32_t& lockedBytes) override;
    bool unlock(platform::SoundBufferHandle buffer, void* memory, std::uint32_t lockedBytes) override;
    bool setCurrentPosition(platform::SoundBufferHandle buffer, std::uint32_t position) override;
    std::uint32_t underRuns(platform::SoundBufferHandle buffer) override;
    void release(platform::SoundDeviceHandle device) override;

    // Installs itself for the test's lifetime.
    SoundDeviceDouble();
    ~SoundDeviceDouble() override;

private:
    bool step(const std::string& name, const std::string& arguments = "");
    bool hasStream() const { return deviceOpen && ring; }
    bool primaryMade = false;
    bool locked = false;
    std::uint32_t lockedOffset = 0;
    std::uint8_t silence = 0;  // of the stream's format
};

}  // namespace testsupport
