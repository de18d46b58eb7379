// The real SDL sound device with SDL's disk audio driver writing what it plays to a file.
#pragma once

#include "platform/sound_output/sound_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace soundtest {

using namespace platform;

constexpr WaveFormat stereo16 = {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
constexpr std::uint32_t ringFrames = 8192;
constexpr std::uint32_t ringBytes = ringFrames * 4;

// Waits up to 5 s for done(); whether it came.
template <typename Condition>
bool waitFor(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SdlSoundDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        capture = (std::filesystem::temp_directory_path() /
                   ("morvenhal-ring-" + std::to_string(::getpid()) + ".raw")).string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    }
    void TearDown() override {
        if (device) sound.release(device);
        closeSoundOutput();
        std::filesystem::remove(capture);
    }

    // Device, primary buffer at the format, output running, and a stream ring.
    SoundBufferHandle openRing() {
        device = sound.createDevice();
        if (!device || !sound.setCooperativeLevel(device, 0x51, DSSCL_PRIORITY)) return 0;
        primary = sound.createBuffer(device, {36, DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr});
        if (!primary || !sound.setFormat(primary, stereo16) || !sound.play(primary, DSBPLAY_LOOPING)) return 0;
        return sound.createBuffer(device, {36, 0, ringBytes, 0, &stereo16});
    }

    // Frames first, first + 1, ... at frame offset `at`: left sample the number, right its negative.
    void writeFrames(SoundBufferHandle ring, std::uint32_t at, std::uint32_t frames, std::int16_t first) {
        void* memory = nullptr;
        std::uint32_t locked = 0;
        ASSERT_TRUE(sound.lock(ring, at * 4, frames * 4, memory, locked));
        auto* samples = static_cast<std::int16_t*>(memory);
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            samples[2 * frame] = std::int16_t(first + frame);
            samples[2 * frame + 1] = std::int16_t(-(first + frame));
        }
        ASSERT_TRUE(sound.unlock(ring, memory, locked));
    }

    // Releases the device and closes the output, which completes the file.
    std::vector<std::int16_t> closeAndReadCapture() {
        sound.release(device);
        device = 0;
        closeSoundOutput();
        std::ifstream in(capture, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::int16_t> played(bytes.size() / 2);
        std::memcpy(played.data(), bytes.data(), played.size() * 2);
        return played;
    }

    SoundDevice& sound = soundDevice();
    SoundDeviceHandle device = 0;
    SoundBufferHandle primary = 0;
    std::string capture;
};

}  // namespace soundtest
