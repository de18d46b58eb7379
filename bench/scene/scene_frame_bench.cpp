// CPU time of one intro frame, the four layers at 640 x 480, against a clear-and-swap floor,
// on a headless Mesa context; and the heap allocations each frame makes.
// Run: build-*/bench/scene/scene_frame_bench
#include "platform/process/resources.h"
#include "platform/window/offscreen_gl.h"
#include "scene/intro_layers.h"
#include "scene/scene_projection.h"
#include "scene/scene_setup.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

// Every allocation of the process, Mesa's worker threads included, goes through these; the
// program's own code is C++, so what it allocated would show in operator new as well.
namespace {
std::atomic<std::uint64_t> mallocCalls{0};
std::atomic<std::uint64_t> newCalls{0};
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* malloc(std::size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(block, size);
}
}

void* operator new(std::size_t size) {
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* block = malloc(size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete(void* block, std::size_t) noexcept { __libc_free(block); }

namespace {

constexpr int frameWidth = 640;
constexpr int frameHeight = 480;

platform::OffscreenGl offscreen;

bool openHeadlessScene() {
    if (!offscreen.open(frameWidth, frameHeight)) return false;
    projectScene({0, 0, frameWidth, frameHeight});
    return setUpScene();
}

// The frame ends with glFinish so that each iteration pays for its own rendering. Allocations
// are counted inside the frame only, not in the harness around it.
template <typename DrawFrame>
void runFrames(benchmark::State& state, DrawFrame drawFrame) {
    const auto time = std::uint32_t(state.range(0));
    std::uint64_t mallocs = 0, news = 0;
    for (auto _ : state) {
        const std::uint64_t mallocsBefore = mallocCalls.load(), newsBefore = newCalls.load();
        drawFrame(time);
        offscreen.swapBuffers();
        glFinish();
        mallocs += mallocCalls.load() - mallocsBefore;
        news += newCalls.load() - newsBefore;
    }
    const double frames = double(state.iterations());
    state.counters["mallocs/frame"] = double(mallocs) / frames;
    state.counters["news/frame"] = double(news) / frames;
}

void BM_ClearAndSwap(benchmark::State& state) {
    runFrames(state, [](std::uint32_t) { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
}

void BM_FourLayers(benchmark::State& state) {
    runFrames(state, drawIntroFrame);
}

// Intro times: before the bursts, with bursts and greeting line 4, with bursts and no greeting.
// Each is timed twice: CPU of the whole process (llvmpipe rasterises on worker threads) and of
// the calling thread alone.
void registerFrameBenchmarks() {
    for (bool wholeProcess : {true, false}) {
        auto* floor = benchmark::RegisterBenchmark("BM_ClearAndSwap", BM_ClearAndSwap)->Arg(12000);
        auto* layers = benchmark::RegisterBenchmark("BM_FourLayers", BM_FourLayers)->Arg(12000)->Arg(35000)->Arg(120000);
        for (auto* bench : {floor, layers}) {
            bench->UseRealTime()->Unit(benchmark::kMicrosecond);
            if (wholeProcess) bench->MeasureProcessCPUTime();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::useResourceTable(&platform::introResources);
    if (!openHeadlessScene()) {
        std::fprintf(stderr, "no headless GL context: %s\n", offscreen.error().c_str());
        return 1;
    }
    registerFrameBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
