// The fixed-size draw items the forward, depth and replacement passes sort before drawing, their
// sort keys and their orders.
#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"

namespace Tincture { class Pass; }

enum ForwardPassItemFlags : uint32_t
{
    kForwardPassIndexMask = 0xFFu,
    kForwardPassTypeShift = 8,
    kForwardPassTypeMask = 0xFF00u,
    kForwardFirstPassBit = 1u << 24,
    kForwardMultiPassBit = 1u << 25
};

// One accepted shader pass of one object of the list being drawn.
struct ForwardPassItem
{
    const Tincture::Pass* pass;
    int32_t objectIndex;
    uint32_t flags;

    uint32_t PassIndex() const { return flags & kForwardPassIndexMask; }
    uint32_t PassType() const { return (flags & kForwardPassTypeMask) >> kForwardPassTypeShift; }
};

struct DepthPassItem
{
    uint32_t sortKey;
    uint32_t nodeIndex;
    int32_t subShaderIndex;
    Shader* shader;
    int32_t subMesh;
    float lodFade;
};

// A depth item with the renderer's sorting key.
struct ReplacementPassItem : DepthPassItem
{
    uint32_t sortingKey;
};

inline uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Most significant first: subshader (5 bits), mesh batch key (8), bits 22-31 of the distance's
// bit pattern (a coarse distance), bits 1-5 of the material's instance ID; the low 4 bits are 0.
inline uint32_t MakeDepthSortKey(int32_t subShaderIndex, int32_t meshBatchKey, float distance, int32_t materialInstanceID)
{
    return (uint32_t(subShaderIndex & 0x1F) << 27) | ((uint32_t(meshBatchKey) & 0xFFu) << 19) |
           ((FloatBits(distance) >> 22) << 9) | (((uint32_t(materialInstanceID) >> 1) & 0x1Fu) << 4);
}

// Opaque order: fewest state changes, optionally front to back in coarse steps.
struct OpaqueForwardItemLess
{
    const RenderObjectData* objects;
    bool coarseDistance;
    bool operator()(const ForwardPassItem& a, const ForwardPassItem& b) const;
};

// Transparent order: back to front within a queue.
struct TransparentForwardItemLess
{
    const RenderObjectData* objects;
    bool operator()(const ForwardPassItem& a, const ForwardPassItem& b) const;
};

struct DepthPassItemLess
{
    bool operator()(const DepthPassItem& a, const DepthPassItem& b) const { return a.sortKey < b.sortKey; }
};

struct ReplacementPassItemLess
{
    bool operator()(const ReplacementPassItem& a, const ReplacementPassItem& b) const
    {
        if (a.sortingKey != b.sortingKey)
            return a.sortingKey < b.sortingKey;
        return a.sortKey < b.sortKey;
    }
};
