// One entry per visible renderer and material slot, built by the render loop for one camera and
// drawn by its passes. Render queues up to 2500 are opaque, above it transparent.
#pragma once
#include <cstdint>

class Shader;
namespace Vexel
{
class Material;
}
struct VisibleRendererData;

constexpr int kOpaqueQueueLast = 2500;
constexpr uint16_t kNoReplacementSubShader = 0x7FFF;
constexpr uint16_t kOddNegativeScaleBit = 0x8000;

struct RenderObjectData
{
    Vexel::Material* material = nullptr;  // the slot's material, or the default material for an empty slot
    int16_t queue = 0;
    int16_t subMesh = 0;
    // Bits 0-14 the replacement shader's subshader (0x7FFF: none chosen); bit 15 odd negative scale.
    uint16_t subShaderAndFlags = kNoReplacementSubShader;
    int16_t materialIndex = 0;
    int32_t lightmapIndices = -1;  // low 16 bits static, high 16 bits dynamic; 0xFFFE and above: none
    int32_t staticBatchMeshID = 0;
    float distanceKey = 0.0f;      // -squared distance, or view depth for orthographic sorting, minus fudge
    float depthKey = 0.0f;         // positive view depth of the bounds centre
    const VisibleRendererData* visibleNode = nullptr;
    Shader* shader = nullptr;      // the replacement shader when there is one, else the material's
    uint32_t sortingKey = 0x80008000u;
    uint16_t reservedValue = 0;  // the renderer's; orders one material at one distance on the legacy deferred path

    int32_t GetSubShaderIndex() const
    {
        const int32_t index = subShaderAndFlags & 0x7FFF;
        return index == kNoReplacementSubShader ? -1 : index;
    }
    bool IsMirrored() const { return (subShaderAndFlags & kOddNegativeScaleBit) != 0; }
};

// (layer value + 0x8000) << 16 | (order + 0x8000): sorting layer first, then the order in it.
inline uint32_t MakeRendererSortingKey(int32_t sortingLayerValue, int32_t sortingOrder)
{
    return (uint32_t(sortingLayerValue + 0x8000) << 16) | (uint32_t(sortingOrder + 0x8000) & 0xFFFFu);
}
