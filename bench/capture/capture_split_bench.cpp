// Where a recording's time goes: rendering, read-back, mixing, conversion and writing (encoding
// and muxing) per frame, at 60 fps into .mp4 and .mkv at 640 x 480 or the size given, and the
// whole recorder's speed as a multiple of real time two ways in one run: the stages one after another (timed), and
// recordIntro end to end, which draws and converts several frames at once on threads of their
// own while it writes the frames before them.
// Run: build/bench/capture/capture_split_bench [seconds] [runs] [folder] [WxH]
#include "capture/frame_clock.h"
#include "capture/frame_renderer.h"
#include "capture/container_formats.h"
#include "capture/lockstep_music.h"
#include "capture/media_writer.h"
#include "capture/output_file.h"
#include "capture/picture_converter.h"
#include "capture/record_intro.h"
#include "capture/sound_encoder.h"
#include "platform/process/resources.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

int width = 640, height = 480;  // or as given
constexpr int fps = 60;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct StageTimes {
    std::vector<double> render, readBack, mix, convert, write;  // ms per frame
    double wholeLoop = 0;                                         // ms, every frame one stage after another
};

// The recorder's stages one after another, each timed on its own; glFinish ends the rendering
// so that the read-back does not pay for it.
bool timeStages(const std::string& file, long long frames, StageTimes& times) {
    FrameRenderer renderer;
    PictureConverter converter;
    OutputFile output;
    MediaWriter writer;
    LockstepMusic music;
    std::string problem = renderer.open(width, height);
    if (problem.empty()) problem = converter.open(width, height, containerForFile(file)->pixels);
    if (problem.empty() && !output.create(file)) problem = output.error();
    if (problem.empty()) problem = writer.open(output, *containerForFile(file), width, height, fps);
    if (problem.empty()) problem = music.open();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
        return false;
    }
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    AVFrame* picture = converter.newPicture();
    if (!picture) {
        std::fprintf(stderr, "%s: out of memory\n", file.c_str());
        return false;
    }
    std::vector<std::int16_t> samples(std::size_t(mixRate / fps + 1) * mixChannels);
    const auto loopStart = Clock::now();
    for (long long n = 0; n < frames; ++n) {
        auto start = Clock::now();
        renderer.render(introTimeOfFrame(n, fps), 1.0f);
        glFinish();
        times.render.push_back(millisecondsSince(start));
        start = Clock::now();
        renderer.readBack(pixels.data());
        times.readBack.push_back(millisecondsSince(start));
        start = Clock::now();
        const int share = sampleFramesOfFrame(n, fps, mixRate);
        music.mix(samples.data(), std::size_t(share));
        times.mix.push_back(millisecondsSince(start));
        start = Clock::now();
        problem = converter.convert(pixels.data(), picture);
        times.convert.push_back(millisecondsSince(start));
        start = Clock::now();
        if (problem.empty()) problem = writer.writeFrame(picture, samples.data(), std::size_t(share));
        times.write.push_back(millisecondsSince(start));
        if (!problem.empty()) break;
    }
    av_frame_free(&picture);
    if (problem.empty()) problem = writer.finish();
    if (problem.empty() && !output.commit()) problem = output.error();
    times.wholeLoop = millisecondsSince(loopStart);
    if (!problem.empty()) std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
    return problem.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string folder = argc > 3 ? argv[3] : "/tmp";
    if (argc > 4 && std::sscanf(argv[4], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: capture_split_bench [seconds] [runs] [folder] [WxH]\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    platform::useResourceTable(&platform::introResources);  // the module the recording plays
    const long long frames = captureFrameCount(seconds, fps);
    std::printf("%d x %d at %d fps, %.1f s (%lld frames), %d runs each; medians, stages in ms per frame\n", width,
                height, fps, seconds, frames, runs);
    std::printf("%-5s %8s %9s %6s %8s %8s %8s | %15s %15s %7s\n", "file", "render", "read-back", "mix", "convert",
                "write", "sum", "one-by-one x rt", "overlapped x rt", "ratio");
    for (const char* extension : {".mp4", ".mkv"}) {
        const std::string file = folder + "/capture_bench" + extension;
        StageTimes times;
        std::vector<double> oneByOne, overlapped;
        for (int run = 0; run < runs; ++run) {
            // Alternating, so a change in the machine's load falls on both.
            if (!timeStages(file, frames, times)) return 1;
            oneByOne.push_back(seconds * 1000.0 / times.wholeLoop);
            CaptureSettings settings;
            settings.file = file;
            settings.seconds = seconds;
            settings.width = width;
            settings.height = height;
            const auto start = Clock::now();
            if (recordIntro(settings) != 0) return 1;
            overlapped.push_back(seconds * 1000.0 / millisecondsSince(start));
        }
        const double sum = median(times.render) + median(times.readBack) + median(times.mix) +
                           median(times.convert) + median(times.write);
        std::printf("%-5s %8.2f %9.2f %6.2f %8.2f %8.2f %8.2f | %14.1fx %14.1fx %6.2fx\n", extension,
                    median(times.render), median(times.readBack), median(times.mix), median(times.convert),
                    median(times.write), sum, median(oneByOne), median(overlapped),
                    median(overlapped) / median(oneByOne));
        std::remove(file.c_str());
    }
    return 0;
}
