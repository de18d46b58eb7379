// make_assets <folder>: writes the intro's pictures and music into the folder.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/assets/pictures.h"
#include "tools/assets/protracker_module.h"
#include "tools/assets/song.h"

namespace {

// Generates five asset files, one after another, from the fixed font paths and the built-in song,
// and writes each into the folder named on the command line.
const assets::Fonts debianFonts = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its failed state, so this one test also reports a folder
    // that does not exist.
    if (!out) std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The && chain stops at the first failed write: later assets are not even generated, while
    // files already written stay in the folder.
    const bool written = writeFile(folder + "/greetings.jpg", assets::makeGreetingsPicture(debianFonts)) &&
                         writeFile(folder + "/orange.jpg", assets::makeOrangePicture()) &&
                         writeFile(folder + "/burst.jpg", assets::makeBurstPicture()) &&
                         writeFile(folder + "/logo.gif", assets::makeLogoPicture(debianFonts)) &&
                         writeFile(folder + "/music.mod", assets::encodeModule(assets::composeSong()));
    return written ? 0 : 1;
}
