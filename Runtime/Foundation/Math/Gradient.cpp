#include "Runtime/Foundation/Math/Gradient.h"
#include <cmath>
#include <utility>

namespace
{
// c0 + ((c1 − c0)·f)/256 per 8-bit channel, wrapping, for f in 0..256.
uint8_t BlendChannel(uint8_t c0, uint8_t c1, uint32_t f)
{
    int32_t delta = int32_t(c1) - int32_t(c0);
    return uint8_t(int32_t(c0) + ((delta * int32_t(f)) >> 8));
}

// Index k of the first segment (k, k + 1) ending at or after u, or -1.
int FindSegment(const uint16_t* times, int count, uint32_t u)
{
    for (int k = 0; k < count - 1; ++k)
        if (times[k + 1] >= u)
            return k;
    return -1;
}

uint32_t SegmentFraction(const uint16_t* times, int k, uint32_t u)
{
    uint32_t span = uint32_t(times[k + 1]) - times[k];
    if (span == 0)
        span = 1;
    uint32_t offset = u - times[k];
    return (offset * 65536u / span) / 256u;
}

uint32_t ClampTime(uint32_t u, uint32_t lo, uint32_t hi) { return u < lo ? lo : (u > hi ? hi : u); }

int ClampCount(int count) { return count > GradientNEW::kMaxKeys ? int(GradientNEW::kMaxKeys) : count; }
} // namespace

GradientNEW::GradientNEW()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::BuildLookupRecord(GradientLookupRecord& out) const
{
    // Counts above eight are outside the data model; never read past the key arrays.
    const int nc = ClampCount(m_NumColorKeys);
    const int na = ClampCount(m_NumAlphaKeys);

    uint32_t times[GradientLookupRecord::kMaxTimes];
    int count = 0;
    for (int i = 0; i < nc; ++i)
        times[count++] = m_ColorTimes[i];
    for (int i = 0; i < na; ++i)
        times[count++] = m_AlphaTimes[i];

    // Remove duplicates by moving the last entry into the duplicate's place.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count;)
        {
            if (times[j] == times[i])
                times[j] = times[--count];
            else
                ++j;
        }

    // Exchange sort that steps back after each swap.
    for (int i = 1; i < count;)
    {
        if (times[i - 1] > times[i])
        {
            std::swap(times[i - 1], times[i]);
            if (i > 1)
                --i;
        }
        else
            ++i;
    }

    for (int i = 0; i < count; ++i)
    {
        out.colors[i] = EvaluateAt16(times[i]).GetPacked();
        out.times[i] = times[i];
    }

    out.count = count;
    out.inverseSpans[0] = 0;
    for (int i = 1; i < count; ++i)
    {
        uint32_t span = out.times[i] - out.times[i - 1];
        out.inverseSpans[i] = 16777216u / (span == 0 ? 1u : span) + 1u;
    }
}

ColorRGBA32 GradientNEW::Evaluate(float t) const
{
    // NaN counts as 0.
    const uint32_t u = t > 1.0f ? 65535u : (t > 0.0f ? uint32_t(std::lround(t * 65535.0f)) : 0u);
    return EvaluateAt16(u);
}

ColorRGBA32 GradientNEW::EvaluateAt16(uint32_t u) const
{
    // Counts above eight are outside the data model; never read past the key arrays.
    const int nc = ClampCount(m_NumColorKeys);
    const int na = ClampCount(m_NumAlphaKeys);
    ColorRGBA32 color(255, 255, 255, 255);
    if (nc >= 2)
    {
        uint32_t cu = ClampTime(u, m_ColorTimes[0], m_ColorTimes[nc - 1]);
        int k = FindSegment(m_ColorTimes, nc, cu);
        if (k >= 0)
        {
            uint32_t f = SegmentFraction(m_ColorTimes, k, cu);
            const ColorRGBA32& c0 = m_Keys[k];
            const ColorRGBA32& c1 = m_Keys[k + 1];
            color = ColorRGBA32(BlendChannel(c0.r, c1.r, f), BlendChannel(c0.g, c1.g, f), BlendChannel(c0.b, c1.b, f), BlendChannel(c0.a, c1.a, f));
        }
    }
    if (na >= 2)
    {
        uint32_t au = ClampTime(u, m_AlphaTimes[0], m_AlphaTimes[na - 1]);
        int k = FindSegment(m_AlphaTimes, na, au);
        if (k >= 0)
            color.a = BlendChannel(m_Keys[k].a, m_Keys[k + 1].a, SegmentFraction(m_AlphaTimes, k, au));
    }
    return color;
}

void GradientNEW::RepairKeyCountsAfterRead()
{
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;
    if (m_NumColorKeys < 2)
    {
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
        m_NumColorKeys = 2;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
        m_NumAlphaKeys = 2;
    }
}
