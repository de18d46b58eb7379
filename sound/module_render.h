// Renders a tracker module to PCM with libmikmod's own software mixer: the reference the
// tests, the asset tools and the benchmarks compare the intro's sound with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <mikmod.h>

// One module played from its first row, libmikmod started as the intro starts it
// (Sound_Start) with md_mixfreq and md_mode as given and the intro's voices, then the
// module loaded from memory (at most the intro's channels, not curious) and started.
// The player keeps its defaults (loop on, wrap off), so a backward position jump
// (Bxx) is followed and a song that jumps back to its start plays forever.
//
// Mixing goes through MemoryRenderDriver, so the output does not depend on time or on
// any device and is the same on every run. Each render() is one call of the mixer, which
// cuts it at the song's ticks by itself. How the frames are cut into render() calls does
// matter: libmikmod's mixer restarts its 64-frame volume ramp (its click removal) at
// every call, so a call that begins inside a tick gives other samples than one mix of
// the same stretch. Calls that begin on ticks (or one call for everything) give the
// reference.
// libmikmod is one global library: only one ModuleRender may exist at a time, on
// one thread, and nothing else may hold libmikmod initialised meanwhile; it and the
// intro's set-up may run in one process in either order.
class ModuleRender {
public:
    ModuleRender(const void* bytes, std::size_t size, std::uint16_t mixFreq, std::uint16_t mode);
    ~ModuleRender();
    ModuleRender(const ModuleRender&) = delete;
    ModuleRender& operator=(const ModuleRender&) = delete;

    // The loaded module, or nullptr when libmikmod did not initialise or load it.
    MODULE* module() const { return module_; }

    // The next `frames` frames, 16-bit signed samples, interleaved left/right when
    // the mode holds DMODE_STEREO. The mode must hold DMODE_16BITS.
    std::vector<std::int16_t> render(std::size_t frames);

private:
    MODULE* module_ = nullptr;
    bool initialised_ = false;
    std::size_t channels_;
};

// The first `frames` frames of the module, as ModuleRender gives them; empty when
// the module does not load.
std::vector<std::int16_t> renderModule(const void* bytes, std::size_t size, std::uint16_t mixFreq,
                                       std::uint16_t mode, std::size_t frames);

