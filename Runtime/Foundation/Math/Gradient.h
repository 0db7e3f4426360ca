// Compact colour gradient of up to eight colour keys and eight alpha keys sharing eight packed
// colours, and the flat lookup record the particle system evaluates per particle.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Color.h"

struct GradientLookupRecord
{
    enum { kMaxTimes = 16 };
    uint32_t colors[kMaxTimes];        // packed ColorRGBA32 words
    uint32_t times[kMaxTimes];         // 0..65535
    uint32_t inverseSpans[kMaxTimes];  // entries 1 … count − 1: 2^24 / (times[i] − times[i−1]) + 1
    int32_t count;
};

class GradientNEW
{
public:
    enum { kMaxKeys = 8 };

    // Key i's r, g, b are colour key i; key i's a is alpha key i.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys]; // 0..65535 standing for 0..1
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;          // 2..8
    uint8_t m_NumAlphaKeys;          // 2..8

    // Opaque white at times 0 and 1 for both lists.
    GradientNEW();
    ~GradientNEW() {}

    void BuildLookupRecord(GradientLookupRecord& out) const;

    // Brings counts read from data back into 2..8: a list with fewer than two keys becomes two
    // keys of key 0's value at times 0 and 65535; counts above eight are cut to eight.
    void RepairKeyCountsAfterRead();
};

static_assert(offsetof(GradientNEW, m_ColorTimes) == 32 && offsetof(GradientNEW, m_AlphaTimes) == 48 &&
                  offsetof(GradientNEW, m_NumColorKeys) == 64 && offsetof(GradientNEW, m_NumAlphaKeys) == 65 &&
                  sizeof(GradientNEW) == 66,
              "GradientNEW layout is shared with scripts");
