#include "Runtime/Particles/MinMaxCurve.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    void SetTwoKeys(AnimationCurve& curve, float value)
    {
        AnimationCurve::KeyframeContainer& keys = curve.GetKeys();
        keys.clear();
        keys.push_back(Keyframe(0.0f, value));
        keys.push_back(Keyframe(1.0f, value));
        curve.InvalidateCache();
    }

    float FirstKeyValue(const AnimationCurve& curve) { return curve.GetKeyCount() != 0 ? curve.GetKey(0).value : 0.0f; }

    void WidenRange(std::pair<float, float>& range, float value)
    {
        range.first = std::min(range.first, value);
        range.second = std::max(range.second, value);
    }

    std::pair<float, float> Merge(const std::pair<float, float>& a, const std::pair<float, float>& b)
    {
        return {std::min(a.first, b.first), std::max(a.second, b.second)};
    }
}

MinMaxCurve::MinMaxCurve() : maxCurve(kMemDynamicArray), minCurve(kMemDynamicArray)
{
    SetTwoKeys(maxCurve, 1.0f);
    SetTwoKeys(minCurve, 0.0f);
    maxForm.Build(maxCurve, 1.0f);
    minForm.Build(minCurve, 1.0f);
}

bool MinMaxCurve::BuildFastCurves()
{
    const bool builtMax = maxForm.Build(maxCurve, scalar);
    const bool builtMin = minForm.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
    fastCurvesValid = builtMax && builtMin;
    return fastCurvesValid;
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    if (minMaxState == kMinMaxRandomBetweenTwoConstants)
        return (1.0f - r) * FirstKeyValue(minCurve) * scalar + r * FirstKeyValue(maxCurve) * scalar;
    if (minMaxState == kMinMaxConstant)
        return scalar;
    if (fastCurvesValid)
        return (1.0f - r) * minForm.Evaluate(t) + r * maxForm.Evaluate(t);
    const float high = maxCurve.Evaluate(t) * scalar;
    if (minMaxState != kMinMaxRandomBetweenTwoCurves)
        return high;
    return r * high + (1.0f - r) * (minCurve.Evaluate(t) * scalar);
}

void WidenByCurveValueRange(const AnimationCurve& curve, std::pair<float, float>& range)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    WidenRange(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float k[4];
        SegmentCubic(curve, i, i + 1, k);
        const float span = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        auto valueAt = [&](float x) { return ((k[0] * x + k[1]) * x + k[2]) * x + k[3]; };
        // Where the derivative 3a·x² + 2b·x + c vanishes inside the segment.
        const float qa = 3.0f * k[0], qb = 2.0f * k[1], qc = k[2];
        float roots[2];
        int rootCount = 0;
        if (std::fabs(qa) < 1e-5f)
        {
            if (std::fabs(qb) > 1e-5f)
                roots[rootCount++] = -qc / qb;
        }
        else
        {
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f)
            {
                const float s = std::sqrt(disc);
                roots[rootCount++] = (s - qb) / (2.0f * qa);
                roots[rootCount++] = (-s - qb) / (2.0f * qa);
            }
        }
        for (int r = 0; r < rootCount; ++r)
            if (roots[r] >= 0.0f && curve.GetKey(i).time + roots[r] < curve.GetKey(i + 1).time)
                WidenRange(range, valueAt(roots[r]));
        WidenRange(range, valueAt(span));
    }
}

std::pair<float, float> MinMaxCurve::GetValueRange() const
{
    std::pair<float, float> range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    WidenByCurveValueRange(maxCurve, range);
    if (UsesMinCurve())
        WidenByCurveValueRange(minCurve, range);
    return {range.first * scalar, range.second * scalar};
}

std::pair<float, float> MinMaxCurve::GetMinMaxValues() const
{
    std::pair<float, float> values;
    if (minMaxState == kMinMaxConstant)
        values = {scalar, scalar};
    else if (minMaxState == kMinMaxRandomBetweenTwoConstants)
        values = {FirstKeyValue(minCurve) * scalar, FirstKeyValue(maxCurve) * scalar};
    else
    {
        values = GetValueRange();
        // Curves without keys evaluate to 0.
        if (!std::isfinite(values.first) || !std::isfinite(values.second))
            values = {0.0f, 0.0f};
    }
    return {std::min(values.first, values.second), std::max(values.first, values.second)};
}

bool MinMaxCurve::CanBuildSegmentedCurves() const
{
    return SegmentedCubicCurve::CanRepresent(maxCurve) && (!UsesMinCurve() || SegmentedCubicCurve::CanRepresent(minCurve));
}

bool MinMaxCurve::BuildSegmentedCurves(MinMaxSegmentedForms& forms) const
{
    if (!CanBuildSegmentedCurves())
        return false;
    return forms[0].Build(UsesMinCurve() ? minCurve : maxCurve, scalar) && forms[1].Build(maxCurve, scalar);
}

void MinMaxCurve::IntegrateFastCurves(MinMaxFastForms& forms)
{
    forms[0].Integrate();
    forms[1].Integrate();
}

void MinMaxCurve::DoubleIntegrateFastCurves(MinMaxFastForms& forms)
{
    forms[0].DoubleIntegrate();
    forms[1].DoubleIntegrate();
}

void MinMaxCurve::IntegrateSegmentedCurves(MinMaxSegmentedForms& forms)
{
    forms[0].Integrate();
    forms[1].Integrate();
}

void MinMaxCurve::DoubleIntegrateSegmentedCurves(MinMaxSegmentedForms& forms)
{
    forms[0].DoubleIntegrate();
    forms[1].DoubleIntegrate();
}

std::pair<float, float> MinMaxCurve::GetIntegralRange() const
{
    if (fastCurvesValid)
    {
        MinMaxFastForms forms = {minForm, maxForm};
        IntegrateFastCurves(forms);
        return Merge(forms[0].GetIntegralRange(), forms[1].GetIntegralRange());
    }
    MinMaxSegmentedForms forms;
    if (BuildSegmentedCurves(forms))
    {
        IntegrateSegmentedCurves(forms);
        return Merge(forms[0].GetIntegralRange(), forms[1].GetIntegralRange());
    }
    // Too many segments for an exact form: over [0, 1] the integral stays between 0 and the
    // value range's ends.
    const std::pair<float, float> values = GetValueRange();
    return {std::min(0.0f, std::min(values.first, values.second)), std::max(0.0f, std::max(values.first, values.second))};
}

std::pair<float, float> MinMaxCurve::GetDoubleIntegralRange() const
{
    if (fastCurvesValid)
    {
        MinMaxFastForms forms = {minForm, maxForm};
        DoubleIntegrateFastCurves(forms);
        return Merge(forms[0].GetDoubleIntegralRange(), forms[1].GetDoubleIntegralRange());
    }
    MinMaxSegmentedForms forms;
    if (BuildSegmentedCurves(forms))
    {
        DoubleIntegrateSegmentedCurves(forms);
        return Merge(forms[0].GetDoubleIntegralRange(), forms[1].GetDoubleIntegralRange());
    }
    const std::pair<float, float> single = GetIntegralRange();
    return {std::min(0.0f, single.first), std::max(0.0f, single.second)};
}
