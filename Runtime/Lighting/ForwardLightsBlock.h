// The per-object light block of the forward loop: the object's spherical harmonics, its main light,
// the additive and vertex lights with the fades of the last of each, laid out one block after the
// other in one byte buffer. The lights are the camera's active lights, which the culling layer
// above defines; the block only points at them.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"

struct ActiveLight;

constexpr int kSHCoefficientCount = 27;  // 9 per colour channel, channel-major

struct ForwardLightsBlock
{
    float sh[kSHCoefficientCount];
    const ActiveLight* mainLight;
    int32_t addLightCount;
    int32_t vertexLightCount;
    float lastAddLightBlend;
    float lastVertexLightBlend;
    // Followed by addLightCount additive light pointers, then vertexLightCount vertex light pointers.
    // Blocks follow each other in one buffer, which stays pointer-aligned.

    const ActiveLight* const* GetLights() const { return reinterpret_cast<const ActiveLight* const*>(this + 1); }
    size_t GetSize() const { return sizeof(ForwardLightsBlock) + size_t(addLightCount + vertexLightCount) * sizeof(const ActiveLight*); }
};
static_assert(sizeof(ForwardLightsBlock) % alignof(const ActiveLight*) == 0, "blocks follow each other pointer-aligned");

// What the block builder reads of one object and of the scene.
enum ForwardLightingFlags : uint32_t
{
    kForwardLightingLightmapped = 1u << 0,
    kForwardLightingVertexLit = 1u << 1,
    kForwardLightingNoAddLights = 1u << 2,
    kForwardLightingHasLightProbes = 1u << 3,
    kForwardLightingHasLightProbesSecondSet = 1u << 4
};

struct ForwardLightSettings
{
    uint32_t flags = 0;
    int32_t pixelLightCount = 0;
    float ambientSH[kSHCoefficientCount] = {};
};

// The block at an offset the append returned (the buffer's size before it).
inline const ForwardLightsBlock& GetForwardLightsBlock(const dynamic_array<uint8_t>& buffer, size_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(buffer.data() + offset);
}
