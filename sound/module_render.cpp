// libmikmod's own rendering of a module, through the memory driver.
#include "sound/module_render.h"

#include "sound/intro_sound.h"
#include "sound/memory_render_driver.h"
#include "sound/sound_setup.h"

#include <limits>
#include <stdexcept>

// Starts libmikmod on the memory driver, loads and starts one module, then mixes it into vectors
// on request. When the library does not initialise or the module does not load, module_ stays null
// and render returns an empty vector. initialised_ is kept apart from module_, so the destructor
// shuts the library down even after a failed load.
ModuleRender::ModuleRender(const void* bytes, std::size_t size, std::uint16_t mixFreq, std::uint16_t mode)
    : channels_(mode & DMODE_STEREO ? 2 : 1) {
    // Checked before the library starts, because a constructor that throws gets no destructor call
    // to shut it down.
    if (!(mode & DMODE_16BITS)) throw std::invalid_argument("ModuleRender renders 16-bit samples only");
    initialised_ = Sound_Start(MixTarget::Memory, mixFreq, mode, introSound::musicVoices, introSound::sfxVoices);
    if (!initialised_) return;
    module_ = Player_LoadMem(static_cast<const char*>(bytes), static_cast<int>(size), introSound::moduleChannels, 0);
    if (module_) Player_Start(module_);
}

ModuleRender::~ModuleRender() {
    if (module_) {
        Player_Stop();
        Player_Free(module_);
    }
    if (initialised_) MikMod_Exit();
}

std::vector<std::int16_t> ModuleRender::render(std::size_t frames) {
    if (!module_) return {};
    std::vector<std::int16_t> samples(frames * channels_);
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    // Memory_Update casts the byte count to ULONG, which would silently shorten a larger request.
    if (bytes > std::numeric_limits<ULONG>::max()) throw std::invalid_argument("ModuleRender: too long for one mix");
    // One request: see the header for why it is not cut into pieces.
    MemoryRender_RequestMix(samples.data(), bytes);
    MikMod_Update();
    samples.resize(MemoryRender_BytesMixed() / sizeof(std::int16_t));
    return samples;
}

std::vector<std::int16_t> renderModule(const void* bytes, std::size_t size, std::uint16_t mixFreq,
                                       std::uint16_t mode, std::size_t frames) {
    ModuleRender render(bytes, size, mixFreq, mode);
    return render.render(frames);
}

