#include "Runtime/Particles/MinMaxGradient.h"
#include <cmath>

namespace
{
    constexpr uint32_t kEvenChannels = 0x00FF00FFu;  // red and blue of a packed colour

    // c0 + ((c1 − c0)·f >> 8) for red with blue and green with alpha at once: each channel's
    // borrow lands in the empty byte above it and is masked off. The product is formed in 64 bits
    // (its masked bits equal those of the 32-bit wrap-around product).
    uint32_t BlendPacked(uint32_t c0, uint32_t c1, uint32_t f)
    {
        const int64_t rb0 = int64_t(c0 & kEvenChannels), rb1 = int64_t(c1 & kEvenChannels);
        const int64_t ga0 = int64_t((c0 >> 8) & kEvenChannels), ga1 = int64_t((c1 >> 8) & kEvenChannels);
        const int64_t fi = int64_t(f);
        const uint32_t rb = uint32_t(rb0 + (((rb1 - rb0) * fi) >> 8)) & kEvenChannels;
        const uint32_t ga = uint32_t(ga0 + (((ga1 - ga0) * fi) >> 8)) & kEvenChannels;
        return rb | (ga << 8);
    }
}

uint32_t GradientTime16(float t)
{
    if (t > 1.0f)
        return 65535u;
    return t > 0.0f ? uint32_t(std::lround(t * 65535.0f)) : 0u;
}

ColorRGBA32 EvaluatePackedGradient(const PackedGradient& packed, float t)
{
    const int count = packed.count > PackedGradient::kMaxTimes ? int(PackedGradient::kMaxTimes) : packed.count;
    if (count < 2)
        return ColorRGBA32(255, 255, 255, 255);
    uint32_t u = GradientTime16(t);
    if (u < packed.times[0])
        u = packed.times[0];
    if (u > packed.times[count - 1])
        u = packed.times[count - 1];
    int next = 1;
    while (next < count - 1 && packed.times[next] < u)
        ++next;
    const uint32_t f = (packed.inverseSpans[next] * (u - packed.times[next - 1])) >> 16;
    return ColorRGBA32::FromPacked(BlendPacked(packed.colors[next - 1], packed.colors[next], f));
}

ColorRGBA32 BlendColorsByRandomByte(ColorRGBA32 min, ColorRGBA32 max, uint8_t randomByte)
{
    return ColorRGBA32::FromPacked(BlendPacked(min.GetPacked(), max.GetPacked(), randomByte));
}

ColorRGBA32 ModulateColor(ColorRGBA32 p, ColorRGBA32 g)
{
    auto channel = [](uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * (uint32_t(b) + 1u)) >> 8); };
    return ColorRGBA32(channel(p.r, g.r), channel(p.g, g.g), channel(p.b, g.b), channel(p.a, g.a));
}

void MinMaxGradient::BuildPackedGradients(PackedGradient (&packed)[2]) const
{
    maxGradient.BuildLookupRecord(packed[0]);
    if (minMaxState == kMinMaxGradientRandomBetweenTwoGradients)
        minGradient.BuildLookupRecord(packed[1]);
}

ColorRGBA32 MinMaxGradient::Evaluate(uint8_t randomByte, float t) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientRandomBetweenTwoColors:
            return BlendColorsByRandomByte(minColor, maxColor, randomByte);
        case kMinMaxGradientGradient:
            return maxGradient.Evaluate(t);
        case kMinMaxGradientColor:
            return maxColor;
        default:
            return EvaluateTwoGradients(randomByte, t);
    }
}

ColorRGBA32 MinMaxGradient::EvaluateTwoGradients(uint8_t randomByte, float t) const
{
    return BlendColorsByRandomByte(minGradient.Evaluate(t), maxGradient.Evaluate(t), randomByte);
}

ColorRGBA32 MinMaxGradient::EvaluateTwoPacked(const PackedGradient (&packed)[2], uint8_t randomByte, float t)
{
    return BlendColorsByRandomByte(EvaluatePackedGradient(packed[1], t), EvaluatePackedGradient(packed[0], t), randomByte);
}
