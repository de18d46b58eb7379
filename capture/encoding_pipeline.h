// The encoding side of a recording on two threads of its own: the writing thread encodes and
// writes frame n while the conversion thread converts frame n + 1 to the encoder's format and the
// caller renders frame n + 2. Frames pass through a few slots, strictly in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFrame;
class MediaWriter;

struct FrameSlot {
    std::vector<std::uint8_t> pixels;   // read back, B, G, R, A, rows bottom up
    std::vector<std::int16_t> samples;  // the frame's sound, interleaved left/right
    std::size_t sampleFrames = 0;
    AVFrame* picture = nullptr;         // pixels converted for the encoder
};

class EncodingPipeline {
public:
    // The conversion thread calls only convertPicture of writer, the writing thread only
    // writeFrame, until finish(). Empty slots when the writer has no memory for their pictures:
    // freeSlot() then gives none.
    EncodingPipeline(MediaWriter& writer, std::size_t pixelBytes, std::size_t maxSampleFrames);
    ~EncodingPipeline();
    EncodingPipeline(const EncodingPipeline&) = delete;
    EncodingPipeline& operator=(const EncodingPipeline&) = delete;

    // A slot to fill, waiting while all are in use; nullptr once encoding has failed.
    FrameSlot* freeSlot();
    // Queues a filled slot from freeSlot() as the next frame.
    void submit(FrameSlot* slot);
    // Waits until every queued frame is written and ends the threads; the first problem they
    // met, or empty. The writer is the caller's again afterwards.
    std::string finish();

private:
    void convertFrames();
    void writeFrames();
    // Takes the next slot of `from`, waiting for one until `over` says the stream has ended;
    // nullptr then. Sets `failed` when an earlier frame failed, so this one is only passed on.
    FrameSlot* next(std::deque<FrameSlot*>& from, const bool& over, bool& failed);
    // Passes a slot on with the problem its step met, if any.
    void pass(FrameSlot* slot, std::deque<FrameSlot*>& to, const std::string& problem);

    MediaWriter& writer_;
    std::vector<FrameSlot> slots_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<FrameSlot*> free_, queued_, converted_;  // guarded by lock_
    bool ending_ = false;                               // no more frames come; guarded by lock_
    bool conversionOver_ = false;                       // every frame converted; guarded by lock_
    std::string problem_;                               // guarded by lock_
    std::thread converting_, writing_;
};
