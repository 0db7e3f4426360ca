// The particle colours: packed gradients and their two-channels-at-a-time blend against a plain
// per-channel blend, the gradient modes, the random-byte blend and the modulation of particle
// colours.
#include <gtest/gtest.h>
#include <cstdint>
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
    uint8_t Lerp(uint8_t a, uint8_t b, uint32_t f) { return uint8_t(int32_t(a) + ((int32_t(b) - int32_t(a)) * int32_t(f) >> 8)); }

    GradientNEW TwoKeys(ColorRGBA32 from, ColorRGBA32 to)
    {
        GradientNEW gradient;
        gradient.m_Keys[0] = from;
        gradient.m_Keys[1] = to;
        return gradient;
    }
}

TEST(PackedGradient, FewerThanTwoKeysAreOpaqueWhite)
{
    PackedGradient packed{};
    packed.count = 1;
    packed.times[0] = 0;
    packed.colors[0] = ColorRGBA32(10, 20, 30, 40).GetPacked();
    for (float t : {0.0f, 0.5f, 2.0f})
        EXPECT_EQ(EvaluatePackedGradient(packed, t), ColorRGBA32(255, 255, 255, 255)) << t;
    packed.count = 0;
    EXPECT_EQ(EvaluatePackedGradient(packed, 0.5f), ColorRGBA32(255, 255, 255, 255));
}

TEST(PackedGradient, BlendsTwoChannelsAtOnceExactlyAsOneByOne)
{
    // Falling and rising channels side by side, so that borrows cross the packed bytes.
    const ColorRGBA32 from(255, 0, 200, 3), to(0, 255, 1, 250);
    const GradientNEW gradient = TwoKeys(from, to);
    PackedGradient packed;
    gradient.BuildLookupRecord(packed);
    ASSERT_EQ(packed.count, 2);
    ParticleRandom random(9);
    for (int i = 0; i < 200; ++i)
    {
        const float t = random.Next01();
        const uint32_t u = GradientTime16(t);
        const uint32_t f = (packed.inverseSpans[1] * u) >> 16;
        const ColorRGBA32 expected(Lerp(from.r, to.r, f), Lerp(from.g, to.g, f), Lerp(from.b, to.b, f), Lerp(from.a, to.a, f));
        EXPECT_EQ(EvaluatePackedGradient(packed, t), expected) << t;
        // The gradient evaluated directly agrees to within its own fraction's rounding.
        const ColorRGBA32 direct = gradient.Evaluate(t);
        EXPECT_NEAR(direct.r, expected.r, 1) << t;
        EXPECT_NEAR(direct.b, expected.b, 1) << t;
    }
    // The ends and outside the range.
    EXPECT_EQ(EvaluatePackedGradient(packed, -1.0f), from);
    EXPECT_EQ(EvaluatePackedGradient(packed, 7.0f), to);
    EXPECT_EQ(GradientTime16(std::nanf("")), 0u);
}

TEST(MinMaxGradient, ModesColoursAndRandomBlends)
{
    MinMaxGradient gradient;
    EXPECT_EQ(gradient.Evaluate(200, 0.3f), ColorRGBA32(255, 255, 255, 255));
    gradient.minColor = ColorRGBA32(0, 100, 200, 0);
    gradient.maxColor = ColorRGBA32(255, 50, 0, 255);
    gradient.maxGradient = TwoKeys(ColorRGBA32(0, 0, 0, 255), ColorRGBA32(255, 255, 255, 255));
    gradient.minGradient = TwoKeys(ColorRGBA32(255, 0, 0, 0), ColorRGBA32(255, 0, 0, 0));
    struct Case { int16_t mode; uint8_t byte; float t; ColorRGBA32 expected; } cases[] = {
        {kMinMaxGradientColor, 77, 0.5f, ColorRGBA32(255, 50, 0, 255)},
        {kMinMaxGradientRandomBetweenTwoColors, 0, 0.5f, ColorRGBA32(0, 100, 200, 0)},
        {kMinMaxGradientRandomBetweenTwoColors, 128, 0.5f, BlendColorsByRandomByte(ColorRGBA32(0, 100, 200, 0), ColorRGBA32(255, 50, 0, 255), 128)},
        {kMinMaxGradientGradient, 9, 1.0f, ColorRGBA32(255, 255, 255, 255)},
        {kMinMaxGradientGradient, 9, 0.0f, ColorRGBA32(0, 0, 0, 255)},
        {kMinMaxGradientRandomBetweenTwoGradients, 0, 1.0f, ColorRGBA32(255, 0, 0, 0)},
        // Any other mode evaluates as two gradients.
        {9, 0, 1.0f, ColorRGBA32(255, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        gradient.minMaxState = c.mode;
        EXPECT_EQ(gradient.Evaluate(c.byte, c.t), c.expected) << c.mode << " " << int(c.byte);
    }
    const ColorRGBA32 half = BlendColorsByRandomByte(ColorRGBA32(0, 100, 200, 0), ColorRGBA32(255, 50, 0, 255), 128);
    EXPECT_EQ(half, ColorRGBA32(127, 75, 100, 127));

    // The packed pair agrees with the gradients in mode 3.
    gradient.minMaxState = kMinMaxGradientRandomBetweenTwoGradients;
    PackedGradient packed[2];
    gradient.BuildPackedGradients(packed);
    for (float t : {0.0f, 0.25f, 1.0f})
        for (uint8_t byte : {0, 100, 255})
            EXPECT_EQ(MinMaxGradient::EvaluateTwoPacked(packed, byte, t), gradient.EvaluateTwoGradients(byte, t)) << t << " " << int(byte);
}

TEST(MinMaxGradient, ModulationScalesByTheGradientPlusOne)
{
    EXPECT_EQ(ModulateColor(ColorRGBA32(200, 100, 255, 0), ColorRGBA32(255, 255, 0, 255)), ColorRGBA32(200, 100, 0, 0));
    EXPECT_EQ(ModulateColor(ColorRGBA32(200, 100, 255, 64), ColorRGBA32(127, 0, 128, 255)), ColorRGBA32(100, 0, 128, 64));
}
