// The encoding side of a recording on a thread of its own, so that frame n is converted and
// encoded while frame n + 1 renders. Frames pass through a few slots, strictly in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MediaWriter;

struct FrameSlot {
    std::vector<std::uint8_t> pixels;   // read back, B, G, R, A, rows bottom up
    std::vector<std::int16_t> samples;  // the frame's sound, interleaved left/right
    std::size_t sampleFrames = 0;
};

class EncodeThread {
public:
    // The thread calls only convertFrame, encodeFrame and writeSound of writer, until finish().
    EncodeThread(MediaWriter& writer, std::size_t pixelBytes, std::size_t maxSampleFrames);
    ~EncodeThread();
    EncodeThread(const EncodeThread&) = delete;
    EncodeThread& operator=(const EncodeThread&) = delete;

    // A slot to fill, waiting while all are queued; nullptr once encoding has failed.
    FrameSlot* freeSlot();
    // Queues a filled slot from freeSlot() as the next frame.
    void submit(FrameSlot* slot);
    // Waits until every queued frame is encoded and ends the thread; the first problem the
    // thread met, or empty. The writer is the caller's again afterwards.
    std::string finish();

private:
    void run();

    MediaWriter& writer_;
    std::vector<FrameSlot> slots_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<FrameSlot*> free_, queued_;  // guarded by lock_
    bool ending_ = false;                   // guarded by lock_
    std::string problem_;                   // guarded by lock_
    std::thread thread_;
};
