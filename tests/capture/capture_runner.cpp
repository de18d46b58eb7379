// The recorder as its own small program, for the end-to-end and signal tests:
// capture_runner FILE FPS SECONDS|song WIDTHxHEIGHT
#include "capture/record_intro.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: capture_runner FILE FPS SECONDS|song WIDTHxHEIGHT\n");
        return 2;
    }
    CaptureSettings settings;
    settings.file = argv[1];
    settings.fps = std::atoi(argv[2]);
    if (std::string(argv[3]) != "song") settings.seconds = std::atof(argv[3]);
    if (std::sscanf(argv[4], "%dx%d", &settings.width, &settings.height) != 2) return 2;
    return recordIntro(settings);
}
