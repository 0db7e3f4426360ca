// The legacy deferred (light pre-pass) opaque pass of a camera on render path 2: the objects'
// "PREPASSBASE" passes draw normals and gloss into one texture, the lights gather into a light
// buffer, and the objects' "PREPASSFINAL" passes read it and write the final colour into the
// camera's target. Objects without a legacy-deferred subshader go to the fallback list, which the
// render loop draws forward afterwards. Main thread only; the sort runs on job workers.
#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

struct ActiveLights;
struct DeferredLightList;
struct GlobalShaderState;
struct LightLayerTable;
class RenderTexture;
namespace Vexel
{
class Material;
}

struct LegacyDeferredRenderLoop
{
    // The whole pass. outDepth: the normals texture, or (with outDepthIsResolved set) on OpenGL ES 2
    // the base-pass depth texture and on ES 3 the resolved depth; outDepthNormals when the camera
    // asks for depth-normals.
    static void Run(RenderLoop& loop, RenderObjectDataList& opaque, RenderObjectDataList& fallback, RenderTexture*& outDepth,
                    RenderTexture*& outDepthNormals, const ActiveLights& lights, bool& outDepthIsResolved);
    // Draws the normals pass into a pooled texture bound with the camera target's depth, writing
    // the deferred stencil value of each object; null (every object in the fallback list) when the
    // pool cannot make it. Shadow receivers in the shadow range widen receiverBounds;
    // fallbackReceivesShadows tells whether a fallback object is one of them.
    static RenderTexture* RenderNormalsSpec(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order,
                                            RenderTexture* cameraTarget, const LightLayerTable& layers, RenderObjectDataList& fallback,
                                            bool& fallbackReceivesShadows, MinMaxAABB& receiverBounds);
    // Draws the lights into the light buffer, which the first light makes; without the lighting
    // material it stays null. With the material but no light drawn the 16x16 substitute, cleared
    // white (black for HDR), takes its place. depthTextureID (0: none) and normals are published as
    // "_CameraDepthTexture" and "_CameraNormalsTexture" for the lights.
    static void RenderLighting(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget, TextureHandle depthTextureID,
                               RenderTexture* normals, RenderTexture*& lightBuffer, const Vector4f& shadowData, const LightLayerTable& layers,
                               bool fallbackReceivesShadows, bool hdr);
    // The "PREPASSFINAL" passes into the camera target, reading the light buffer (the built-in white
    // texture, black for HDR, when there is none).
    static void RenderFinalPass(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order,
                                RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr);
};

// OpenGL ES 2 has no depth resolve: the "PREPASSBASE" passes draw once more, unbatched, into a
// pooled depth texture (built-in slot 6), which becomes the camera's depth texture.
RenderTexture* RenderBasePassDepth(RenderLoop& loop, RenderObjectDataList& opaque, const dynamic_array<uint32_t>& order,
                                   GlobalShaderState& state);

// Sorts `order` (indices into objects): sorting key, queue, the coarse distance byte when asked,
// lightmaps, static-batch mesh id descending, material, distance nearer first; for one material at one
// distance the renderer's secondary sort key decides, larger first.
void SortLegacyDeferredObjects(const RenderObjectData* objects, uint32_t* order, size_t count, bool coarseDistance, JobSyncPoint& outFence);

// The lighting material of the graphics settings' legacy deferred shader, made once and kept in
// step with it; null without a usable shader.
Vexel::Material* GetLegacyDeferredLightingMaterial();

// The subshader an entry draws with on this path: its replacement subshader, else the shader's
// subshader for the legacy deferred path; -1 without one.
int32_t GetLegacyDeferredSubShader(const RenderObjectData& object);
