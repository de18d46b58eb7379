// A looping byte ring as a sound output plays it: the bytes, the play cursor, how much fresh
// sound lies ahead of the cursor, and how often the output ran out of it.
//
// Fresh sound is what was written and not yet played. Playing takes only fresh bytes; where there
// are none left it hands out silence instead and the cursor waits at the end of what was written,
// so nothing already played is ever played again. Pure code with no lock: the owner guards it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class SoundRing {
public:
    // size bytes, all of them silence and none fresh.
    SoundRing(std::uint32_t size, std::uint8_t silence);

    std::uint32_t size() const { return std::uint32_t(bytes.size()); }
    std::uint8_t* data() { return bytes.data(); }
    const std::uint8_t* data() const { return bytes.data(); }
    std::uint32_t playCursor() const { return cursor; }
    std::uint32_t fresh() const { return freshBytes; }
    // Times playing found less fresh sound than it was asked for, counted once per spell of silence.
    std::uint32_t underRuns() const { return underRunCount; }

    // Bytes [offset, offset + count) were written: the sound from the cursor up to their end is
    // fresh. A write that ends at the cursor fills the whole ring. offset + count <= size.
    void wrote(std::uint32_t offset, std::uint32_t count);
    // Plays count bytes into out: fresh bytes from the cursor on, wrapping at the end, then silence
    // for whatever is missing.
    void play(std::uint8_t* out, std::uint32_t count);
    // Moves the cursor to offset (below size); what was fresh up to the old end stays fresh, and a
    // cursor put at that end has nothing fresh ahead.
    void moveCursor(std::uint32_t offset);

private:
    std::vector<std::uint8_t> bytes;
    std::uint8_t silence;
    std::uint32_t cursor = 0;
    std::uint32_t freshBytes = 0;
    std::uint32_t underRunCount = 0;
    bool starved = false;  // the last play ended in silence
};

}  // namespace platform
