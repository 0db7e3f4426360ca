// MinMaxCurve: a particle system's animatable float, a constant, a curve over normalized time, or a
// random pick between two constants or two curves, with the polynomial forms that evaluate it per
// particle and the integrals of those forms.
#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Particles/PolynomialCurves.h"

enum MinMaxCurveState : int16_t
{
    kMinMaxConstant = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenTwoCurves = 2,
    kMinMaxRandomBetweenTwoConstants = 3
};

// A pair of forms: [0] from the min curve, [1] from the max curve.
typedef FastCubicCurve MinMaxFastForms[2];
typedef SegmentedCubicCurve MinMaxSegmentedForms[2];

struct MinMaxCurve
{
    FastCubicCurve maxForm;
    // From minCurve in the random modes, else from maxCurve (blending is then the identity).
    FastCubicCurve minForm;
    // The curves' multiplier; in mode 0 the value itself.
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxConstant;
    // Both forms built; curve modes then evaluate through them.
    bool fastCurvesValid = false;
    // Evaluation without valid forms refreshes the curves' own caches.
    mutable AnimationCurve maxCurve;
    mutable AnimationCurve minCurve;

    // Scalar 1, mode 0; maxCurve (0, 1)-(1, 1), minCurve (0, 0)-(1, 0), both forms built.
    MinMaxCurve();

    // The mode's curves are the max curve and, in the random modes, the min curve.
    bool UsesMinCurve() const { return minMaxState == kMinMaxRandomBetweenTwoCurves || minMaxState == kMinMaxRandomBetweenTwoConstants; }

    // Rebuilds both forms with the scalar; stores and returns whether both succeeded.
    bool BuildFastCurves();
    // t the normalized time, r in [0, 1] weighting the max side.
    float Evaluate(float t, float r) const;
    // The curves' value range times the scalar, (+inf, −inf) widened; not reordered for a
    // negative scalar.
    std::pair<float, float> GetValueRange() const;
    // The lowest and the highest value the mode can give, in order: the scalar, the two constants,
    // or the curves' value range (0 for curves without keys).
    std::pair<float, float> GetMinMaxValues() const;

    // Each mode curve needs at most eight segments.
    bool CanBuildSegmentedCurves() const;
    bool BuildSegmentedCurves(MinMaxSegmentedForms& forms) const;
    static void IntegrateFastCurves(MinMaxFastForms& forms);
    static void DoubleIntegrateFastCurves(MinMaxFastForms& forms);
    static void IntegrateSegmentedCurves(MinMaxSegmentedForms& forms);
    static void DoubleIntegrateSegmentedCurves(MinMaxSegmentedForms& forms);
    // Over normalized time [0, 1], both sides together.
    std::pair<float, float> GetIntegralRange() const;
    std::pair<float, float> GetDoubleIntegralRange() const;

    // "scalar", "maxCurve", "minCurve", "minMaxState", aligned; every read rebuilds the forms.
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar, "scalar");
        transfer.Transfer(maxCurve, "maxCurve");
        transfer.Transfer(minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            BuildFastCurves();
    }
};

// (scale, offset) with scale = 1 / (max − min) and offset = −min · scale: a speed s maps to the
// normalized s · scale + offset (the by-speed modules).
inline std::pair<float, float> RangeToScaleOffset(const std::pair<float, float>& range)
{
    const float scale = 1.0f / (range.second - range.first);
    return {scale, -range.first * scale};
}

// The value range of one curve, widened into range: its keys and the extremes inside its segments.
void WidenByCurveValueRange(const AnimationCurve& curve, std::pair<float, float>& range);
