// Writes the first seconds of the intro's music as libmikmod's software mixer renders it, set up
// as the intro sets it up: 44,100 Hz 16-bit stereo, little-endian, to a file.
// Usage: intro_sound_reference <seconds> <file>
#include "platform/process/resources.h"
#include "sound/intro_sound.h"
#include "sound/module_render.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    const long seconds = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: intro_sound_reference <seconds> <file>\n");
        return 2;
    }
    platform::useResourceTable(&platform::introResources);
    const platform::ResourceHandle module = platform::findResource(introSound::moduleId, "RT_RCDATA");
    constexpr std::uint16_t mode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
    const std::vector<std::int16_t> samples =
        module ? renderModule(platform::lockResource(module), platform::sizeofResource(module), introSound::mixFreq,
                              mode, std::size_t(seconds) * introSound::mixFreq)
               : std::vector<std::int16_t>{};
    if (samples.empty()) {
        std::fprintf(stderr, "intro_sound_reference: the intro's music does not load\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out && std::fwrite(samples.data(), sizeof samples[0], samples.size(), out) == samples.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "intro_sound_reference: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
