// The forward loop: draws one list of RenderObjectData with forward shading. It chooses each
// object's subshader and accepted passes, builds its light block, sorts the pass items and draws
// them with state caching and dynamic batching, running the render manager's queue-keyed
// renderables at their queues. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderQueueItems.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

struct ActiveLights;
struct ForwardLightsBlock;
struct GlobalShaderState;
namespace Tincture
{
class SubShader;
}

// opaque selects the opaque order (else the transparent one); insideDeferred marks the deferred
// paths' fallback objects; clearFirst clears the camera target before drawing; setupFlags are the
// camera set-up's flags after shadow rendering. The queue range comes from the loop.
void RunForwardRenderLoop(RenderLoop& loop, RenderObjectDataList& list, bool opaque, bool insideDeferred, const ActiveLights& activeLights,
                          bool clearFirst, uint32_t setupFlags);

// The objects drawn with a forward base pass since the process started (the player's exit report
// takes one frame's share).
uint64_t GetForwardBaseDrawCount();

// Whether a pass of that light mode (pass type) is drawn for the object: every required option
// must be enabled; vertex-lit objects take "ALWAYS", "VERTEX" unlit by lightmaps, "VERTEXLM" and
// "VERTEXLMRGBM" by the lightmap encoding; pixel-lit ones "ALWAYS", "FORWARDBASE" and, with
// additive lights, "FORWARDADD".
bool IsForwardPassAccepted(uint32_t enabledOptions, uint32_t requiredOptions, int32_t passType, bool lightmapped, bool rgbm, bool vertexLit,
                           bool hasAdditiveLights);

// One call's context: the list, each object's light block, and the sorted pass items.
struct ForwardRenderLoop
{
    explicit ForwardRenderLoop(RenderLoop& renderLoop, RenderObjectDataList& objects);

    // The drawing half, once the sort's fence has been waited for.
    void Draw(JobSyncPoint& sortFence, bool insideDeferred, bool clearFirst, bool opaque, uint32_t setupFlags);

    // Shadows. Gathering widens the receiver bounds of the object's shadowed lights and marks it
    // as a receiver.
    void GatherShadowReceivers(size_t objectIndex, const ForwardLightsBlock& block, const Tincture::SubShader& subShader);
    void AddShadowReceiver(const AABB& bounds, const ActiveLight& light);
    // Takes each record's map from the camera's cache, or sets its map up (null header: none).
    void PrepareShadowRecords();
    void PrepareShadowRecord(ForwardShadowRecord& record);
    void RenderLightShadowMap(ForwardShadowRecord& record, GlobalShaderState& state);
    // The light's map (the record's) collected in the camera's view with the cascades given.
    RenderTexture* CollectScreenSpaceShadows(ForwardShadowRecord& record, const CachedShadowMap& cascades, GlobalShaderState& state);
    void BindShadowMap(const ActiveLight& light, RenderTexture* shadowMap, const Matrix4x4f& worldToShadow, GlobalShaderState& state);
    // The record of a shadowed light that has a map, or null.
    const ForwardShadowRecord* FindShadowRecord(const ActiveLight* light) const;
    bool HasShadowRecords() const { return mainShadow.light != nullptr || !shadows.empty(); }
    void ReleaseShadowHeaders();

    RenderLoop& loop;
    RenderObjectDataList& list;
    dynamic_array<uint32_t> blockOffsets{kMemTempAlloc};  // per object, into lightBlocks
    dynamic_array<uint8_t> lightBlocks{kMemTempAlloc};
    dynamic_array<ForwardPassItem> items{kMemTempAlloc};
    ForwardShadowRecord mainShadow;
    dynamic_array<ForwardShadowRecord> shadows{kMemTempAlloc};
    dynamic_array<uint8_t> shadowReceivers{kMemTempAlloc};  // per object: inside the shadow volume
    bool gatherShadows = false;
    float shadowDistance = 0.0f;
    // What GetShadowFadeCenterAndType gave at the start of the drawing.
    float shadowFadeDistance = 0.0f, shadowFadeRadius = 0.0f;
    bool softShadows = false;
};
