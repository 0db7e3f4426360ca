// Per-object values the lit loops set between draws only when they change: the spherical
// harmonics of the object's light block and its reflection-probe data. Both are built-in vectors,
// written into the device's built-in block and into the batcher's sheet.
#pragma once
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"

class RenderBatcher;

// vexel_SHA{r,g,b} = (c3, c1, c2, c0 - c6), vexel_SHB{r,g,b} = (c4, c5, 3 c6, c7) per channel,
// vexel_SHC = (r8, g8, b8, 1).
void SetSHProperties(RenderBatcher& batcher, const float coefficients[kSHCoefficientCount]);

class SHPropertySetter
{
public:
    // Zeroes the remembered coefficients and sets them once.
    void Init(RenderBatcher& batcher);
    // Flushes the pending draws and sets the coefficients when they differ from the last ones.
    void Set(const float coefficients[kSHCoefficientCount]);

private:
    RenderBatcher* m_Batcher = nullptr;
    float m_Current[kSHCoefficientCount] = {};
};

// The vectors of one reflection probe as the shaders read them; a default one is no probe. The
// probe's cube texture is bound by the reflection probes, which own it.
struct ReflectionProbeData
{
    Vector4f hdrDecode = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    Vector3f center = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f extents = Vector3f(0.0f, 0.0f, 0.0f);
    Vector4f position = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);

    bool operator==(const ReflectionProbeData& o) const
    {
        return hdrDecode == o.hdrDecode && center == o.center && extents == o.extents && position == o.position;
    }
};

// The two probes an object blends and the weight of the first.
struct ReflectionProbeBlendInfo
{
    ReflectionProbeData probes[2];
    float blend = 1.0f;

    bool operator==(const ReflectionProbeBlendInfo& o) const
    {
        return probes[0] == o.probes[0] && probes[1] == o.probes[1] && blend == o.blend;
    }
};

// Flushes the pending draws and sets the boxes, positions and decode values of both probes.
void SetReflectionProbeProperties(RenderBatcher& batcher, const ReflectionProbeBlendInfo& info);

class ReflectionProbeProperties
{
public:
    // Starts from the data of no probe and sets it once.
    void Init(RenderBatcher& batcher);
    void Set(const ReflectionProbeBlendInfo& info);

private:
    RenderBatcher* m_Batcher = nullptr;
    ReflectionProbeBlendInfo m_Current;
};
