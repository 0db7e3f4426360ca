// The particle value curves: MinMaxCurve's modes and defaults, the fast two-segment form and when
// it applies, the segmented form's limit, value ranges through humps, integral ranges, the cubic
// solver and the by-speed mapping.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/PolynomialCurves.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

namespace
{
    AnimationCurve CurveOf(std::initializer_list<Keyframe> keys)
    {
        AnimationCurve curve(kMemDynamicArray);
        for (const Keyframe& key : keys)
            curve.GetKeys().push_back(key);
        curve.InvalidateCache();
        return curve;
    }

    Keyframe Key(float time, float value, float slope = 0.0f)
    {
        Keyframe key(time, value);
        key.inSlope = key.outSlope = slope;
        return key;
    }

    AnimationCurve KeysAt(int count, float first, float last)
    {
        AnimationCurve curve(kMemDynamicArray);
        for (int i = 0; i < count; ++i)
            curve.GetKeys().push_back(Key(first + (last - first) * float(i) / float(count - 1), float(i)));
        curve.InvalidateCache();
        return curve;
    }
}

TEST(MinMaxCurve, DefaultsAndModesEvaluateAsTheirTable)
{
    MinMaxCurve curve;
    for (float t : {0.0f, 0.3f, 1.0f})
        for (float r : {0.0f, 0.7f, 1.0f})
            EXPECT_EQ(curve.Evaluate(t, r), 1.0f) << t << " " << r;

    // Mode 1 with the default curves gives the scalar; r does not matter.
    curve.minMaxState = kMinMaxCurve;
    curve.scalar = 2.5f;
    ASSERT_TRUE(curve.BuildFastCurves());
    for (float r : {0.0f, 1.0f})
        EXPECT_FLOAT_EQ(curve.Evaluate(0.4f, r), 2.5f);

    // Mode 2 blends min by 1 − r and max by r, through the forms and without them.
    curve.minMaxState = kMinMaxRandomBetweenTwoCurves;
    curve.scalar = 1.0f;
    curve.minCurve = CurveOf({Key(0.0f, 4.0f), Key(1.0f, 4.0f)});
    for (bool forms : {true, false})
    {
        curve.BuildFastCurves();
        curve.fastCurvesValid = forms;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.0f), 4.0f) << forms;
        EXPECT_NEAR(curve.Evaluate(0.5f, 0.999f), 1.003f, 1e-4f) << forms;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.25f), 3.25f) << forms;
    }

    // Mode 3 takes the curves' first keys; an unknown mode evaluates as mode 1.
    curve.minMaxState = kMinMaxRandomBetweenTwoConstants;
    curve.scalar = 2.0f;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f, 0.5f), 5.0f);
    curve.minMaxState = 7;
    curve.BuildFastCurves();
    EXPECT_FLOAT_EQ(curve.Evaluate(0.9f, 0.0f), 2.0f);
}

TEST(FastCubicCurve, WhichCurvesItRepresentsAndWhereItSplits)
{
    // Keys at 0, 0.5 and 1: segment 0 up to and with 0.5, segment 1 after.
    AnimationCurve three = CurveOf({Key(0.0f, 0.0f), Key(0.5f, 1.0f), Key(1.0f, 5.0f)});
    FastCubicCurve form;
    ASSERT_TRUE(form.Build(three, 1.0f));
    EXPECT_EQ(form.split, 0.5f);
    EXPECT_FLOAT_EQ(form.Evaluate(0.5f), 1.0f);
    EXPECT_NEAR(form.Evaluate(0.5001f), 1.0f, 1e-3f);
    EXPECT_GT(form.Evaluate(0.5001f), 1.0f);
    EXPECT_NEAR(form.Evaluate(0.5001f), three.Evaluate(0.5001f), 1e-5f);
    EXPECT_EQ(form.coeff[1][3], 1.0f);  // segment 1 starts at key 1

    // Two keys from 0 to 1: segment 1 is a copy of segment 0 and the split is 1.
    AnimationCurve two = CurveOf({Key(0.0f, 2.0f, 1.0f), Key(1.0f, 3.0f, 1.0f)});
    ASSERT_TRUE(form.Build(two, 2.0f));
    EXPECT_EQ(form.split, 1.0f);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form.coeff[0][c], form.coeff[1][c]) << c;
    EXPECT_FLOAT_EQ(form.Evaluate(0.25f), 2.0f * two.Evaluate(0.25f));

    struct Case { AnimationCurve curve; bool fast; bool segmented; } cases[] = {
        {CurveOf({Key(0.00005f, 1.0f), Key(1.0f, 1.0f)}), true, true},
        {CurveOf({Key(0.0002f, 1.0f), Key(1.0f, 1.0f)}), false, true},
        {KeysAt(4, 0.0f, 1.0f), false, true},
        {KeysAt(9, 0.0f, 1.0f), false, true},
        {KeysAt(9, 0.1f, 1.0f), false, false},
        {KeysAt(8, 0.1f, 0.9f), false, false},
        {KeysAt(7, 0.1f, 0.9f), false, true},
        {CurveOf({}), true, true},
        {CurveOf({Key(0.3f, 7.0f)}), true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(FastCubicCurve::CanRepresent(cases[i].curve), cases[i].fast) << i;
        EXPECT_EQ(SegmentedCubicCurve::CanRepresent(cases[i].curve), cases[i].segmented) << i;
        FastCubicCurve untouched;
        untouched.split = 0.25f;
        EXPECT_EQ(untouched.Build(cases[i].curve, 1.0f), cases[i].fast) << i;
        if (!cases[i].fast)
        {
            EXPECT_EQ(untouched.split, 0.25f) << i;
        }
        SegmentedCubicCurve segments;
        EXPECT_EQ(segments.Build(cases[i].curve, 1.0f), cases[i].segmented) << i;
        EXPECT_LE(segments.segmentCount, int(SegmentedCubicCurve::kMaxSegments)) << i;
    }

    // A curve the form cannot represent falls back to the curve itself.
    MinMaxCurve late;
    late.minMaxState = kMinMaxCurve;
    late.maxCurve = CurveOf({Key(0.0002f, 0.0f), Key(1.0f, 1.0f)});
    EXPECT_FALSE(late.BuildFastCurves());
    EXPECT_FLOAT_EQ(late.Evaluate(0.6f, 1.0f), late.maxCurve.Evaluate(0.6f));
}

TEST(SegmentedCubicCurve, FollowsTheCurveWithConstantEnds)
{
    AnimationCurve curve = CurveOf({Key(0.2f, 1.0f), Key(0.6f, 3.0f, 2.0f), Key(0.8f, 2.0f)});
    SegmentedCubicCurve segments;
    ASSERT_TRUE(segments.Build(curve, 1.0f));
    EXPECT_EQ(segments.segmentCount, 4);
    EXPECT_EQ(segments.endTimes[3], 1.01f);
    // The integral of the lead-in constant, then the curve's own values.
    segments.Integrate();
    EXPECT_FLOAT_EQ(segments.EvaluateIntegral(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(segments.EvaluateIntegral(0.2f), 0.2f);
    EXPECT_EQ(segments.EvaluateIntegral(1.5f), 1.0f);
}

TEST(MinMaxCurve, ValueAndIntegralRanges)
{
    // 0 → 1 → 0 with a hump: the range reaches the hump's top, above every key.
    MinMaxCurve hump;
    hump.minMaxState = kMinMaxCurve;
    hump.maxCurve = CurveOf({Key(0.0f, 0.0f, 4.0f), Key(1.0f, 0.0f, -4.0f)});
    hump.BuildFastCurves();
    const std::pair<float, float> values = hump.GetValueRange();
    EXPECT_EQ(values.first, 0.0f);
    EXPECT_NEAR(values.second, 1.0f, 1e-5f);  // 4t(1 − t) at its top
    // Negative scalars are not reordered.
    hump.scalar = -2.0f;
    EXPECT_NEAR(hump.GetValueRange().second, -2.0f, 1e-5f);

    // A constant 1: its integral over [0, 1] is (0, 1), twice (0, 0.5), on both forms.
    MinMaxCurve one;
    one.minMaxState = kMinMaxCurve;
    ASSERT_TRUE(one.BuildFastCurves());
    for (bool forms : {true, false})
    {
        one.fastCurvesValid = forms;
        const std::pair<float, float> single = one.GetIntegralRange();
        EXPECT_EQ(single.first, 0.0f) << forms;
        EXPECT_FLOAT_EQ(single.second, 1.0f) << forms;
        const std::pair<float, float> twice = one.GetDoubleIntegralRange();
        EXPECT_EQ(twice.first, 0.0f) << forms;
        EXPECT_NEAR(twice.second, 0.5f, 1e-6f) << forms;
    }

    // A falling line 1 → −1: its integral t − t² peaks at 0.25 where the line crosses 0 and ends at 0.
    MinMaxCurve line;
    line.minMaxState = kMinMaxCurve;
    line.maxCurve = CurveOf({Key(0.0f, 1.0f, -2.0f), Key(1.0f, -1.0f, -2.0f)});
    ASSERT_TRUE(line.BuildFastCurves());
    const std::pair<float, float> area = line.GetIntegralRange();
    EXPECT_NEAR(area.first, 0.0f, 1e-6f);
    EXPECT_NEAR(area.second, 0.25f, 1e-5f);
    MinMaxFastForms forms = {line.minForm, line.maxForm};
    MinMaxCurve::DoubleIntegrateFastCurves(forms);
    EXPECT_NEAR(forms[1].EvaluateDoubleIntegral(1.0f), 1.0f / 6.0f, 1e-6f);  // t²/2 − t³/3
}

TEST(SolveCubic, RootsOfEachForm)
{
    struct Case { float a, b, c, d; int count; float roots[3]; } cases[] = {
        {1, -6, 11, -6, 3, {1, 2, 3}},     // three real roots
        {1, 0, 0, -8, 1, {2, 0, 0}},       // one real root
        {0, 1, -3, 2, 2, {1, 2, 0}},       // quadratic
        {0, 0, 2, -1, 1, {0.5f, 0, 0}},    // linear
        {0, 0, 0, 1, 0, {0, 0, 0}},        // none
        {0, 1, 0, 1, 0, {0, 0, 0}},        // quadratic without real roots
    };
    for (const Case& c : cases)
    {
        float roots[3] = {};
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        ASSERT_EQ(count, c.count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        for (int i = 0; i < count; ++i)
        {
            bool found = false;
            for (int j = 0; j < c.count; ++j)
                found = found || std::fabs(roots[i] - c.roots[j]) < 1e-3f;
            EXPECT_TRUE(found) << roots[i];
        }
    }
}

TEST(RangeToScaleOffset, MapsTheRangeOntoZeroToOne)
{
    const std::pair<float, float> unit = RangeToScaleOffset({0.0f, 1.0f});
    EXPECT_EQ(unit.first, 1.0f);
    EXPECT_EQ(unit.second, 0.0f);
    const std::pair<float, float> wide = RangeToScaleOffset({0.5f, 2.0f});
    EXPECT_FLOAT_EQ(wide.first, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(wide.second, -1.0f / 3.0f);
    EXPECT_FLOAT_EQ(2.0f * wide.first + wide.second, 1.0f);
}
