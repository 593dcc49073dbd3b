#pragma once

#include <cstdint>

namespace VarnelEngine {

// The one process-wide generator: seed = seed * 1103515245 + 12345, draw = (seed >> 16) & 0x7FFF.
// Every random choice of the program takes its draws from this sequence.
void SetRandomSeed(std::uint32_t seed);
std::uint32_t GetRandomSeed();
// A seed that differs between runs: wall-clock milliseconds truncated to 32 bits.
std::uint32_t ClockSeed();

int Random();            // 0 .. 32767
float Random01();        // [0, 1)
int RandomBelow(int n);  // 0 .. n - 1 (0 when n <= 0)
float RandomRange(float low, float high);
float RandomAround(float centre, float spread);  // centre +- spread
int RandomInt(int high, int low);                // low .. high inclusive; note the order

constexpr int kRandomMax = 0x7FFF;

}  // namespace VarnelEngine
