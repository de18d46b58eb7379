// When each greeting line shows, which band of the greetings picture it is, and how fast it fades.
#pragma once

#include <cstdint>

// g counts the greetings clock: the intro time / 5, in units of 5 ms.
struct GreetingPhase {
    int line;             // 1 is the picture's top line
    std::uint32_t firstG;  // the phase runs from firstG to lastG inclusive
    std::uint32_t lastG;
    float tLow, tHigh;  // the line's band in texture t (t = 1 is the picture's top row)
    float rate;         // radians of the brightness sine per unit of g
};

// The phase that holds g, or nullptr from g 20,000 on.
const GreetingPhase* findGreetingPhase(std::uint32_t g);
