#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/MathUtility.h"

namespace
{
// Keys (0, 0) and (1, 1) with flat slopes: a smooth step.
AnimationCurve SmoothStep(int pre = kWrapClamp, int post = kWrapClamp)
{
    AnimationCurve c;
    c.InsertKey(Keyframe(0.0f, 0.0f));
    c.InsertKey(Keyframe(1.0f, 1.0f));
    c.SetPreInfinity(pre);
    c.SetPostInfinity(post);
    return c;
}

Keyframe Key(float time, float value, float inSlope, float outSlope)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}
} // namespace

TEST(AnimationCurve, EvaluatesAtAndBetweenKeys)
{
    AnimationCurve c = SmoothStep();
    struct Case
    {
        float t, expected;
    };
    for (Case k : {Case{0.0f, 0.0f}, Case{0.25f, 0.15625f}, Case{0.5f, 0.5f}, Case{0.75f, 0.84375f}, Case{1.0f, 1.0f}})
    {
        EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-6f) << k.t;
        EXPECT_NEAR(c.SampleClamped(k.t), k.expected, 1e-6f) << k.t;
    }

    // Three keys, with a slope, evaluated in an order that moves the cache back and forth.
    AnimationCurve multi;
    multi.InsertKey(Key(2.0f, 4.0f, 0.0f, 0.0f));
    multi.InsertKey(Key(0.0f, 0.0f, 0.0f, 2.0f));
    multi.InsertKey(Key(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_EQ(multi.GetKeyCount(), 3);
    EXPECT_EQ(multi.GetKey(1).time, 1.0f);
    for (float t : {1.5f, 0.2f, 1.99f, 0.0f, 1.0f, 0.7f})
    {
        // Hermite reference for the segment containing t.
        int l = t < 1.0f ? 0 : 1;
        const Keyframe& a = multi.GetKey(l);
        const Keyframe& b = multi.GetKey(l + 1);
        float dx = b.time - a.time, f = (t - a.time) / dx;
        float expected = (2 * f * f * f - 3 * f * f + 1) * a.value + (f * f * f - 2 * f * f + f) * dx * a.outSlope +
                         (3 * f * f - 2 * f * f * f) * b.value + (f * f * f - f * f) * dx * b.inSlope;
        EXPECT_NEAR(multi.Evaluate(t), expected, 1e-5f) << t;
        EXPECT_NEAR(multi.SampleClamped(t), expected, 1e-5f) << t;
    }
}

TEST(AnimationCurve, StepSlopesHoldTheFirstValue)
{
    AnimationCurve c = SmoothStep();
    c.GetKeys()[0].outSlope = kInfinity;
    c.InvalidateCache();
    for (float t : {0.0f, 0.3f, 0.999f})
        EXPECT_EQ(c.Evaluate(t), 0.0f) << t;
    EXPECT_EQ(c.Evaluate(1.0f), 1.0f);

    // Ping-pong takes the uncached path, which steps the same way.
    c.SetPostInfinity(kWrapPingPong);
    EXPECT_EQ(c.Evaluate(1.5f), 0.0f);

    AnimationCurveVec3 v;
    KeyframeTpl<Vector3f> k0(0.0f, Vector3f(0, 0, 0)), k1(1.0f, Vector3f(1, 1, 1));
    k0.outSlope = Vector3f(kInfinity, 0, 0);
    v.InsertKey(k0);
    v.InsertKey(k1);
    Vector3f r = v.SampleClamped(0.5f);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_NEAR(r.y, 0.5f, 1e-6f);
    EXPECT_NEAR(r.z, 0.5f, 1e-6f);

    AnimationCurveQuaternion q;
    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1)), q1(1.0f, Quaternionf(1, 0, 0, 0));
    q0.outSlope = Quaternionf(0, 0, kInfinity, 0);
    q.InsertKey(q0);
    q.InsertKey(q1);
    EXPECT_EQ(q.SampleClamped(0.5f), Quaternionf(0, 0, 0, 1)); // every component steps
}

TEST(AnimationCurve, WrapModes)
{
    AnimationCurve clamp = SmoothStep();
    EXPECT_EQ(clamp.Evaluate(5.0f), 1.0f);
    EXPECT_EQ(clamp.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(clamp.GetEvaluationCache().time, -1003.0f);
    EXPECT_EQ(clamp.GetEvaluationCache().timeEnd, 0.0f);
    EXPECT_EQ(clamp.Evaluate(-1002.5f), 0.0f); // served by the cache

    AnimationCurve repeat = SmoothStep(kWrapRepeat, kWrapRepeat);
    AnimationCurve reference = SmoothStep();
    EXPECT_NEAR(repeat.Evaluate(1.25f), reference.Evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(repeat.Evaluate(-0.75f), reference.Evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(repeat.Evaluate(7.5f), 0.5f, 1e-5f);
    EXPECT_EQ(repeat.Evaluate(1.0f), 0.0f); // the last key's time wraps to the first key

    AnimationCurve pingPong = SmoothStep(kWrapPingPong, kWrapPingPong);
    EXPECT_NEAR(pingPong.Evaluate(1.25f), reference.Evaluate(0.75f), 1e-6f);
    EXPECT_NEAR(pingPong.Evaluate(-0.25f), reference.Evaluate(0.25f), 1e-6f);
    EXPECT_NEAR(pingPong.Evaluate(2.25f), reference.Evaluate(0.25f), 1e-6f);

    AnimationCurve other = SmoothStep(7, 7); // unknown modes behave as repeat
    EXPECT_NEAR(other.Evaluate(1.25f), reference.Evaluate(0.25f), 1e-6f);

    // Clamped sampling ignores the wrap modes.
    EXPECT_EQ(pingPong.SampleClamped(1.25f), 1.0f);
    EXPECT_EQ(pingPong.SampleClamped(-2.0f), 0.0f);
}

TEST(AnimationCurve, ZeroSpanAndNonFiniteTimesGiveNoNaN)
{
    // Loaded data may hold keys that share one time; wrapping has no period then.
    for (int mode : {kWrapPingPong, kWrapRepeat, kWrapClamp})
    {
        AnimationCurve c;
        c.GetKeys().push_back(Key(2.0f, 3.0f, 1.0f, 1.0f));
        c.GetKeys().push_back(Key(2.0f, 5.0f, 1.0f, 1.0f));
        c.SetPreInfinity(mode);
        c.SetPostInfinity(mode);
        for (float t : {-4.0f, 2.0f, 9.0f, kInfinity, -kInfinity, std::nanf("")})
        {
            float v = c.Evaluate(t);
            EXPECT_TRUE(std::isfinite(v)) << mode << " " << t;
            EXPECT_TRUE(std::isfinite(c.SampleClamped(t))) << mode << " " << t;
        }
    }
    AnimationCurve c = SmoothStep(kWrapRepeat, kWrapClamp);
    EXPECT_EQ(c.Evaluate(kInfinity), 1.0f);
    EXPECT_EQ(c.Evaluate(-kInfinity), 0.0f);
}

TEST(AnimationCurve, TinySegmentRaisedInCacheOnly)
{
    AnimationCurve c;
    c.InsertKey(Key(0.0f, 0.0f, 0.0f, 1.0f));
    c.InsertKey(Key(0.00005f, 1.0f, 1.0f, 0.0f));
    AnimationCurveCache<float> cache;
    cache.Invalidate();
    c.CalculateCacheData(cache, 0, 1, 0.0f);
    float dx = 0.0001f, dy = 1.0f;
    EXPECT_FLOAT_EQ(cache.coeff[0], (dx * 1.0f + dx * 1.0f - 2.0f * dy) / (dx * dx * dx));
    EXPECT_FLOAT_EQ(cache.coeff[1], (3.0f * dy - 2.0f * dx * 1.0f - dx * 1.0f) / (dx * dx));

    // The uncached (ping-pong) form uses the true span: the far end is reached exactly.
    c.SetPreInfinity(kWrapPingPong);
    EXPECT_NEAR(c.Evaluate(-0.00005f), 1.0f, 1e-6f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.SampleClamped(3.0f), 0.0f);
    EXPECT_EQ(empty.GetTimeRange().first, kInfinity);
    EXPECT_EQ(empty.GetTimeRange().second, -kInfinity);

    AnimationCurve one;
    one.InsertKey(Keyframe(2.0f, 7.0f));
    for (float t : {-100.0f, 2.0f, 50.0f})
        EXPECT_EQ(one.Evaluate(t), 7.0f);
    EXPECT_EQ(one.GetTimeRange(), std::make_pair(2.0f, 2.0f));
}

TEST(AnimationCurve, KeyEditing)
{
    AnimationCurve c = SmoothStep();
    EXPECT_EQ(c.InsertKey(Keyframe(1.0f, 9.0f)), -1);
    EXPECT_EQ(c.InsertKey(Keyframe(std::nanf(""), 9.0f)), -1);
    ASSERT_EQ(c.GetKeyCount(), 2);
    EXPECT_EQ(c.GetKey(1).value, 1.0f);
    EXPECT_EQ(c.InsertKey(Keyframe(0.5f, 9.0f)), 1);
    EXPECT_EQ(c.InsertKey(Keyframe(-1.0f, 9.0f)), 0);
    EXPECT_EQ(c.InsertKey(Keyframe(5.0f, 9.0f)), 4);

    // Inserting invalidates the cache: the new key is seen at once.
    EXPECT_EQ(c.Evaluate(0.5f), 9.0f);

    c.EraseKeys(1, 3); // removes 0 and 0.5
    ASSERT_EQ(c.GetKeyCount(), 3);
    EXPECT_EQ(c.GetKey(0).time, -1.0f);
    EXPECT_EQ(c.GetKey(1).time, 1.0f);
    c.EraseKeys(2, 99); // clipped to the key range
    EXPECT_EQ(c.GetKeyCount(), 2);
    c.EraseKeys(-5, 0);
    EXPECT_EQ(c.GetKeyCount(), 2);

    AnimationCurve s;
    s.InsertKey(Key(0, 0, 1, 1));
    s.InsertKey(Key(1, 1, 1, 1));
    s.ScaleTimeAxis(2.0f);
    EXPECT_EQ(s.GetKey(1).time, 2.0f);
    EXPECT_EQ(s.GetKey(0).inSlope, 0.5f);
    EXPECT_EQ(s.GetKey(1).outSlope, 0.5f);
    EXPECT_NEAR(s.Evaluate(1.0f), 0.5f, 1e-6f);

    AnimationCurveVec3 v;
    v.GetKeys().push_back(KeyframeTpl<Vector3f>(0.0f, Vector3f(1, 2, 3)));
    v.GetKeys().push_back(KeyframeTpl<Vector3f>(kInfinity, Vector3f(1, 2, 3)));
    v.GetKeys().push_back(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, std::nanf(""), 3)));
    v.GetKeys().push_back(KeyframeTpl<Vector3f>(2.0f, Vector3f(4, 5, 6)));
    v.RemoveNonFiniteKeys();
    ASSERT_EQ(v.GetKeyCount(), 2);
    EXPECT_EQ(v.GetKey(1).time, 2.0f);
}

TEST(AnimationCurve, SegmentSearchWithStaleHintAndUnsortedData)
{
    AnimationCurve c;
    for (int i = 0; i < 10; ++i)
        c.InsertKey(Keyframe(float(i), float(i * i)));
    AnimationCurveCache<float> hint;
    hint.Invalidate();
    struct Case
    {
        int hint;
        float t;
        int left, right;
    };
    for (Case k : {Case{0, 0.5f, 0, 1}, Case{3, 4.5f, 4, 5}, Case{5, 2.5f, 2, 3}, Case{0, 8.5f, 8, 9}, Case{9, 9.0f, 9, 9},
                   Case{-1, 3.0f, 3, 4}, Case{50, 6.2f, 6, 7}})
    {
        hint.index = k.hint;
        int l = -1, r = -1;
        c.FindSegment(hint, k.t, l, r);
        EXPECT_EQ(l, k.left) << k.t;
        EXPECT_EQ(r, k.right) << k.t;
    }

    // Keys edited out of order never make the search leave the array.
    AnimationCurve bad;
    bad.GetKeys().push_back(Keyframe(5.0f, 1.0f));
    bad.GetKeys().push_back(Keyframe(1.0f, 2.0f));
    bad.GetKeys().push_back(Keyframe(3.0f, 3.0f));
    bad.InvalidateCache();
    for (float t : {-1.0f, 0.0f, 2.0f, 4.0f, 6.0f})
    {
        EXPECT_FALSE(std::isnan(bad.Evaluate(t))) << t;
        EXPECT_FALSE(std::isnan(bad.SampleClamped(t))) << t;
    }
}
