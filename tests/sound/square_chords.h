// A small four-channel ProTracker module made for the music tests: one looping square-wave
// sample and one pattern that plays a chord and a short run of notes.
#pragma once

#include <cstdint>
#include <vector>

namespace musictest {

constexpr char squareChordsTitle[] = "square chords";
constexpr int squareChordsSampleBytes = 64;

// The module's file bytes, as the asset generators' ProTracker writer encodes them.
std::vector<std::uint8_t> squareChordsModule();

}  // namespace musictest
