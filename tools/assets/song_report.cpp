// song_report <module>: how the song sounds as the intro plays it, measured over the whole
// song (up to its loop): the level of each side, overall and per band, the loudness of
// the mix and of each channel heard alone.
// song_report --raw <file> [from s] [to s]: the same measures of a recording, 44,100 Hz,
// 16-bit stereo, little-endian, e.g. what SDL's disk audio driver wrote while the
// intro ran (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=file).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/assets/song_render.h"
#include "tools/assets/sound_measures.h"

namespace {

std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void printSides(const char* what, const assets::SideLevels& levels) {
    std::printf("  %-16s left %7.2f dBFS  right %7.2f dBFS  right - left %+6.2f dB\n", what, levels.left,
                levels.right, levels.rightOverLeft());
}

void reportMix(const assets::StereoSamples& mix) {
    std::printf("length %.2f s\n", mix.size() / 2.0 / assets::songRate);
    std::printf("mix: loudness %.2f LUFS\n", assets::loudness(mix, assets::songRate));
    printSides("whole band", assets::sideLevels(mix));
    for (const assets::Band& band : assets::reportBands())
        printSides(band.name, assets::bandLevels(mix, assets::songRate, band));
}

int reportModule(const char* path) {
    const auto module = readFile(path);
    const assets::StereoSamples mix = assets::renderSong(module);
    if (mix.empty()) {
        std::fprintf(stderr, "song_report: libmikmod does not load %s\n", path);
        return 1;
    }
    reportMix(mix);
    for (int channel = 0; channel < 4; ++channel) {
        const assets::StereoSamples alone = assets::renderSong(module, {channel});
        std::printf("channel %d alone: loudness %.2f LUFS\n", channel, assets::loudness(alone, assets::songRate));
        printSides("whole band", assets::sideLevels(alone));
        printSides(assets::reportBands()[0].name, assets::bandLevels(alone, assets::songRate, assets::reportBands()[0]));
    }
    return 0;
}

int reportRecording(const char* path, double from, double to) {
    const auto bytes = readFile(path);
    assets::StereoSamples recording(bytes.size() / 2);
    std::memcpy(recording.data(), bytes.data(), recording.size() * 2);
    const auto frame = [&](double seconds) {
        return std::min(recording.size() / 2, static_cast<std::size_t>(seconds * assets::songRate));
    };
    const std::size_t first = frame(from), last = to > 0 ? frame(to) : recording.size() / 2;
    if (first >= last) {
        std::fprintf(stderr, "song_report: nothing recorded between %.2f and %.2f s\n", from, to);
        return 1;
    }
    reportMix({recording.begin() + 2 * first, recording.begin() + 2 * last});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return reportModule(argv[1]);
    if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "--raw") == 0)
        return reportRecording(argv[2], argc > 3 ? std::atof(argv[3]) : 0.0, argc > 4 ? std::atof(argv[4]) : 0.0);
    std::fprintf(stderr, "usage: song_report <module> | song_report --raw <file> [from s] [to s]\n");
    return 2;
}
