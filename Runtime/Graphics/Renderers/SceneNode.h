// One renderer's node in the renderer scene and the intermediate lists, as the culling jobs read it.
#pragma once
#include <cstdint>

class BaseRenderer;

struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null marks a hole in the static block
    int32_t layer = 0;
    int32_t staticIndex = -1;
    uint16_t lodGroupManagerIndex = 0;
    uint16_t lodGroupIndex = 0;
    uint32_t lodMask = 0;               // 0: in no LOD group
    uint8_t needsCullCallback = 0;
    uint8_t boundsDirty = 0;
    uint8_t removalPending = 0;         // removed while the scene was locked: culling skips it
};
