// What the velocity, force and limit-velocity modules share: the matrix that carries their values
// into the simulation space, the per-particle factors from a seed, and the ways three curves are
// evaluated per particle, chosen once per call so the loops run without per-particle mode tests.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

// Values given in world space (inWorldSpace) or in the emitter's space: null when that is the
// simulation's space, else the play state's local-to-world (world simulation) or world-to-local.
inline const Matrix4x4f* SelectSpaceConversion(const ParticleSystemSettings& settings, const ParticleSystemPlayState& state, bool inWorldSpace)
{
    const bool worldSimulation = !settings.moveWithTransform;
    if (worldSimulation == inWorldSpace)
        return nullptr;
    return worldSimulation ? &state.localToWorld : &state.worldToLocal;
}

// The first three outputs of a generator seeded with seed + offset (32-bit wrap).
inline Vector3f ParticleRandomFactors(uint32_t seed, uint32_t offset)
{
    ParticleRandom random(seed + offset);
    const float x = random.Next01();
    const float y = random.Next01();
    return Vector3f(x, y, random.Next01());
}

enum CurveTripleWay
{
    kTripleConstants,     // every axis in constant mode: the scalars
    kTripleBlendedForms,  // every axis with forms and a random mode: min and max forms blended
    kTripleMaxForms,      // every axis with forms otherwise: the max form alone
    kTripleCurves         // otherwise: the curves themselves, times the scalar
};

inline CurveTripleWay ChooseCurveTripleWay(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.minMaxState == kMinMaxConstant && y.minMaxState == kMinMaxConstant && z.minMaxState == kMinMaxConstant)
        return kTripleConstants;
    if (!(x.fastCurvesValid && y.fastCurvesValid && z.fastCurvesValid))
        return kTripleCurves;
    if (x.UsesMinCurve() && y.UsesMinCurve() && z.UsesMinCurve())
        return kTripleBlendedForms;
    return kTripleMaxForms;
}

// One axis by its curves: scalar × max curve, blended with the min curve in two-curve mode only.
inline float EvaluateByCurves(const MinMaxCurve& curve, float t, float r)
{
    const float high = curve.scalar * curve.maxCurve.Evaluate(t);
    if (curve.minMaxState != kMinMaxRandomBetweenTwoCurves)
        return high;
    return r * high + (1.0f - r) * curve.scalar * curve.minCurve.Evaluate(t);
}

inline float BlendForms(const MinMaxCurve& curve, float t, float r) { return (1.0f - r) * curve.minForm.Evaluate(t) + r * curve.maxForm.Evaluate(t); }

// The three curves at normalized age t with factors r, by a way chosen for them.
template<CurveTripleWay Way>
inline Vector3f EvaluateCurveTriple(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z, float t, const Vector3f& r)
{
    if constexpr (Way == kTripleConstants)
        return Vector3f(x.scalar, y.scalar, z.scalar);
    else if constexpr (Way == kTripleBlendedForms)
        return Vector3f(BlendForms(x, t, r.x), BlendForms(y, t, r.y), BlendForms(z, t, r.z));
    else if constexpr (Way == kTripleMaxForms)
        return Vector3f(x.maxForm.Evaluate(t), y.maxForm.Evaluate(t), z.maxForm.Evaluate(t));
    else
        return Vector3f(EvaluateByCurves(x, t, r.x), EvaluateByCurves(y, t, r.y), EvaluateByCurves(z, t, r.z));
}

// Calls body.template operator()<Way>() for the chosen way.
template<class Body>
inline void DispatchCurveTripleWay(CurveTripleWay way, Body&& body)
{
    switch (way)
    {
        case kTripleConstants: body.template operator()<kTripleConstants>(); break;
        case kTripleBlendedForms: body.template operator()<kTripleBlendedForms>(); break;
        case kTripleMaxForms: body.template operator()<kTripleMaxForms>(); break;
        default: body.template operator()<kTripleCurves>(); break;
    }
}

// Whether a curve has an exact closed-form integral: its polynomial forms or its segmented forms.
inline bool CanIntegrate(const MinMaxCurve& curve) { return curve.fastCurvesValid || curve.CanBuildSegmentedCurves(); }

// The integrated (or double-integrated) min and max forms of one axis, fast or segmented.
struct IntegratedCurve
{
    bool fast = false;
    MinMaxFastForms fastForms;
    MinMaxSegmentedForms segmentedForms;

    // False when the curve has neither form.
    bool Build(const MinMaxCurve& curve, bool useFast, bool twice)
    {
        fast = useFast;
        if (useFast)
        {
            fastForms[0] = curve.minForm;
            fastForms[1] = curve.maxForm;
            twice ? MinMaxCurve::DoubleIntegrateFastCurves(fastForms) : MinMaxCurve::IntegrateFastCurves(fastForms);
            return true;
        }
        if (!curve.BuildSegmentedCurves(segmentedForms))
            return false;
        twice ? MinMaxCurve::DoubleIntegrateSegmentedCurves(segmentedForms) : MinMaxCurve::IntegrateSegmentedCurves(segmentedForms);
        return true;
    }
    float Integral(float t, float r) const
    {
        return fast ? (1.0f - r) * fastForms[0].EvaluateIntegral(t) + r * fastForms[1].EvaluateIntegral(t)
                    : (1.0f - r) * segmentedForms[0].EvaluateIntegral(t) + r * segmentedForms[1].EvaluateIntegral(t);
    }
    float DoubleIntegral(float t, float r) const
    {
        return fast ? (1.0f - r) * fastForms[0].EvaluateDoubleIntegral(t) + r * fastForms[1].EvaluateDoubleIntegral(t)
                    : (1.0f - r) * segmentedForms[0].EvaluateDoubleIntegral(t) + r * segmentedForms[1].EvaluateDoubleIntegral(t);
    }
};

// The box of the eight corners of (low, high) carried by the matrix without its translation.
inline void TransformBoxWithoutTranslation(Vector3f& low, Vector3f& high, const Matrix4x4f& matrix)
{
    Matrix4x4f m = matrix;
    m.m_Data[12] = m.m_Data[13] = m.m_Data[14] = 0.0f;
    MinMaxAABB out;
    TransformMinMaxAABB(MinMaxAABB(low, high), m, out);
    low = out.m_Min;
    high = out.m_Max;
}
