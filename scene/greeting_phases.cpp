// The greeting timeline: eight lines, ten seconds each but the last, which has thirty.
#include "scene/greeting_phases.h"

namespace {

// Band 1 is 0.12 of the picture high and band 2 0.13: their boundary is 0.88, not 0.875.
const GreetingPhase greetingPhases[] = {
    // line  g from  g to   t low   t high  rate
    {1, 0, 1999, 0.88f, 1.0f, 0.00125f},
    {2, 2000, 3999, 0.75f, 0.88f, 0.00125f},
    {3, 4000, 5999, 0.625f, 0.75f, 0.00125f},
    {4, 6000, 7999, 0.5f, 0.625f, 0.00125f},
    {5, 8000, 9999, 0.375f, 0.5f, 0.00125f},
    {6, 10000, 11999, 0.25f, 0.375f, 0.00125f},
    {7, 12000, 13999, 0.125f, 0.25f, 0.00125f},
    {8, 14000, 19999, 0.0f, 0.125f, 0.00066666666f},  // 1/1500: one slow rise and fall
};

}  // namespace

const GreetingPhase* findGreetingPhase(std::uint32_t g) {
    for (const GreetingPhase& phase : greetingPhases) {
        if (g >= phase.firstG && g <= phase.lastG) return &phase;
    }
    return nullptr;
}
