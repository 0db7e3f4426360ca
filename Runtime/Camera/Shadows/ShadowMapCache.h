// A camera's shadow maps of the frame, keyed by light instance ID: what one render loop drew for a
// light is found again by the next (a forward fallback after a deferred pass, an image effect's
// second loop, a stereo render's second eye) instead of being drawn twice. The camera clears it
// after rendering, a stereo camera after its last eye.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class RenderTexture;

// The shadow set-up receivers read: the map (or its screen-space collection) and the cascades.
struct CachedShadowMap
{
    InstanceID light = 0;
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = {};
    Vector4f splitSpheres[4];
    int32_t cascadeCount = 1;
};

struct ShadowMapCache
{
public:
    ShadowMapCache() = default;
    ShadowMapCache(const ShadowMapCache&) = delete;
    ShadowMapCache& operator=(const ShadowMapCache&) = delete;

    // Null when the light has no map this frame.
    const CachedShadowMap* Find(InstanceID light) const;
    // A light keeps its first map: false (and nothing stored) when it has one already.
    bool Insert(const CachedShadowMap& entry);
    // A texture of the frame that belongs to no entry (a stereo eye's own screen-space collection),
    // returned with the maps.
    void Hold(RenderTexture* texture);
    // Hands every map and held texture to release (the temporary pool's return) and forgets them.
    void Clear(void (*release)(RenderTexture*));
    size_t GetCount() const { return m_Entries.size(); }
    size_t GetHeldCount() const { return m_Held.size(); }

private:
    dynamic_array<CachedShadowMap> m_Entries{kMemShadow};
    dynamic_array<RenderTexture*> m_Held{kMemShadow};
};
