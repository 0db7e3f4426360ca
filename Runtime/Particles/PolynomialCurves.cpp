#include "Runtime/Particles/PolynomialCurves.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    float Cubic(const float* k, float x) { return ((k[0] * x + k[1]) * x + k[2]) * x + k[3]; }

    void Widen(std::pair<float, float>& range, float value)
    {
        range.first = std::min(range.first, value);
        range.second = std::max(range.second, value);
    }

    // Widens by an integrated segment's extremes on [start, end): the roots of the cubic it
    // integrates (4a, 3b, 2c, d), then by its value at the end.
    template<class Form>
    void WidenBySegment(std::pair<float, float>& range, const Form& form, const float* k, float start, float end)
    {
        float roots[3];
        const int count = SolveCubic(4.0f * k[0], 3.0f * k[1], 2.0f * k[2], k[3], roots);
        for (int i = 0; i < count; ++i)
        {
            const float at = start + roots[i];
            if (start <= at && at < end)
                Widen(range, form.EvaluateIntegral(at));
        }
        Widen(range, form.EvaluateIntegral(end));
    }

    // Twenty samples at 0.05, 0.10, … 1.00, the time summed in single precision.
    template<class Form>
    std::pair<float, float> SampledDoubleIntegralRange(const Form& form)
    {
        std::pair<float, float> range(0.0f, 0.0f);
        float t = 0.0f;
        for (int i = 0; i < 20; ++i)
        {
            t += 0.05f;
            Widen(range, form.EvaluateDoubleIntegral(t));
        }
        return range;
    }
}

void SegmentCubic(const AnimationCurve& curve, int i, int j, float out[4])
{
    AnimationCurveCache<float> cache;
    curve.CalculateCacheData(cache, i, j, 0.0f);
    for (int c = 0; c < 4; ++c)
        out[c] = cache.coeff[c];
}

int SolveCubic(float fa, float fb, float fc, float fd, float roots[3])
{
    const double a = fa, b = fb, c = fc, d = fd;
    if (std::fabs(a) < 1e-4)
    {
        if (std::fabs(b) < 1e-5)
        {
            if (std::fabs(c) > 1e-5)
            {
                roots[0] = float(-d / c);
                return 1;
            }
            return 0;
        }
        const double disc = c * c - 4.0 * b * d;
        if (disc < 0.0)
            return 0;
        const double s = std::sqrt(disc);
        roots[0] = float((s - c) / (2.0 * b));
        roots[1] = float((-s - c) / (2.0 * b));
        return 2;
    }
    const double f = b / (3.0 * a);
    const double g = c / (3.0 * a) - f * f;
    const double h = g * g * g;
    const double q = d / (2.0 * a) + f * f * f - (c / a) * f / 2.0;
    double root;
    if (h + q * q >= 0.0)
    {
        const double s = std::sqrt(h + q * q) - q;
        const double l = std::cbrt(s);
        // l is 0 only when g is 0 too (then s = -2q = 0): the triple root -f.
        root = l != 0.0 ? l - f - g / l : -f;
    }
    else
    {
        const double hp = std::sqrt(-h);
        const double phi = std::acos(std::clamp(-q / hp, -1.0, 1.0));
        const double r3 = std::cbrt(hp);
        root = (r3 - g / r3) * std::cos(phi / 3.0) - f;
    }
    roots[0] = float(root);
    const double B = root * a + b;
    const double C = root * b + c + root * root * a;
    const double disc = B * B - 4.0 * a * C;
    if (disc < 0.0)
        return 1;
    const double s = std::sqrt(disc);
    roots[1] = float((s - B) / (2.0 * a));
    roots[2] = float((-s - B) / (2.0 * a));
    return 3;
}

// FastCubicCurve ------------------------------------------------------------------------------

bool FastCubicCurve::CanRepresent(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count <= 1)
        return true;
    return std::fabs(curve.GetKey(0).time) <= 1e-4f && std::fabs(curve.GetKey(count - 1).time - 1.0f) <= 1e-4f;
}

bool FastCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!CanRepresent(curve))
        return false;
    *this = FastCubicCurve();
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        coeff[0][3] = coeff[1][3] = curve.GetKey(0).value * scale;
        return true;
    }
    float starts[2];
    for (int s = 0; s < 2; ++s)
    {
        if (s + 1 < count)
        {
            SegmentCubic(curve, s, s + 1, coeff[s]);
            starts[s] = curve.GetKey(s).time;
        }
        else
        {
            std::copy(coeff[s - 1], coeff[s - 1] + 4, coeff[s]);
            starts[s] = 1.0f;
        }
    }
    for (auto& segment : coeff)
        for (float& k : segment)
            k *= scale;
    split = starts[1];
    return true;
}

void FastCubicCurve::SetConstantCurve(AnimationCurve& curve, FastCubicCurve& form, float value)
{
    AnimationCurve::KeyframeContainer& keys = curve.GetKeys();
    keys.clear();
    keys.push_back(Keyframe(0.0f, value));
    keys.push_back(Keyframe(1.0f, value));
    curve.RemoveNonFiniteKeys();
    curve.InvalidateCache();
    form.Build(curve, 1.0f);
}

void FastCubicCurve::Integrate()
{
    for (auto& k : coeff)
    {
        k[0] /= 4.0f;
        k[1] /= 3.0f;
        k[2] /= 2.0f;
    }
}

void FastCubicCurve::DoubleIntegrate()
{
    const float* k = coeff[0];
    const float s = split;
    integralAtSplit = s * (k[3] + s * (k[2] / 2.0f + s * (k[1] / 3.0f + s * k[0] / 4.0f)));
    for (auto& c : coeff)
    {
        c[0] /= 20.0f;
        c[1] /= 12.0f;
        c[2] /= 6.0f;
        c[3] /= 2.0f;
    }
}

float FastCubicCurve::EvaluateIntegral(float t) const
{
    const float m = std::min(t, split);
    const float e = std::max(t - split, 0.0f);
    return m * Cubic(coeff[0], m) + e * Cubic(coeff[1], e);
}

float FastCubicCurve::EvaluateDoubleIntegral(float t) const
{
    const float m = std::min(t, split);
    const float e = std::max(t - split, 0.0f);
    return e * integralAtSplit + m * m * Cubic(coeff[0], m) + e * e * Cubic(coeff[1], e);
}

std::pair<float, float> FastCubicCurve::GetIntegralRange() const
{
    std::pair<float, float> range(0.0f, 0.0f);
    WidenBySegment(range, *this, coeff[0], 0.0f, split);
    WidenBySegment(range, *this, coeff[1], split, 1.0f);
    return range;
}

std::pair<float, float> FastCubicCurve::GetDoubleIntegralRange() const { return SampledDoubleIntegralRange(*this); }

// SegmentedCubicCurve -------------------------------------------------------------------------

bool SegmentedCubicCurve::CanRepresent(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    const int segments = (count - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

bool SegmentedCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!CanRepresent(curve))
        return false;
    *this = SegmentedCubicCurve();
    segmentCount = 1;
    endTimes[0] = 1.01f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        coeff[0][3] = curve.GetKey(0).value * scale;
        return true;
    }
    int n = 0;
    auto constant = [&](float value, float end)
    {
        coeff[n][0] = coeff[n][1] = coeff[n][2] = 0.0f;
        coeff[n][3] = value;
        endTimes[n++] = end;
    };
    if (curve.GetKey(0).time != 0.0f)
        constant(curve.GetKey(0).value, curve.GetKey(0).time);
    for (int i = 0; i + 1 < count; ++i)
    {
        SegmentCubic(curve, i, i + 1, coeff[n]);
        endTimes[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
        constant(curve.GetKey(count - 1).value, 1.01f);
    segmentCount = n;
    endTimes[n - 1] = 1.01f;
    for (int s = 0; s < n; ++s)
        for (float& k : coeff[s])
            k *= scale;
    return true;
}

void SegmentedCubicCurve::CalculateIntegralCache()
{
    float prev = 0.0f, sum = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        integralCache[i] = sum;
        const float d = endTimes[i] - prev;
        const float* k = coeff[i];
        sum += d * (k[3] + d * (k[2] / 2.0f + d * (k[1] / 3.0f + d * k[0] / 4.0f)));
        prev = endTimes[i];
    }
}

void SegmentedCubicCurve::CalculateDoubleIntegralCache()
{
    float prev = 0.0f, sum = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        doubleIntegralCache[i] = sum;
        const float d = std::max(endTimes[i] - prev, 0.0f);
        sum += d * integralCache[i] + d * d * Cubic(coeff[i], d);
        prev = endTimes[i];
    }
}

void SegmentedCubicCurve::Integrate()
{
    CalculateIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        coeff[i][0] /= 4.0f;
        coeff[i][1] /= 3.0f;
        coeff[i][2] /= 2.0f;
    }
}

void SegmentedCubicCurve::DoubleIntegrate()
{
    CalculateIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        coeff[i][0] /= 20.0f;
        coeff[i][1] /= 12.0f;
        coeff[i][2] /= 6.0f;
        coeff[i][3] /= 2.0f;
    }
    CalculateDoubleIntegralCache();
}

int SegmentedCubicCurve::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
        if (t <= endTimes[i])
            return i;
    return -1;
}

float SegmentedCubicCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - (i == 0 ? 0.0f : endTimes[i - 1]);
    return integralCache[i] + x * Cubic(coeff[i], x);
}

float SegmentedCubicCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - (i == 0 ? 0.0f : endTimes[i - 1]);
    return doubleIntegralCache[i] + x * integralCache[i] + x * x * Cubic(coeff[i], x);
}

std::pair<float, float> SegmentedCubicCurve::GetIntegralRange() const
{
    // Over normalized time [0, 1]: the last segment's end (1.01) is cut there.
    std::pair<float, float> range(0.0f, 0.0f);
    float start = 0.0f;
    for (int i = 0; i < segmentCount && start < 1.0f; ++i)
    {
        const float end = std::min(endTimes[i], 1.0f);
        WidenBySegment(range, *this, coeff[i], start, end);
        start = endTimes[i];
    }
    return range;
}

std::pair<float, float> SegmentedCubicCurve::GetDoubleIntegralRange() const { return SampledDoubleIntegralRange(*this); }
