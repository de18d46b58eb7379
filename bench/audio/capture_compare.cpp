// Compares a capture of the intro's sound (SDL's disk driver: 44,100 Hz stereo 16-bit) with
// libmikmod's own rendering of the module, in 10 ms windows: how many windows hold sound played
// again (a jump back in the song), silence inserted for want of fresh sound, sound that is
// neither, and how far the song ends behind the device's clock.
// Usage: capture_compare <capture.raw> <module file>
#include "sound/module_render.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint16_t introMode = DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX | DMODE_STEREO | DMODE_16BITS | DMODE_INTERP;
constexpr std::size_t rate = 44100;
constexpr std::size_t window = rate / 100;  // 10 ms
constexpr std::size_t keyFrames = 16;       // frames a jump's target is found by

using Frame = std::uint32_t;  // left and right sample together
enum class Kind : std::uint8_t { before, inOrder, repeated, silence, unknown };

std::vector<Frame> framesOf(const std::vector<char>& bytes) {
    std::vector<Frame> frames(bytes.size() / 4);
    std::memcpy(frames.data(), bytes.data(), frames.size() * 4);
    return frames;
}

std::uint64_t keyAt(const std::vector<Frame>& frames, std::size_t at) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < keyFrames; ++i) hash = (hash ^ frames[at + i]) * 1099511628211ull;
    return hash;
}

// Every position of the rendering by the hash of the frames starting there.
struct Index {
    explicit Index(const std::vector<Frame>& song) : song(song) {
        for (std::size_t at = 0; at + keyFrames <= song.size(); ++at) entries.push_back({keyAt(song, at), at});
        std::sort(entries.begin(), entries.end());
    }
    // The position nearest to near whose frames equal played's from at on, or none.
    bool find(const std::vector<Frame>& played, std::size_t at, std::size_t near, std::size_t& found) const {
        if (at + keyFrames > played.size()) return false;
        const std::pair<std::uint64_t, std::size_t> key{keyAt(played, at), 0};
        bool any = false;
        for (auto it = std::lower_bound(entries.begin(), entries.end(), key); it != entries.end() && it->first == key.first;
             ++it) {
            const std::size_t q = it->second;
            if (!std::equal(played.begin() + long(at), played.begin() + long(at + keyFrames), song.begin() + long(q)))
                continue;
            const auto distance = [&](std::size_t x) { return x > near ? x - near : near - x; };
            if (!any || distance(q) < distance(found)) found = q;
            any = true;
        }
        return any;
    }
    const std::vector<Frame>& song;
    std::vector<std::pair<std::uint64_t, std::size_t>> entries;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: capture_compare <capture.raw> <module file>\n");
        return 2;
    }
    std::ifstream captureFile(argv[1], std::ios::binary), moduleFile(argv[2], std::ios::binary);
    const std::vector<char> captureBytes{std::istreambuf_iterator<char>(captureFile), {}};
    const std::vector<char> module{std::istreambuf_iterator<char>(moduleFile), {}};
    const std::vector<Frame> played = framesOf(captureBytes);
    const std::vector<std::int16_t> rendered =
        renderModule(module.data(), module.size(), rate, introMode, played.size() + rate);
    std::vector<Frame> song(rendered.size() / 2);
    std::memcpy(song.data(), rendered.data(), song.size() * 4);
    if (song.empty()) {
        std::fprintf(stderr, "the module did not render\n");
        return 1;
    }
    const Index index(song);

    std::vector<Kind> kinds(played.size(), Kind::before);
    // Both sides are taken from their first sound on.
    const std::size_t songStart = std::size_t(std::find_if(song.begin(), song.end(), [](Frame f) { return f != 0; }) -
                                              song.begin());
    std::size_t e = songStart, furthest = songStart, jumpsBack = 0, jumpsForward = 0, firstSound = played.size();
    for (std::size_t p = 0; p < played.size(); ++p) {
        const bool silent = played[p] == 0;
        if (firstSound == played.size() && silent) continue;  // the device runs before the music
        firstSound = std::min(firstSound, p);
        if (e < song.size() && played[p] == song[e]) {
        } else if (silent) {
            kinds[p] = Kind::silence;
            continue;
        } else if (std::size_t q = 0; index.find(played, p, furthest, q)) {
            ++(q < e ? jumpsBack : jumpsForward);
            e = q;
        } else {
            kinds[p] = Kind::unknown;
            continue;
        }
        kinds[p] = e < furthest ? Kind::repeated : Kind::inOrder;
        furthest = std::max(furthest, ++e);
    }

    std::size_t windows = 0, repeated = 0, silence = 0, unknown = 0, exact = 0;
    for (std::size_t w = firstSound; w + window <= played.size(); w += window) {
        const auto begin = kinds.begin() + long(w), end = begin + long(window);
        ++windows;
        if (std::count(begin, end, Kind::repeated)) ++repeated;
        else if (std::count(begin, end, Kind::unknown)) ++unknown;
        else if (std::count(begin, end, Kind::silence)) ++silence;
        else ++exact;
    }
    const std::size_t sounding = played.size() - std::min(firstSound, played.size());
    std::printf("captured %.1f s, music from %.2f s\n", double(played.size()) / rate, double(firstSound) / rate);
    std::printf("windows of 10 ms %zu: exact %zu, repeated %zu, silent %zu, other %zu\n", windows, exact, repeated,
                silence, unknown);
    std::printf("jumps back %zu, jumps forward %zu\n", jumpsBack, jumpsForward);
    std::printf("song ends %.0f ms behind the device clock\n",
                1000.0 * (double(sounding) - double(furthest - songStart)) / rate);
    return 0;
}
