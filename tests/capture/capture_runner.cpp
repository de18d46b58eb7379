// The recorder as its own small program, for the end-to-end and signal tests:
// capture_runner FPS SECONDS|song WIDTHxHEIGHT FILE (the file last, as after morvenhal --capture)
#include "capture/record_intro.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: capture_runner FPS SECONDS|song WIDTHxHEIGHT FILE\n");
        return 2;
    }
    CaptureSettings settings;
    settings.fps = std::atoi(argv[1]);
    if (std::string(argv[2]) != "song") settings.seconds = std::atof(argv[2]);
    if (std::sscanf(argv[3], "%dx%d", &settings.width, &settings.height) != 2) return 2;
    settings.file = argv[4];
    return recordIntro(settings);
}
