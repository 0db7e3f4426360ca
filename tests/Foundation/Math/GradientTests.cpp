#include <gtest/gtest.h>
#include "Runtime/Foundation/Math/Gradient.h"

TEST(Gradient, DefaultGradientRecord)
{
    GradientNEW g;
    GradientLookupRecord r;
    g.BuildLookupRecord(r);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.times[0], 0u);
    EXPECT_EQ(r.times[1], 65535u);
    EXPECT_EQ(r.colors[0], 0xffffffffu);
    EXPECT_EQ(r.colors[1], 0xffffffffu);
    EXPECT_EQ(r.inverseSpans[1], 257u);
}

TEST(Gradient, RecordMergesColourAndAlphaTimes)
{
    GradientNEW g;
    g.m_Keys[0] = ColorRGBA32(255, 0, 0, 0);
    g.m_Keys[1] = ColorRGBA32(0, 0, 255, 200);
    g.m_ColorTimes[0] = 0;
    g.m_ColorTimes[1] = 32768;
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 65535;
    GradientLookupRecord r;
    g.BuildLookupRecord(r);
    ASSERT_EQ(r.count, 3);
    EXPECT_EQ(r.times[0], 0u);
    EXPECT_EQ(r.times[1], 32768u);
    EXPECT_EQ(r.times[2], 65535u);
    // At 0 the first keys; at 32768 the last colour key with half the alpha; at 65535 the
    // colour is clamped to the last colour key and the alpha is the last alpha key.
    EXPECT_EQ(ColorRGBA32::FromPacked(r.colors[0]), ColorRGBA32(255, 0, 0, 0));
    EXPECT_EQ(ColorRGBA32::FromPacked(r.colors[1]), ColorRGBA32(0, 0, 255, 100));
    EXPECT_EQ(ColorRGBA32::FromPacked(r.colors[2]), ColorRGBA32(0, 0, 255, 200));
    EXPECT_EQ(r.inverseSpans[1], 16777216u / 32768u + 1u);
    EXPECT_EQ(r.inverseSpans[2], 16777216u / 32767u + 1u);
}

TEST(Gradient, BlendBetweenKeysAndDuplicateTimes)
{
    GradientNEW g;
    g.m_NumColorKeys = 3;
    g.m_Keys[0] = ColorRGBA32(0, 255, 10, 255);
    g.m_Keys[1] = ColorRGBA32(255, 0, 20, 255);
    g.m_Keys[2] = ColorRGBA32(0, 0, 0, 255);
    g.m_ColorTimes[0] = 0;
    g.m_ColorTimes[1] = 16384;
    g.m_ColorTimes[2] = 65535;
    g.m_NumAlphaKeys = 3;
    g.m_AlphaTimes[0] = 0;
    g.m_AlphaTimes[1] = 8192; // new time between colour keys
    g.m_AlphaTimes[2] = 65535;
    GradientLookupRecord r;
    g.BuildLookupRecord(r);
    ASSERT_EQ(r.count, 4); // 0 and 65535 appear in both lists once
    const uint32_t expectedTimes[] = {0, 8192, 16384, 65535};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.times[i], expectedTimes[i]);
    // Halfway through the first colour segment: f = 128.
    ColorRGBA32 mid = ColorRGBA32::FromPacked(r.colors[1]);
    EXPECT_EQ(mid.r, 127);
    EXPECT_EQ(mid.g, 127);
    EXPECT_EQ(mid.b, 15);
    EXPECT_EQ(ColorRGBA32::FromPacked(r.colors[2]), ColorRGBA32(255, 0, 20, 255));
}

TEST(Gradient, RepairAfterReadingTooFewOrTooManyKeys)
{
    GradientNEW g;
    g.m_NumColorKeys = 1;
    g.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    g.m_Keys[1] = ColorRGBA32(0, 0, 0, 99);
    g.m_ColorTimes[0] = 500;
    g.RepairKeyCountsAfterRead();
    EXPECT_EQ(g.m_NumColorKeys, 2);
    EXPECT_EQ(g.m_Keys[1], ColorRGBA32(10, 20, 30, 99)); // alpha of key 1 untouched
    EXPECT_EQ(g.m_ColorTimes[0], 0);
    EXPECT_EQ(g.m_ColorTimes[1], 65535);

    g.m_NumAlphaKeys = 0;
    g.RepairKeyCountsAfterRead();
    EXPECT_EQ(g.m_NumAlphaKeys, 2);
    EXPECT_EQ(g.m_Keys[1].a, 40);

    // Counts above eight are cut to eight, and building the record never reads past the keys.
    g.m_NumColorKeys = 200;
    GradientLookupRecord r;
    g.BuildLookupRecord(r);
    EXPECT_LE(r.count, GradientLookupRecord::kMaxTimes);
    g.RepairKeyCountsAfterRead();
    EXPECT_EQ(g.m_NumColorKeys, 8);
}
