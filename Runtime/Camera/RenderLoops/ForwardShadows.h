// What the forward loop keeps per shadowed light for one call: the light, the bounds of the objects
// that receive its shadow, its map (drawn now or found in the camera's shadow cache) with its
// world-to-shadow matrix, and the header of a map drawn now.
#pragma once
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

class RenderTexture;
class ShadowMapJobHeader;
struct ActiveLight;
struct CachedShadowMap;

struct ForwardShadowRecord
{
    ForwardShadowRecord();

    const ActiveLight* light = nullptr;
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow;
    MinMaxAABB receiverBounds;  // starts empty
    const CachedShadowMap* cached = nullptr;
    ShadowMapJobHeader* header = nullptr;
    bool releaseAfterPass = false;
};
