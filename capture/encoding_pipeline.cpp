// The hand-over between the rendering thread (the caller), the conversion thread and the
// writing thread.
#include "capture/encoding_pipeline.h"

#include "capture/media_writer.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

// One a stage (rendering, conversion, writing) and one to absorb the encoder's uneven frames.
constexpr std::size_t slotCount = 4;
constexpr int channels = 2;

}  // namespace

EncodingPipeline::EncodingPipeline(MediaWriter& writer, std::size_t pixelBytes, std::size_t maxSampleFrames)
    : writer_(writer), slots_(slotCount) {
    for (FrameSlot& slot : slots_) {
        slot.pixels.resize(pixelBytes);
        slot.samples.resize(maxSampleFrames * channels);
        slot.picture = writer_.newPictureFrame();
        if (!slot.picture) problem_ = "out of memory";
        free_.push_back(&slot);
    }
    converting_ = std::thread(&EncodingPipeline::convertFrames, this);
    writing_ = std::thread(&EncodingPipeline::writeFrames, this);
}

EncodingPipeline::~EncodingPipeline() {
    finish();
    for (FrameSlot& slot : slots_) av_frame_free(&slot.picture);
}

FrameSlot* EncodingPipeline::freeSlot() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !free_.empty() || !problem_.empty(); });
    if (!problem_.empty()) return nullptr;
    FrameSlot* slot = free_.front();
    free_.pop_front();
    return slot;
}

void EncodingPipeline::submit(FrameSlot* slot) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        queued_.push_back(slot);
    }
    changed_.notify_all();
}

std::string EncodingPipeline::finish() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        ending_ = true;
    }
    changed_.notify_all();
    if (converting_.joinable()) converting_.join();
    {
        std::lock_guard<std::mutex> guard(lock_);
        conversionOver_ = true;
    }
    changed_.notify_all();
    if (writing_.joinable()) writing_.join();
    return problem_;
}

FrameSlot* EncodingPipeline::next(std::deque<FrameSlot*>& from, const bool& over, bool& failed) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [&] { return !from.empty() || over; });
    if (from.empty()) return nullptr;
    FrameSlot* slot = from.front();
    from.pop_front();
    failed = !problem_.empty();
    return slot;
}

void EncodingPipeline::pass(FrameSlot* slot, std::deque<FrameSlot*>& to, const std::string& problem) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (problem_.empty()) problem_ = problem;
        to.push_back(slot);
    }
    changed_.notify_all();
}

// Runs on the conversion thread. After a problem the remaining frames are passed on unconverted.
void EncodingPipeline::convertFrames() {
    bool failed = false;
    while (FrameSlot* slot = next(queued_, ending_, failed))
        pass(slot, converted_, failed ? std::string() : writer_.convertPicture(slot->pixels.data(), slot->picture));
}

// Runs on the writing thread. After a problem the remaining frames are dropped unwritten.
void EncodingPipeline::writeFrames() {
    bool failed = false;
    while (FrameSlot* slot = next(converted_, conversionOver_, failed))
        pass(slot, free_, failed ? std::string() : writer_.writeFrame(slot->picture, slot->samples.data(), slot->sampleFrames));
}
