/*
 * Implements the single process-wide linear congruential generator declared in Random.h and the
 * helpers that scale its 15-bit draws to ranges. All state is the one file-local seed, so the
 * sequence depends only on the seed and the order of calls.
 */
#include "engine/kernel/Random.h"

#include <chrono>

namespace VarnelEngine {

namespace {
// Starts at 1, so a run that never seeds replays the same sequence.
std::uint32_t seed = 1;
}

void SetRandomSeed(std::uint32_t value) {
    seed = value;
}

std::uint32_t GetRandomSeed() {
    return seed;
}

std::uint32_t ClockSeed() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

int Random() {
    seed = seed * 1103515245u + 12345u;
    // From seed 1 the new seed is 1103527590, and shifting it right by 16 gives a first draw of
    // 16838.
    return static_cast<int>((seed >> 16) & 0x7FFF);
}

float Random01() {
    // The largest draw, 32767, gives 32767/32768, so 1.0 is never reached.
    return static_cast<float>(Random()) / 32768.0f;
}

int RandomBelow(int n) {
    int r = Random();
    return n > 0 ? r % n : 0;
}

float RandomRange(float low, float high) {
    return low + (high - low) * Random01();
}

float RandomAround(float centre, float spread) {
    return centre + (2.0f * Random01() - 1.0f) * spread;
}

int RandomInt(int high, int low) {
    int r = Random();
    int span = high - low + 1;
    // For example RandomInt(6, 1) gives 1 to 6; a reversed pair leaves span at or below zero and
    // returns low.
    return span > 0 ? low + r % span : low;
}

}  // namespace VarnelEngine
