// The polynomial forms of float curves that particle modules evaluate per particle without
// searching keys: FastCubicCurve (two cubic segments, for curves of up to three keys over [0, 1])
// and SegmentedCubicCurve (up to eight segments), with their first and second integrals and the
// ranges of those over [0, 1]; SolveCubic finds the extremes of an integral.
#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Foundation/Math/AnimationCurve.h"

// The cubic of the segment between keys i and j, relative to key i's time: coefficients a, b, c, d.
void SegmentCubic(const AnimationCurve& curve, int i, int j, float out[4]);

// The real roots of a·x³ + b·x² + c·x + d (computed in double precision); returns their count.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

struct FastCubicCurve
{
    // Segment s's value at local time x is ((a·x + b)·x + c)·x + d, scale already applied.
    float coeff[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    // Segment 0 covers t <= split (x = t), segment 1 t > split (x = t − split).
    float split = 1.0f;
    // Segment 0's first integral over [0, split]; written by DoubleIntegrate only.
    float integralAtSplit = 0.0f;

    // At most three keys, and with two or three their ends lie within 1e-4 of 0 and 1.
    static bool CanRepresent(const AnimationCurve& curve);
    // False (the form unchanged) when the curve cannot be represented.
    bool Build(const AnimationCurve& curve, float scale);
    // Makes the curve the constant value over [0, 1] and builds the form from it with scale 1.
    static void SetConstantCurve(AnimationCurve& curve, FastCubicCurve& form, float value);

    float Evaluate(float t) const
    {
        const int s = t > split ? 1 : 0;
        const float x = s == 1 ? t - split : t;
        const float* k = coeff[s];
        return ((k[0] * x + k[1]) * x + k[2]) * x + k[3];
    }

    // Turns the form into its first integral (coefficients of x⁴, x³, x², x).
    void Integrate();
    // Turns the (unintegrated) form into its second integral.
    void DoubleIntegrate();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // Over [0, 1], on an integrated and on a double-integrated form; both start from (0, 0).
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;
};

struct SegmentedCubicCurve
{
    enum { kMaxSegments = 8 };

    float coeff[kMaxSegments][4] = {};
    float integralCache[kMaxSegments] = {};
    float doubleIntegralCache[kMaxSegments] = {};
    // Segment i runs from endTimes[i − 1] (0 for the first) to endTimes[i].
    float endTimes[kMaxSegments] = {};
    int32_t segmentCount = 0;

    // A curve without keys (one zero segment), or one that needs at most eight segments: its key
    // spans plus a constant lead-in and lead-out where the keys do not start at 0 or end at 1.
    static bool CanRepresent(const AnimationCurve& curve);
    // False, writing nothing past the eighth segment, when the curve cannot be represented.
    bool Build(const AnimationCurve& curve, float scale);

    void Integrate();
    void DoubleIntegrate();
    // 1.0 past every end time.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;

private:
    void CalculateIntegralCache();
    void CalculateDoubleIntegralCache();
    int FindSegment(float t) const;
};
