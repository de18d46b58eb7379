// The intro's four pictures loaded through the builder (decode, draw, convert, upload) on a
// headless Mesa context, against SDL2_image decoding the same bytes alone: the floor.
// Run: build-*/bench/textures/picture_load_bench
#include "platform/resources.h"
#include "textures/image_texture_builder.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct IntroPicture {
    std::uint16_t id;
    std::int32_t kind;
};

// The scene's pictures: greetings, orange, burst, logo.
constexpr IntroPicture introPictures[] = {{133, Picture}, {135, Picture}, {142, Picture}, {143, KeyedPicture}};

void builderLoadsTheFourPictures(benchmark::State& state) {
    ImageTextureBuilder builder;
    TextureInfo textures[4] = {};
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            if (!builder.loadFromResource(introPictures[i].id, "RT_RCDATA", textures[i], introPictures[i].kind))
                state.SkipWithError("a picture did not load");
        glFinish();
        state.PauseTiming();
        for (const TextureInfo& texture : textures) glDeleteTextures(1, &texture.textureId);
        state.ResumeTiming();
    }
}

void sdlImageDecodesTheFourPictures(benchmark::State& state) {
    for (auto _ : state) {
        for (const IntroPicture& picture : introPictures) {
            const platform::ResourceHandle resource = platform::findResource(picture.id, "RT_RCDATA");
            SDL_RWops* stream = SDL_RWFromConstMem(platform::lockResource(resource),
                                                   static_cast<int>(platform::sizeofResource(resource)));
            SDL_Surface* surface = IMG_Load_RW(stream, 1);
            if (!surface) state.SkipWithError("a picture did not decode");
            benchmark::DoNotOptimize(surface);
            SDL_FreeSurface(surface);
        }
    }
}

BENCHMARK(builderLoadsTheFourPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(sdlImageDecodesTheFourPictures)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
