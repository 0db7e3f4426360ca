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
    // The colour at t (0..1, in 16-bit steps): red, green and blue from the colour keys, alpha
    // from the alpha keys; a list of fewer than two keys gives white or alpha 255.
    ColorRGBA32 Evaluate(float t) const;
    ColorRGBA32 EvaluateAt16(uint32_t time16) const;

    // "key0" … "key7", "ctime0" … "ctime7", "atime0" … "atime7", the two counts, then the stream
    // is aligned to 4; every field is hidden. Counts read from data are repaired.
    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        char name[8];
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_Keys[i], KeyName(name, "key", i), TransferFunction::kMetaHidden);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_ColorTimes[i], KeyName(name, "ctime", i), TransferFunction::kMetaHidden);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_AlphaTimes[i], KeyName(name, "atime", i), TransferFunction::kMetaHidden);
        transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", TransferFunction::kMetaHidden);
        transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", TransferFunction::kMetaHidden);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            RepairKeyCountsAfterRead();
    }

    // Brings counts read from data back into 2..8: a list with fewer than two keys becomes two
    // keys of key 0's value at times 0 and 65535; counts above eight are cut to eight.
    void RepairKeyCountsAfterRead();

private:
    // prefix followed by the digit of index (0..7).
    static const char* KeyName(char (&buffer)[8], const char* prefix, int index)
    {
        int n = 0;
        while (prefix[n] != 0 && n < 6)
        {
            buffer[n] = prefix[n];
            ++n;
        }
        buffer[n] = char('0' + index);
        buffer[n + 1] = 0;
        return buffer;
    }
};

static_assert(offsetof(GradientNEW, m_ColorTimes) == 32 && offsetof(GradientNEW, m_AlphaTimes) == 48 &&
                  offsetof(GradientNEW, m_NumColorKeys) == 64 && offsetof(GradientNEW, m_NumAlphaKeys) == 65 &&
                  sizeof(GradientNEW) == 66,
              "GradientNEW layout is shared with scripts");
