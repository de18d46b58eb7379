// libmikmod's software mixer driven straight through VC_WriteBytes, for tests.
#include "tests/support/module_render.h"

#include "music/module_loaders.h"

#include <stdexcept>

namespace testsupport {
namespace {

// The driver claims to be present only while ModuleRender initialises the library,
// so a test process that also registers the intro's own driver still gets that one
// when it initialises libmikmod with md_device 0.
bool opening = false;

BOOL renderIsPresent() { return opening ? 1 : 0; }
int renderInit() { return VC_Init(); }
// The mixing is done by render(), not by the library's update call.
void renderUpdate() {}

MDRIVER renderDriver = {
    nullptr,
    "Test render",
    "Test render driver",
    0,    // no hardware voices
    255,  // software voices
    "testrender",
    "",
    nullptr,
    renderIsPresent,
    VC_SampleLoad,
    VC_SampleUnload,
    VC_SampleSpace,
    VC_SampleLength,
    renderInit,
    VC_Exit,
    nullptr,
    VC_SetNumVoices,
    VC_PlayStart,
    VC_PlayStop,
    renderUpdate,
    nullptr,
    VC_VoiceSetVolume,
    VC_VoiceGetVolume,
    VC_VoiceSetFrequency,
    VC_VoiceGetFrequency,
    VC_VoiceSetPanning,
    VC_VoiceGetPanning,
    VC_VoicePlay,
    VC_VoiceStop,
    VC_VoiceStopped,
    VC_VoiceGetPosition,
    VC_VoiceRealVolume,
};

void registerDriverOnce() {
    static bool registered = false;
    if (registered) return;
    MikMod_RegisterDriver(&renderDriver);
    registered = true;
}

// The library's 1-based number of our driver, for md_device.
UWORD renderDriverOrdinal() {
    for (int ordinal = 1; MDRIVER* driver = MikMod_DriverByOrdinal(ordinal); ++ordinal)
        if (driver == &renderDriver) return static_cast<UWORD>(ordinal);
    return 0;
}

}  // namespace

ModuleRender::ModuleRender(const void* bytes, std::size_t size, std::uint16_t mixFreq, std::uint16_t mode)
    : channels_(mode & DMODE_STEREO ? 2 : 1) {
    if (!(mode & DMODE_16BITS)) throw std::invalid_argument("ModuleRender renders 16-bit samples only");
    registerDriverOnce();
    Sound_RegisterLoadersOnce();  // as the intro's Sound_Setup does, in either order
    md_mixfreq = mixFreq;
    md_mode = mode;
    const UWORD previousDevice = md_device;
    md_device = renderDriverOrdinal();
    opening = true;
    initialised_ = MikMod_Init("") == 0;
    opening = false;
    md_device = previousDevice;
    if (!initialised_) return;
    MikMod_SetNumVoices(32, 32);
    MikMod_EnableOutput();
    module_ = Player_LoadMem(static_cast<const char*>(bytes), static_cast<int>(size), 32, 0);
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
    // VC_WriteBytes takes a byte count that it rounds down to whole frames.
    auto* out = reinterpret_cast<SBYTE*>(samples.data());
    std::size_t bytesLeft = samples.size() * sizeof(std::int16_t);
    while (bytesLeft > 0) {
        const ULONG chunk = static_cast<ULONG>(bytesLeft < (1u << 20) ? bytesLeft : (1u << 20));
        const ULONG written = VC_WriteBytes(out, chunk);
        if (written == 0) break;
        out += written;
        bytesLeft -= written;
    }
    return samples;
}

std::vector<std::int16_t> renderModule(const void* bytes, std::size_t size, std::uint16_t mixFreq,
                                       std::uint16_t mode, std::size_t frames) {
    ModuleRender render(bytes, size, mixFreq, mode);
    return render.render(frames);
}

}  // namespace testsupport
