// Through the tests' libmikmod renderer, which sets the library up as the intro does.
#include "tools/assets/song_render.h"

#include <algorithm>

#include "sound/module_render.h"

namespace assets {
namespace {

constexpr std::uint16_t introMode = 0x020F;  // soft music and effects, stereo, 16 bits, interpolated
constexpr std::size_t step = 441;            // frames, 10 ms
constexpr std::size_t limit = 200u * songRate;

}  // namespace

StereoSamples renderSong(const std::vector<std::uint8_t>& module, const std::vector<int>& heard) {
    ModuleRender render(module.data(), module.size(), songRate, introMode);
    MODULE* song = render.module();
    if (!song) return {};
    if (!heard.empty())
        for (int channel = 0; channel < song->numchn; ++channel)
            if (std::find(heard.begin(), heard.end(), channel) == heard.end()) Player_Mute(channel);
    StereoSamples samples;
    int position = song->sngpos;
    while (samples.size() < 2 * limit) {
        const auto piece = render.render(step);
        if (song->sngpos < position) break;  // the first 10 ms of the loop are left out
        position = song->sngpos;
        samples.insert(samples.end(), piece.begin(), piece.end());
    }
    return samples;
}

}  // namespace assets
