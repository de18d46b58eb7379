// A small four-channel ProTracker module made for tests: one looping square-wave sample and one
// pattern that plays a chord and a short run of notes.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

constexpr char protrackerTitle[] = "square chords";
constexpr int protrackerSampleBytes = 64;

std::vector<std::uint8_t> protrackerModule();

}  // namespace testsupport
