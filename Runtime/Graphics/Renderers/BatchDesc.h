// Draws queued by the render batcher and handed together to a renderer's multi-draw entry.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"

class BaseRenderer;

struct BatchItem
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    int32_t nodeIndex;      // -1: added as a renderer
    int32_t subMesh;
    int32_t transformType;
};

struct BatchDesc
{
    const BatchItem* items;
    int32_t count;
    uint8_t dynamicBatching;
};
