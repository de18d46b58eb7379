/*
 * Keeps the state behind the sound-device interface: a device must be open before buffers are
 * made, and a stream must exist before it is locked, positioned or started. Calls that go through
 * step() are logged before their own checks run, so a rejected call still shows in the log. One
 * SoundRing holds the stream's bytes: lock and unlock fill it, and the test drains it with
 * play(bytes).
 */
#include "tests/support/sound_device_double.h"

#include <algorithm>

using namespace platform;

namespace testsupport {

SoundDeviceDouble::SoundDeviceDouble() { installSoundDevice(this); }
SoundDeviceDouble::~SoundDeviceDouble() { installSoundDevice(nullptr); }

std::vector<std::string> SoundDeviceDouble::calls(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log)
        if (entry.compare(0, prefix.size(), prefix) == 0) found.push_back(entry);
    return found;
}

// Logs first, then looks for the bare name and the full entry in refused. With "lock" in refused
// each lock fails; with "lock 0 4096" only that offset and size do.
bool SoundDeviceDouble::step(const std::string& name, const std::string& arguments) {
    const std::string entry = arguments.empty() ? name : name + " " + arguments;
    log.push_back(entry);
    return refused.count(name) == 0 && refused.count(entry) == 0;
}

SoundDeviceHandle SoundDeviceDouble::createDevice() {
    if (!step("createDevice") || deviceOpen) return 0;
    deviceOpen = true;
    return device;
}

bool SoundDeviceDouble::setCooperativeLevel(SoundDeviceHandle target, CooperativeWindow window, std::uint32_t level) {
    if (!step("setCooperativeLevel") || target != device || !deviceOpen) return false;
    cooperativeWindow = window;
    cooperativeLevel = level;
    return true;
}

SoundBufferHandle SoundDeviceDouble::createBuffer(SoundDeviceHandle target, const BufferDescription& description) {
    // The primary buffer has no bytes of its own here, so the description's size and format are
    // not looked at.
    if (description.flags & DSBCAPS_PRIMARYBUFFER) {
        if (!step("createPrimaryBuffer") || target != device || !deviceOpen) return 0;
        primaryMade = true;
        return primaryBuffer;
    }
    // Only one stream can exist at a time; a second request gets 0 until release() drops the ring.
    if (!step("createStreamBuffer", std::to_string(description.flags)) || target != device || !deviceOpen ||
        !description.format || description.bufferBytes == 0 || ring)
        return 0;
    streamDescription = description;
    streamFormat = *description.format;
    // Points the kept description at the member copy, so it does not depend on the caller's format
    // outliving the call.
    streamDescription.format = &streamFormat;
    // Unsigned 8-bit samples rest at their midpoint, 0x80; wider signed ones rest at 0.
    silence = streamFormat.bitsPerSample == 8 ? 0x80 : 0;
    ring = std::make_unique<SoundRing>(description.bufferBytes, silence);
    std::fill(ring->data(), ring->data() + ring->size(), std::uint8_t(0xA5));
    return streamBuffer;
}

bool SoundDeviceDouble::setFormat(SoundBufferHandle buffer, const WaveFormat& format) {
    if (!step("setFormat") || buffer != primaryBuffer || !primaryMade) return false;
    outputFormat = format;
    return true;
}

bool SoundDeviceDouble::play(SoundBufferHandle buffer, std::uint32_t flags) {
    if (buffer == primaryBuffer) return step("play primary") && primaryMade && flags == DSBPLAY_LOOPING;
    if (!step("play stream") || buffer != streamBuffer || !hasStream() || flags != DSBPLAY_LOOPING) return false;
    streamPlaying = true;
    return true;
}

bool SoundDeviceDouble::stop(SoundBufferHandle buffer) {
    if (!step("stop stream") || buffer != streamBuffer || !hasStream()) return false;
    streamPlaying = false;
    return true;
}

void SoundDeviceDouble::reconnectLostOutput() { step("reconnectLostOutput"); }

bool SoundDeviceDouble::getCurrentPosition(SoundBufferHandle buffer, std::uint32_t& play, std::uint32_t& write) {
    if (!step("getCurrentPosition") || buffer != streamBuffer || !hasStream()) return false;
    play = ring->playCursor();
    // Both cursors are the same, so this device reports no stretch between them that is already
    // committed to output.
    write = play;
    return true;
}

bool SoundDeviceDouble::lock(SoundBufferHandle buffer, std::uint32_t offset, std::uint32_t bytes, void*& memory,
                             std::uint32_t& lockedBytes) {
    // A locked range cannot wrap past the ring's end, and a second lock fails until unlock.
    // Subtracting after the offset check keeps the unsigned sum from overflowing: in a 4096-byte
    // ring, offset 4000 allows at most 96 bytes.
    if (!step("lock", std::to_string(offset) + " " + std::to_string(bytes)) || buffer != streamBuffer ||
        !hasStream() || locked || offset >= ring->size() || bytes > ring->size() - offset)
        return false;
    locked = true;
    lockedOffset = offset;
    memory = ring->data() + offset;
    lockedBytes = bytes;
    return true;
}

bool SoundDeviceDouble::unlock(SoundBufferHandle buffer, void* memory, std::uint32_t lockedBytes) {
    // The logged offset is the one lock() stored, as the caller passes only the pointer. locked is
    // tested before the ring is used, since release() clears both.
    if (!step("unlock", std::to_string(lockedOffset) + " " + std::to_string(lockedBytes)) || buffer != streamBuffer ||
        !locked || memory != ring->data() + lockedOffset)
        return false;
    // The ring learns of new sound here and not at lock, using the byte count the caller hands
    // back.
    ring->wrote(lockedOffset, lockedBytes);
    locked = false;
    return true;
}

bool SoundDeviceDouble::setCurrentPosition(SoundBufferHandle buffer, std::uint32_t position) {
    if (!step("setCurrentPosition", std::to_string(position)) || buffer != streamBuffer || !hasStream() ||
        position >= ring->size())
        return false;
    ring->moveCursor(position);
    return true;
}

std::uint32_t SoundDeviceDouble::underRuns(SoundBufferHandle buffer) {
    return buffer == streamBuffer && ring ? ring->underRuns() : 0;
}

void SoundDeviceDouble::play(std::uint32_t bytes) {
    const std::size_t at = played.size();
    // The new tail starts as silence, which is what stays there while the stream is stopped. The
    // pointer for the ring is taken after this resize because growing the vector can move its
    // storage.
    played.resize(at + bytes, silence);
    if (ring && streamPlaying) ring->play(played.data() + at, bytes);
}

void SoundDeviceDouble::setPlayCursor(std::uint32_t offset) {
    if (ring) ring->moveCursor(offset);
}

void SoundDeviceDouble::release(SoundDeviceHandle target) {
    // A refused release, or one for another handle, leaves the device open and the ring in place.
    // The recorded formats and cooperative level survive a successful one, so a test can still
    // read them.
    if (!step("release") || target != device) return;
    deviceOpen = false;
    primaryMade = false;
    streamPlaying = false;
    locked = false;
    ring.reset();
}

}  // namespace testsupport
