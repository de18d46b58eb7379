// The recording's pictures, drawn, read back and converted on several threads at once, each with
// an offscreen context and a converter of its own (a frame is a function of its intro time
// alone), and handed out strictly in order. A few slots bound how far ahead they draw.
#pragma once

#include "capture/frame_renderer.h"
#include "capture/picture_converter.h"
#include "options/capture_settings.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;

// Frames drawn at once, each on a thread of its own: a third of the cores, at most 6, since the
// encoders want cores too. Mesa's llvmpipe rasterizes the frames of all its contexts one after
// another, on one set of threads, so the recorder gives it as many threads as well.
int drawingThreads();

// Where frame n of a recording is in the intro, and how dark.
struct PictureTimes {
    std::int64_t startMs = 0;  // the intro time of frame 0
    FrameRate fps;
    bool fadesOut = false;  // darkened as --once fades out, by the intro time
    std::uint32_t introTime(long long n) const;
    float level(long long n) const;
};

class RenderedFrames {
public:
    RenderedFrames() = default;
    ~RenderedFrames() { finish(); }
    RenderedFrames(const RenderedFrames&) = delete;
    RenderedFrames& operator=(const RenderedFrames&) = delete;

    // Opens `workers` renderers of width x height and their converters to `pixels` (on this
    // thread), and starts them on frames 0 to count - 1. Empty on success, else the reason.
    std::string start(int width, int height, AVPixelFormat pixels, const PictureTimes& times, long long count,
                      int workers);
    // The next frame's picture, waiting for it; the caller's until it calls next() again.
    // nullptr once drawing has failed (finish says why).
    AVFrame* next();
    // Ends the threads, leaving the frames they have not handed out; the first problem they met,
    // or empty.
    std::string finish();

private:
    struct Slot {
        AVFrame* picture = nullptr;
        long long frame = -1;  // the frame it holds or is drawn for; -1: free
        bool ready = false;
    };
    struct Worker {
        FrameRenderer renderer;
        PictureConverter converter;
        std::vector<std::uint8_t> pixels;  // read back, B, G, R, A, rows bottom up
        std::thread thread;
    };

    // Runs on a worker's thread.
    void draw(Worker& worker);

    PictureTimes times_;
    long long count_ = 0;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<Slot> slots_;
    std::mutex lock_;
    std::condition_variable changed_;
    long long claimed_ = 0;   // frames given to a worker so far; guarded by lock_
    long long handedOut_ = 0;  // frames next() has returned; guarded by lock_
    Slot* held_ = nullptr;    // the slot next() returned last; guarded by lock_
    bool ending_ = false;     // guarded by lock_
    std::string problem_;     // guarded by lock_
};
