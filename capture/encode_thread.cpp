// The hand-over between the rendering thread (the caller) and the encoding thread.
#include "capture/encode_thread.h"

#include "capture/media_writer.h"

namespace {

// Two would do for a steady pair of stages; a third absorbs the encoder's uneven frames.
constexpr std::size_t slotCount = 3;
constexpr int channels = 2;

}  // namespace

EncodeThread::EncodeThread(MediaWriter& writer, std::size_t pixelBytes, std::size_t maxSampleFrames)
    : writer_(writer), slots_(slotCount) {
    for (FrameSlot& slot : slots_) {
        slot.pixels.resize(pixelBytes);
        slot.samples.resize(maxSampleFrames * channels);
        free_.push_back(&slot);
    }
    thread_ = std::thread(&EncodeThread::run, this);
}

EncodeThread::~EncodeThread() { finish(); }

FrameSlot* EncodeThread::freeSlot() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !free_.empty() || !problem_.empty(); });
    // A problem wins even when a slot is free, so the caller stops filling frames.
    if (!problem_.empty()) return nullptr;
    FrameSlot* slot = free_.front();
    free_.pop_front();
    return slot;
}

void EncodeThread::submit(FrameSlot* slot) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        queued_.push_back(slot);
    }
    changed_.notify_all();
}

std::string EncodeThread::finish() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    return problem_;
}

// Runs on the encoding thread. After a problem the remaining frames are dropped unencoded.
void EncodeThread::run() {
    for (;;) {
        FrameSlot* slot = nullptr;
        bool failed = false;
        {
            std::unique_lock<std::mutex> guard(lock_);
            changed_.wait(guard, [this] { return !queued_.empty() || ending_; });
            if (queued_.empty()) return;
            slot = queued_.front();
            queued_.pop_front();
            failed = !problem_.empty();
        }
        std::string problem;
        if (!failed) problem = writer_.convertFrame(slot->pixels.data());
        if (!failed && problem.empty()) problem = writer_.encodeFrame();
        if (!failed && problem.empty()) problem = writer_.writeSound(slot->samples.data(), slot->sampleFrames);
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (problem_.empty()) problem_ = problem;
            free_.push_back(slot);
        }
        changed_.notify_all();
    }
}
