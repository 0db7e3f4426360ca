// SizeModule and SizeBySpeedModule: scale the drawn sizes by a curve over the particle's age or
// over its speed mapped from a range onto 0 .. 1, never below 0. They run in the render-time pass
// on the per-draw copy of the start sizes.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;

class SizeModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 1 };

    SizeModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // sizes[first, end) times the curve at each particle's age.
    void Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end) const;

    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
    }

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    enum { kClassVersion = 1 };

    SizeBySpeedModule() : ParticleSystemModule(false) {}

    // range.x lowered to at most range.y − 0.001.
    void CheckConsistency();
    // sizes[first, end) times the curve at each particle's mapped speed.
    void Update(const ParticleBuffer& particles, float* sizes, size_t first, size_t end) const;

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kClassVersion);
        TransferEnabled(transfer);
        transfer.Transfer(curve, "curve");
        transfer.Transfer(range, "range", kTransferMetaFlowMappingStyle);
    }

    MinMaxCurve curve;
    // The speeds mapped to curve time 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};
