// Per-object values the lit loops set between draws only when they change: the spherical
// harmonics of the object's light block and its reflection-probe record. Both are built-in values,
// written into the device's built-in block (and the vectors into the batcher's sheet).
#pragma once
#include "Runtime/Camera/Effects/ReflectionProbeData.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"

class RenderBatcher;
class ShaderPropertySheet;

// vexel_SHA{r,g,b} = (c3, c1, c2, c0 - c6), vexel_SHB{r,g,b} = (c4, c5, 3 c6, c7) per channel,
// vexel_SHC = (r8, g8, b8, 1).
void SetSHProperties(RenderBatcher& batcher, const float coefficients[kSHCoefficientCount]);
// The same into the device's block and a sheet of the caller's (the sky's temporary one).
void SetSHProperties(ShaderPropertySheet& sheet, const float coefficients[kSHCoefficientCount]);

class SHPropertySetter
{
public:
    // Zeroes the remembered coefficients and sets them once.
    void Init(RenderBatcher& batcher);
    // Flushes the pending draws and sets the coefficients when they differ from the last ones;
    // true when it set them.
    bool Set(const float coefficients[kSHCoefficientCount]);

private:
    RenderBatcher* m_Batcher = nullptr;
    float m_Current[kSHCoefficientCount] = {};
};

// Flushes the pending draws and sets both probes of the record: their cube textures, decode values,
// boxes (the first box's minimum carries the blend weight in w) and positions.
void SetReflectionProbeProperties(RenderBatcher& batcher, const ReflectionProbeBlendInfo& info);

class ReflectionProbeProperties
{
public:
    // Starts from `initial` (the probes' default record) and sets it once.
    void Init(RenderBatcher& batcher, const ReflectionProbeBlendInfo& initial);
    // Sets the record when it differs byte for byte from the last one set; true when it set it.
    bool Set(const ReflectionProbeBlendInfo& info);

private:
    RenderBatcher* m_Batcher = nullptr;
    ReflectionProbeBlendInfo m_Current;
};
