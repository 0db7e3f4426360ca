// The xorshift128 generator behind every random particle value, the per-particle factor derived
// from a particle's seed, and the process-wide counter that seeds systems stored with seed 0.
#pragma once
#include <cstdint>

struct ParticleRandom
{
    uint32_t x, y, z, w;

    explicit ParticleRandom(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }

    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // [0, 1]: the largest draw rounds to exactly 1.0, so callers that index with it clamp.
    float Next01() { return ToUnitFloat(Next()); }

    // The 23 low bits of a draw times one unit above 2^-23 (the float with bits 0x34000001).
    static float ToUnitFloat(uint32_t draw) { return float(draw & 0x7FFFFFu) * 1.1920930e-7f; }
    // The colours' random byte: the top eight bits of a draw's 23-bit fraction.
    static uint8_t ToRandomByte(uint32_t draw) { return uint8_t((draw >> 15) & 0xFFu); }
};

// The first float of a generator seeded with seed + offset (32-bit wrap): a particle's factor for
// one module, the same on every frame of its life.
inline float ParticleRandomValue(uint32_t seed, uint32_t offset)
{
    ParticleRandom random(seed + offset);
    return random.Next01();
}

// An index in [0, count) from a draw in [0, 1]; a draw of exactly 1.0 takes the last index.
inline int32_t RandomIndex(float value01, int32_t count)
{
    const int32_t index = int32_t(value01 * float(count));
    return index < 0 ? 0 : (index >= count ? count - 1 : index);
}

// Increments the process-wide counter (4919 at start) and returns it: 4920 on the first call.
// Main thread only.
uint32_t NextAutoRandomSeed();
