// One DsRaw_Update that mixes a fragment of the intro's module, against the floor: the mixer
// writing the same fragment into plain memory.
#include "platform/process/resources.h"
#include "platform/sound_output/sound_device.h"
#include "sound/ds_raw_driver.h"
#include "sound/module_loading.h"
#include "sound/sound_setup.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint32_t fragmentBytes = 3528;  // 20 ms at 44,100 Hz, stereo, 16-bit
constexpr std::uint32_t ringBytes = 16 * fragmentBytes;

// A stream ring in plain memory whose play cursor sits one fragment short of half a ring behind
// where the last write ended, so every Update finds the lead one fragment short and mixes one.
class PlainRingDevice final : public platform::SoundDevice {
public:
    platform::SoundDeviceHandle createDevice() override { return 1; }
    bool setCooperativeLevel(platform::SoundDeviceHandle, platform::CooperativeWindow, std::uint32_t) override {
        return true;
    }
    platform::SoundBufferHandle createBuffer(platform::SoundDeviceHandle,
                                             const platform::BufferDescription& description) override {
        if (description.flags & platform::DSBCAPS_PRIMARYBUFFER) return 1;
        ring.assign(description.bufferBytes, 0);
        return 2;
    }
    bool setFormat(platform::SoundBufferHandle, const platform::WaveFormat&) override { return true; }
    bool play(platform::SoundBufferHandle, std::uint32_t) override { return true; }
    bool stop(platform::SoundBufferHandle) override { return true; }
    void reconnectLostOutput() override {}
    bool getCurrentPosition(platform::SoundBufferHandle, std::uint32_t& play, std::uint32_t& write) override {
        play = write = (writeEnd + ringBytes / 2 + fragmentBytes) % ringBytes;
        return true;
    }
    bool lock(platform::SoundBufferHandle, std::uint32_t offset, std::uint32_t bytes, void*& memory,
              std::uint32_t& locked) override {
        memory = ring.data() + offset;
        locked = bytes;
        writeEnd = (offset + bytes) % std::uint32_t(ring.size());
        return true;
    }
    bool unlock(platform::SoundBufferHandle, void*, std::uint32_t) override { return true; }
    bool setCurrentPosition(platform::SoundBufferHandle, std::uint32_t position) override {
        writeEnd = position;
        return true;
    }
    std::uint32_t underRuns(platform::SoundBufferHandle) override { return 0; }
    void release(platform::SoundDeviceHandle) override {}

private:
    std::vector<std::uint8_t> ring;
    std::uint32_t writeEnd = 0;  // byte offset
};

// libmikmod set up as the intro sets it up, playing the embedded module.
struct IntroMusic {
    PlainRingDevice device;
    MODULE* module = nullptr;
    IntroMusic() {
        platform::installSoundDevice(&device);
        if (!Sound_Setup(44100, 1, 1, 1, 32, 32, 16)) return;
        module = Player_LoadResource(137, 32, 0);
        Player_Start(module);
    }
    ~IntroMusic() {
        if (module) {
            Player_Stop();
            Player_Free(module);
        }
        Sound_Shutdown();
        platform::installSoundDevice(nullptr);
    }
};

IntroMusic* music = nullptr;

void DsRawUpdateOfOneFragment(benchmark::State& state) {
    if (!music->module) return state.SkipWithError("the intro's module did not load");
    Player_SetPosition(0);  // both mix the same stretch of the song
    for (auto _ : state) DsRaw_Update();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * fragmentBytes);
}

void MixerIntoPlainMemoryFloor(benchmark::State& state) {
    if (!music->module) return state.SkipWithError("the intro's module did not load");
    Player_SetPosition(0);
    // Memory the size of the driver's ring, gone through fragment by fragment as the driver does.
    std::vector<SBYTE> ring(ringBytes);
    std::uint32_t at = 0;
    for (auto _ : state) {
        VC_WriteBytes(ring.data() + at, fragmentBytes);
        benchmark::DoNotOptimize(ring.data());
        at = (at + fragmentBytes) % ringBytes;
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * fragmentBytes);
}

BENCHMARK(MixerIntoPlainMemoryFloor)->Repetitions(5);
BENCHMARK(DsRawUpdateOfOneFragment)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
    benchmark::Initialize(&argc, argv);
    IntroMusic intro;
    music = &intro;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
