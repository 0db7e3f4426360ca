// ColorModule and ColorBySpeedModule: tint the drawn colours by a gradient over the particle's age
// or over its speed mapped from a range onto 0 .. 1. They run in the render-time pass on the
// per-draw copy of the start colours; the stored particles keep their own.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Objects/BaseClasses/TransferBase.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleBuffer;

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    void CheckConsistency() {}
    // Modulates colours[first, end) by the gradient at each particle's age.
    void Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false) {}

    // range.x at most range.y − 0.001, so the mapping's scale stays finite.
    void CheckConsistency();
    // Modulates colours[first, end) by the gradient at each particle's mapped speed.
    void Update(const ParticleBuffer& particles, ColorRGBA32* colors, size_t first, size_t end) const;

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(gradient, "gradient");
        transfer.Transfer(range, "range", kTransferMetaFlowMappingStyle);
    }

    MinMaxGradient gradient;
    // The speeds mapped to 0 and 1.
    Vector2f range = Vector2f(0.0f, 1.0f);
};
