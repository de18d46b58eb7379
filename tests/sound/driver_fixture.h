// The driver with the intro's settings on a sound-device double; the driver's entries are called
// as the library would call them.
#pragma once

#include "sound/ds_raw_driver.h"

#include "tests/support/sound_device_double.h"
#include "tests/support/window_system_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace drivertest {

using namespace platform;
using testsupport::SoundDeviceDouble;
using testsupport::WindowSystemDouble;

constexpr std::uint16_t stereo16 = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr std::uint16_t mono8 = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
constexpr CooperativeWindow givenWindow = 0x77;
constexpr std::uint8_t untouched = 0xA5;  // what the double's ring holds before anyone writes

inline std::string lockOf(std::uint32_t offset, std::uint32_t bytes) {
    return "lock " + std::to_string(offset) + " " + std::to_string(bytes);
}

using Writes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // offset, bytes

// count writes of bytes each, one after another from offset.
inline Writes fragmentsFrom(std::uint32_t offset, int count, std::uint32_t bytes = 3528) {
    Writes writes;
    for (int i = 0; i < count; ++i) writes.emplace_back(offset + i * bytes, bytes);
    return writes;
}

template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<std::string> locksOf(const Writes& writes) {
    std::vector<std::string> locks;
    for (auto [offset, bytes] : writes) locks.push_back(lockOf(offset, bytes));
    return locks;
}

// The driver with the intro's settings on a sound-device double; the driver's entries are called
// as the library would call them.
class DsRawDriverTest : public testing::Test {
protected:
    void SetUp() override { configure(44100, stereo16, 16); }
    void TearDown() override {
        if (started) DsRaw_PlayStop();
        DsRaw_Exit();
    }

    void configure(std::uint16_t mixFreq, std::uint16_t mode, std::int32_t fragments) {
        md_mixfreq = mixFreq;
        md_mode = mode;
        DsRaw_SetBufferFragments(fragments);
        DsRaw_SetWindow(givenWindow);
    }

    // Init and PlayStart; afterwards the log and the ring start afresh, so a test sees only its own
    // writes.
    void start() {
        ASSERT_EQ(DsRaw_Init(), 0);
        ASSERT_EQ(DsRaw_PlayStart(), 0);
        started = true;
        forget();
    }
    void forget() {
        sound.log.clear();
        std::fill(ringBegin(), ringEnd(), untouched);
    }

    // Offsets [from, to) of the ring that the mixer overwrote (it mixes silence: no voices play).
    bool written(std::uint32_t from, std::uint32_t to) const {
        return std::all_of(ringBegin() + from, ringBegin() + to, [](std::uint8_t b) { return b == 0; });
    }
    std::uint8_t* ringBegin() const { return sound.ring->data(); }
    std::uint8_t* ringEnd() const { return sound.ring->data() + sound.ring->size(); }

    SoundDeviceDouble sound;
    WindowSystemDouble windows;
    bool started = false;  // the mixer runs until PlayStop
};

}  // namespace drivertest
