// RotationModule and RotationBySpeedModule: an angular velocity from curves over the particle's
// age or over its speed mapped from a range onto 0 .. 1, one curve per axis with separateAxes,
// else the z curve for every axis the buffer turns. A particle turns one way for its whole life,
// the same way in both modules. In closed form RotationModule adds its curves' integral to the
// rotations instead.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;

// What both rotation modules store: a curve per axis (z alone without separateAxes).
class RotationCurvesModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 1 };

    RotationCurvesModule() : ParticleSystemModule(false) {}

    // Every curve has an exact integral (the z curve alone without separateAxes).
    bool CanIntegrate() const;

    MinMaxCurve x, y;
    // About z; every axis's without separateAxes.
    MinMaxCurve curve;
    bool separateAxes = false;

protected:
    template<class TransferFunction>
    void TransferCurves(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(curve, "curve");
        transfer.Transfer(separateAxes, "separateAxes");
        transfer.Align();
    }
    // angular velocity += sign × curve(t) for particles [first, end) with t from time(i), the lerp
    // factor from lerpOffset and the sign from randomizeRotationDirection.
    template<class Time>
    void AddAngularVelocity(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection, uint32_t lerpOffset,
                            Time&& time) const;
};

class RotationModule : public RotationCurvesModule
{
public:
    void CheckConsistency() {}
    // Adds the curves at each particle's age to the angular velocities of [first, end).
    void Update(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection) const;
    // Every particle of a closed-form system: the curves' integral over its life so far into its
    // rotations (x and y only with separateAxes).
    void UpdateProcedural(ParticleBuffer& particles, float randomizeRotationDirection) const;

    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferCurves(transfer);
    }
};

class RotationBySpeedModule : public RotationCurvesModule
{
public:
    // range.y raised to at least range.x + 0.001.
    void CheckConsistency();
    // Adds the curves at each particle's mapped speed to the angular velocities of [first, end).
    void Update(ParticleBuffer& particles, size_t first, size_t end, float randomizeRotationDirection) const;

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferCurves(transfer);
        transfer.Transfer(range, "range", kTransferMetaFlowMappingStyle);
    }

    // The speeds mapped to curve time 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};
