// The intro's four pictures loaded through the builder (screen, decode, draw, convert,
// upload) on a headless Mesa context, against TurboJPEG and giflib decoding the same bytes
// alone: the floor. Then a 20-megapixel JPEG into a 256 x 256 bitmap (decoded at 1/8)
// against its full decode, in time and in peak memory.
// Run: build/bench/textures/picture_load_bench
#include "large_jpeg.h"
#include "platform/process/resources.h"
#include "textures/image_texture_builder.h"
#include "textures/picture_bitmap.h"
#include "textures/pixel_conversion.h"

#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <turbojpeg.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Times three ways of turning the intro's pictures into pixels and two ways of reading a large
// JPEG, then compares their medians. main points the resource lookup at the intro's table and
// creates a GL context before the benchmarks run, since the builder's uploads need one. The
// reporter collects medians during the runs, and main prints ratios from them afterwards. Peak
// memory is measured last, in forked children, outside the timed loops.
struct IntroPicture {
    std::uint16_t id;
    SourceKind kind;
};

// The scene's pictures: greetings, orange, burst (JPEG), logo (GIF).
constexpr IntroPicture introPictures[] = {{133, SourceKind::Picture},
                                          {135, SourceKind::Picture},
                                          {142, SourceKind::Picture},
                                          {143, SourceKind::KeyedPicture}};

void builderLoadsTheFourPictures(benchmark::State& state) {
    ImageTextureBuilder builder;
    TextureInfo textures[4] = {};
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            if (!builder.loadFromResource(introPictures[i].id, "RT_RCDATA", textures[i], introPictures[i].kind))
                state.SkipWithError("a picture did not load");
        // GL may queue the uploads and return early; waiting here brings their cost into the timed
        // part.
        glFinish();
        // Deleting is not part of a load, so the clock stops for it; without the deletion, each
        // iteration would leave four more textures behind.
        state.PauseTiming();
        for (const TextureInfo& texture : textures) glDeleteTextures(1, &texture.textureId);
        state.ResumeTiming();
    }
}

// The same loads without the GL: screen, decode, draw and convert into the bitmaps only.
void bitmapsOfTheFourPictures(benchmark::State& state) {
    for (auto _ : state)
        for (const IntroPicture& picture : introPictures) {
            const platform::ResourceBytes bytes = platform::resourceBytes(picture.id, "RT_RCDATA");
            const PictureBitmap bitmap = drawPictureBitmap(bytes.bytes, bytes.size, {16384, true});
            if (bitmap.refusal != LoadRefusal::none) state.SkipWithError("a picture did not load");
            convertPixelsPlain(bitmap.pixels.get(), std::size_t(bitmap.width) * bitmap.height);
            benchmark::DoNotOptimize(bitmap.pixels.get());
        }
}

// A read position in bytes owned elsewhere: readGif moves it forward, so next + left stays at the
// end of the data.
struct GifSource {
    const std::uint8_t* next;
    std::size_t left;
};

// giflib's input callback: it copies what is wanted or what is left, whichever is less. With 10
// bytes left and 255 wanted it returns 10, then 0 on the next call; a count below the wanted one
// is how giflib learns that the data has ended.
int readGif(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t count = std::min(std::size_t(wanted), source->left);
    std::copy(source->next, source->next + count, out);
    source->next += count;
    source->left -= count;
    return int(count);
}

// Each JPEG into BGRA pixels of its own size, the GIF into its palette indices.
bool bareDecode(tjhandle decoder, const platform::ResourceBytes& picture, std::vector<std::uint8_t>& pixels) {
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;
    // The header check also tells the formats apart: TurboJPEG rejects a GIF's header, and control
    // falls through to giflib.
    if (tjDecompressHeader3(decoder, picture.bytes, picture.size, &width, &height, &subsampling, &colourSpace) == 0) {
        // The caller passes the same vector each time and resize keeps its capacity, so once the
        // largest JPEG has been decoded the buffer is not allocated again.
        pixels.resize(std::size_t(width) * height * 4);
        return tjDecompress2(decoder, picture.bytes, picture.size, pixels.data(), width, width * 4, height, TJPF_BGRA,
                             0) == 0;
    }
    GifSource source{picture.bytes, picture.size};
    GifFileType* gif = DGifOpen(&source, readGif, nullptr);
    const bool decoded = gif && DGifSlurp(gif) == GIF_OK;
    DGifCloseFile(gif, nullptr);
    return decoded;
}

void bareDecodersDecodeTheFourPictures(benchmark::State& state) {
    tjhandle decoder = tjInitDecompress();
    std::vector<std::uint8_t> pixels;
    for (auto _ : state)
        for (const IntroPicture& picture : introPictures) {
            if (!bareDecode(decoder, platform::resourceBytes(picture.id, "RT_RCDATA"), pixels))
                state.SkipWithError("a picture did not decode");
            benchmark::DoNotOptimize(pixels.data());
        }
    tjDestroy(decoder);
}

// The JPEG is made on the first call and kept until the program ends, so later calls cost nothing
// more.
const std::vector<std::uint8_t>& largeJpeg() {
    static const std::vector<std::uint8_t> bytes = bench::largeJpeg();
    return bytes;
}

void drawLargeJpegInto256(const std::vector<std::uint8_t>& jpeg) {
    const PictureBitmap bitmap = drawPictureBitmap(jpeg.data(), jpeg.size(), {256, true});
    if (bitmap.refusal != LoadRefusal::none) std::fprintf(stderr, "large JPEG refused: %s\n", refusalName(bitmap.refusal));
    benchmark::DoNotOptimize(bitmap.pixels.get());
}

// The output buffer alone is 5472 * 3648 * 4 = 79,847,424 bytes, about 76.1 MiB, and the vector
// fills it with zeros before decoding, so all of it counts in the peak memory.
void fullDecode(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::uint8_t> pixels(std::size_t(bench::largeJpegWidth) * bench::largeJpegHeight * 4);
    tjhandle decoder = tjInitDecompress();
    tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), bench::largeJpegWidth, 0, bench::largeJpegHeight,
                  TJPF_BGRA, 0);
    tjDestroy(decoder);
    benchmark::DoNotOptimize(pixels.data());
}

void jpeg20MegapixelsInto256Bitmap(benchmark::State& state) {
    for (auto _ : state) drawLargeJpegInto256(largeJpeg());
}

void jpeg20MegapixelsFullDecode(benchmark::State& state) {
    for (auto _ : state) fullDecode(largeJpeg());
}

// BENCHMARK registers each function under its own name, which the strings given to printRatio in
// main must match. The repetitions are what give the library a median to report.
BENCHMARK(builderLoadsTheFourPictures)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(bitmapsOfTheFourPictures)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(bareDecodersDecodeTheFourPictures)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly();
BENCHMARK(jpeg20MegapixelsInto256Bitmap)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();
BENCHMARK(jpeg20MegapixelsFullDecode)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly();

// Keeps the medians, to print each pair's ratio after the table.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Only the median rows are kept. Their times are in each benchmark's own unit, so a ratio
        // holds only between two registered with the same Unit, as the pairs in main are.
        for (const Run& run : runs)
            if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing unless both medians were recorded, as when a command-line filter leaves one
    // benchmark out. Medians of 300 and 200 print as 1.500.
    void printRatio(const char* what, const std::string& measured, const std::string& floor) const {
        if (medians_.count(measured) && medians_.count(floor))
            std::printf("%s: %.3f x (median %s / median %s)\n", what, medians_.at(measured) / medians_.at(floor),
                        measured.c_str(), floor.c_str());
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
    // SDL reads the hint when the video subsystem starts, so it must be set before SDL_Init.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // A null context also covers a window that could not be made, since creating the context is
    // then skipped.
    if (!context) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("four pictures into textures against the bare decoders", "builderLoadsTheFourPictures",
                        "bareDecodersDecodeTheFourPictures");
    reporter.printRatio("the same without the GL upload against the bare decoders", "bitmapsOfTheFourPictures",
                        "bareDecodersDecodeTheFourPictures");
    reporter.printRatio("20-megapixel JPEG into 256 x 256 against its full decode", "jpeg20MegapixelsInto256Bitmap",
                        "jpeg20MegapixelsFullDecode");
    // The argument is evaluated in this process before the fork, so the children inherit the
    // finished JPEG instead of making it within the measured step.
    const long into256 = bench::peakBytesAbove(largeJpeg(), [] { drawLargeJpegInto256(largeJpeg()); });
    const long full = bench::peakBytesAbove(largeJpeg(), [] { fullDecode(largeJpeg()); });
    std::printf("20-megapixel JPEG (%zu bytes), peak memory above reading its bytes: into 256 x 256 %.1f MiB, "
                "full decode %.1f MiB\n",
                largeJpeg().size(), into256 / 1048576.0, full / 1048576.0);
    benchmark::Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
