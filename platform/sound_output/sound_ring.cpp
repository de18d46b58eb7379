/*
 * The fresh sound is held as a cursor and a length; where it ends is worked out as (cursor +
 * freshBytes) % size. Playing shortens it from the front, while a write or a cursor move measures
 * it again from the cursor.
 */
#include "platform/sound_output/sound_ring.h"

#include <algorithm>
#include <cstring>

namespace platform {

SoundRing::SoundRing(std::uint32_t size, std::uint8_t silence) : bytes(size, silence), silence(silence) {}

void SoundRing::wrote(std::uint32_t offset, std::uint32_t count) {
    if (count == 0) return;
    const std::uint32_t end = (offset + count) % size();
    // With size 8 and cursor 6, a write ending at 2 leaves (2 + 8 - 6) % 8 = 4 fresh bytes. Ending
    // at 6, the same sum would give 0 for a full ring.
    freshBytes = end == cursor ? size() : (end + size() - cursor) % size();
}

void SoundRing::play(std::uint8_t* out, std::uint32_t count) {
    const std::uint32_t taken = std::min(count, freshBytes);
    for (std::uint32_t left = taken; left > 0;) {
        const std::uint32_t piece = std::min(left, size() - cursor);
        std::memcpy(out, bytes.data() + cursor, piece);
        out += piece;
        left -= piece;
        cursor = (cursor + piece) % size();
    }
    freshBytes -= taken;
    const bool ranOut = taken < count;
    if (ranOut) std::memset(out, silence, count - taken);
    // A spell of silence goes on only while nothing fresh comes between.
    if (ranOut && !(starved && taken == 0)) ++underRunCount;
    starved = ranOut;
}

void SoundRing::moveCursor(std::uint32_t offset) {
    const std::uint32_t end = (cursor + freshBytes) % size();
    cursor = offset;
    freshBytes = (end + size() - cursor) % size();
}

}  // namespace platform
