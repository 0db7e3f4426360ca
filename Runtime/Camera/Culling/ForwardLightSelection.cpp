#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Math/SphericalHarmonics.h"
#include "Runtime/Lighting/SharedLightData.h"

namespace
{
constexpr int32_t kMaxVertexLights = 4;
constexpr int32_t kMaxVertexLitLights = 8;
constexpr float kRenderModeSeparation = 1000.0f;

float FadeBetween(const PerObjectLightEntry* lights, int32_t at)
{
    const float d = lights[at - 1].importance - lights[at + 1].importance;
    if (d >= kRenderModeSeparation)
        return 1.0f;
    return std::clamp((lights[at].importance - lights[at + 1].importance) / (d + 0.001f), 0.0f, 1.0f);
}
}

float LightImportanceAttenuation(float distanceSquared, float range) { return 1.0f / (1.0f + 25.0f * distanceSquared / (range * range)); }

float LightRenderModeBias(int32_t renderMode)
{
    return renderMode == kLightRenderModeImportant ? kRenderModeSeparation
                                                   : (renderMode == kLightRenderModeNotImportant ? -kRenderModeSeparation : 0.0f);
}

void AddLightToSH(const ForwardLightRenderer& renderer, const SharedLightData& light, float sh[kSHCoefficientCount], float weight)
{
    Vector3f direction;
    float attenuation = 1.0f;
    if (light.m_Type == kLightDirectional)
        direction = -light.GetForward();
    else
    {
        const Vector3f toLight = light.m_WorldPosition - renderer.bounds.m_Center;
        const float distanceSquared = SqrMagnitude(toLight);
        direction = distanceSquared > 1e-10f ? toLight / std::sqrt(distanceSquared) : Vector3f(0.0f, 0.0f, 0.0f);
        const float e2 = SqrMagnitude(renderer.bounds.m_Extent);
        const float r2 = light.m_Range * light.m_Range;
        attenuation = 1.0f / (1.0f + 25.0f / r2 * std::max(distanceSquared, e2));
        if (e2 > r2)
            attenuation *= r2 / e2;
    }
    const float color[3] = {light.m_LinearColor.r * attenuation * weight, light.m_LinearColor.g * attenuation * weight,
                            light.m_LinearColor.b * attenuation * weight};
    SphericalHarmonicsL2 harmonics;
    std::memcpy(harmonics.sh, sh, sizeof(harmonics.sh));
    harmonics.AccumulateDirectional(direction, color);
    std::memcpy(sh, harmonics.sh, sizeof(harmonics.sh));
}

void SelectForwardLights(dynamic_array<uint8_t>& buffer, const PerObjectLightEntry* sorted, size_t sortedCount, const ActiveLights& active,
                         const ForwardLightRenderer& renderer, const ForwardLightSettings& settings)
{
    const bool lightmapped = (settings.flags & kForwardLightingLightmapped) != 0;
    const bool vertexLit = (settings.flags & kForwardLightingVertexLit) != 0;
    const bool noAddLights = (settings.flags & kForwardLightingNoAddLights) != 0;

    // 1. Off-screen lights light vertex-lit shaders only.
    dynamic_array<PerObjectLightEntry> kept(kMemTempAlloc);
    const PerObjectLightEntry* lights = sorted;
    int32_t count = int32_t(sortedCount);
    if (!vertexLit && renderer.offscreenLightsAdded)
    {
        kept.reserve(sortedCount);
        for (size_t i = 0; i < sortedCount; ++i)
            if (!active.lights[size_t(sorted[i].lightIndex)].offScreen)
                kept.push_back(sorted[i]);
        lights = kept.data();
        count = int32_t(kept.size());
    }

    // 2.
    ForwardLightsBlock block;
    std::memset(block.sh, 0, sizeof(block.sh));
    block.mainLight = nullptr;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;
    const ActiveLight* additive[64];
    const ActiveLight* vertex[kMaxVertexLitLights + 1];
    int32_t addCount = 0, vertexCount = 0;
    const int32_t maxAdditive = int32_t(sizeof(additive) / sizeof(additive[0]));

    if (vertexLit)
    {
        // 3.
        vertexCount = std::min(count, kMaxVertexLitLights);
        for (int32_t j = 0; j < vertexCount; ++j)
            vertex[j] = &active.lights[size_t(lights[j].lightIndex)];
    }
    else
    {
        // 4-5.
        const uint32_t layerBit = 1u << (uint32_t(renderer.layer) & 31u);
        if (active.hasMainLight && !active.lights.empty())
        {
            const ActiveLight& main = active.lights[0];
            if ((main.cullingMask & layerBit) != 0 && !main.hasCookie)
                block.mainLight = &main;
        }
        std::memcpy(block.sh, settings.ambientSH, sizeof(block.sh));
        // 6.
        int32_t boundary = -1;
        for (int32_t j = 0; j < count; ++j)
        {
            const int32_t i = lights[j].lightIndex;
            const ActiveLight& a = active.lights[size_t(i)];
            const int32_t mode = a.renderMode;
            const bool realtimeOnLightmapped = lightmapped && a.bakeState == kLightBakeRealtime;
            if (!realtimeOnLightmapped && i == 0 && block.mainLight != nullptr)
                continue;
            if (block.mainLight == nullptr && a.type == kLightDirectional && mode != kLightRenderModeNotImportant && !a.hasCookie &&
                !realtimeOnLightmapped)
            {
                block.mainLight = &a;
                continue;
            }
            const bool pixel = !noAddLights && (mode == kLightRenderModeImportant ||
                                                (mode == kLightRenderModeAuto && addCount < settings.pixelLightCount));
            if (pixel && addCount < maxAdditive)
            {
                additive[addCount++] = &a;
                if (mode != kLightRenderModeImportant && addCount == settings.pixelLightCount)
                    boundary = j;
                continue;
            }
            if (lightmapped)
                continue;
            if (a.type == kLightDirectional || vertexCount >= kMaxVertexLights)
                AddLightToSH(renderer, *a.light, block.sh, 1.0f);
            else
                vertex[vertexCount++] = &a;
        }
        // 7.
        const int32_t addBefore = addCount, vertexBefore = vertexCount;
        bool droppedVertex = false;
        if (boundary >= 1 && boundary < count - 1)
        {
            block.lastAddLightBlend = FadeBetween(lights, boundary);
            // A boundary light at full weight has no share left: as a vertex light too it would
            // light the renderer twice.
            if (!lightmapped && block.lastAddLightBlend < 1.0f)
            {
                const ActiveLight& b = active.lights[size_t(lights[boundary].lightIndex)];
                if (b.type == kLightDirectional)
                    AddLightToSH(renderer, *b.light, block.sh, 1.0f - block.lastAddLightBlend);
                else
                {
                    std::memmove(vertex + 1, vertex, size_t(vertexCount) * sizeof(vertex[0]));
                    vertex[0] = &b;
                    if (++vertexCount > kMaxVertexLights)
                    {
                        vertexCount = kMaxVertexLights;
                        droppedVertex = true;
                    }
                }
            }
        }
        // 8.
        if (vertexCount > 0)
        {
            const int32_t v = addBefore + vertexBefore - 1 - (droppedVertex ? 1 : 0);
            if (v >= 1 && v < count - 1)
                block.lastVertexLightBlend = FadeBetween(lights, v);
        }
    }
    block.addLightCount = addCount;
    block.vertexLightCount = vertexCount;

    const size_t offset = buffer.size();
    const size_t size = block.GetSize();
    buffer.resize_uninitialized(offset + size, true);
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
    const ActiveLight** out = reinterpret_cast<const ActiveLight**>(buffer.data() + offset + sizeof(block));
    std::copy(additive, additive + addCount, out);
    std::copy(vertex, vertex + vertexCount, out + addCount);
}
