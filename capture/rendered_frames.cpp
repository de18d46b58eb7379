// The hand-over between the drawing threads and the caller, which writes the frames in order.
#include "capture/rendered_frames.h"

#include "capture/frame_clock.h"
#include "sound/fade_out.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// Slots besides one a worker: the frame being written and one to absorb uneven frames.
constexpr std::size_t spareSlots = 2;

}  // namespace

// Integer division and the clamp give 2 threads on 8 cores, 6 on 32, and 1 on 2 cores or where the
// core count is unknown and reported as 0.
int drawingThreads() { return std::clamp(int(std::thread::hardware_concurrency()) / 3, 1, 6); }

std::uint32_t PictureTimes::introTime(long long n) const {
    return std::uint32_t(startMs + introTimeOfFrame(n, fps));
}

float PictureTimes::level(long long n) const { return fadesOut ? float(introSound::fadeOutLevel(introTime(n))) : 1.0f; }

std::string RenderedFrames::start(int width, int height, AVPixelFormat pixels, const PictureTimes& times,
                                  long long count, int workers) {
    times_ = times;
    count_ = count;
    for (int i = 0; i < workers; ++i) {
        auto worker = std::make_unique<Worker>();
        if (std::string problem = worker->renderer.open(width, height); !problem.empty()) return problem;
        worker->renderer.release();  // its thread makes it current
        if (std::string problem = worker->converter.open(width, height, pixels); !problem.empty()) return problem;
        worker->pixels.resize(std::size_t(width) * height * 4);
        workers_.push_back(std::move(worker));
    }
    // Sized once, before any thread runs: the workers and held_ keep pointers into this vector.
    // Three workers get five slots.
    slots_.resize(workers_.size() + spareSlots);
    // All converters are opened alike, so a picture made by the first one suits each worker.
    for (Slot& slot : slots_)
        if (!(slot.picture = workers_.front()->converter.newPicture())) return "out of memory";
    for (auto& worker : workers_) worker->thread = std::thread(&RenderedFrames::draw, this, std::ref(*worker));
    return {};
}

AVFrame* RenderedFrames::next() {
    std::unique_lock<std::mutex> guard(lock_);
    // The picture returned last goes back into circulation here: its slot becomes free but keeps
    // its buffer for the next frame.
    if (held_) {
        *held_ = Slot{held_->picture};
        held_ = nullptr;
        changed_.notify_all();
    }
    Slot* found = nullptr;
    // Frames may finish out of order: with 4 ready and 3 still being drawn, this waits for 3. Call
    // at most count_ times, as no slot ever holds a later frame.
    changed_.wait(guard, [&] {
        for (Slot& slot : slots_)
            if (slot.frame == handedOut_ && slot.ready) found = &slot;
        return found || !problem_.empty();
    });
    if (!problem_.empty()) return nullptr;
    ++handedOut_;
    held_ = found;
    return found->picture;
}

std::string RenderedFrames::finish() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Set under the lock, so a worker about to sleep cannot miss the wake-up.
        ending_ = true;
    }
    changed_.notify_all();
    for (auto& worker : workers_)
        if (worker->thread.joinable()) worker->thread.join();
    workers_.clear();  // their contexts, on the thread that opened them
    // A second call, such as the destructor's, finds both lists empty and does nothing more.
    for (Slot& slot : slots_) av_frame_free(&slot.picture);
    slots_.clear();
    return problem_;
}

// Takes the next frame while a slot is free, in frame order, and fills the slot with it.
void RenderedFrames::draw(Worker& worker) {
    std::string problem = worker.renderer.makeCurrent();
    for (;;) {
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock_);
            // A failure from makeCurrent or from the previous convert is recorded here, and only
            // the first one is kept.
            if (!problem.empty() && problem_.empty()) problem_ = problem;
            if (!problem.empty()) changed_.notify_all();
            changed_.wait(guard, [&] {
                if (ending_ || !problem_.empty() || claimed_ == count_) return true;
                for (Slot& candidate : slots_)
                    if (candidate.frame < 0) slot = &candidate;
                return slot != nullptr;
            });
            if (!slot || ending_ || !problem_.empty()) break;
            // Claiming in order under the lock means later frames can never fill every slot while
            // the one next() waits for has none.
            slot->frame = claimed_++;
        }
        // No lock is needed while drawing: a claimed slot that is not ready is left alone by
        // next() and the other workers.
        worker.renderer.render(times_.introTime(slot->frame), times_.level(slot->frame));
        worker.renderer.readBack(worker.pixels.data());
        problem = worker.converter.convert(worker.pixels.data(), slot->picture);
        {
            std::lock_guard<std::mutex> guard(lock_);
            slot->ready = problem.empty();
        }
        changed_.notify_all();
    }
    worker.renderer.release();
}
