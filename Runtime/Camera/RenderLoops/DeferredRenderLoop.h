// The deferred shading path's opaque pass: the objects' "DEFERRED" passes into a G-buffer of four
// pooled targets sharing the camera's depth, a stencil value per covered pixel that classifies it
// for the lights, then the reflections, the lights (screen quads or volume meshes) and the final
// copy into the camera's target. Objects without a deferred pass come back in a fallback list for
// the forward loop. Main thread only; only the sort uses job workers.
#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

class GfxDevice;
struct RenderSurface;
class RenderTexture;
class ShadowMapJobHeader;
class SharedLightData;
struct ActiveLight;
struct ActiveLights;
struct BuiltinShaderParams;
struct CachedShadowMap;
struct ChannelAssigns;
struct GfxStencilState;
struct GlobalShaderState;
struct ShadowMapCache;
namespace Vexel
{
class Material;
}
namespace Tincture
{
class Pass;
}

// What the G-buffer pass writes into the stencil of every pixel an object covers (write mask 0xEF:
// bit 4 is left to the light-volume marks).
enum DeferredStencilBits : uint8_t
{
    kDeferredStencilCovered = 0x80,
    kDeferredStencilNoBakedLighting = 0x40,
    kDeferredStencilBeyondShadowDistance = 0x20,
    kDeferredStencilVolumeMark = 0x10,
    kDeferredStencilLightLayerMask = 0x0F
};

// [0] the layers some light leaves unlit, [1 + layer] each layer's stencil bit (-1: none), [33] how
// many layers the mask holds. The first four layers of the mask get bits 3, 2, 1 and 0.
struct LightLayerTable
{
    enum { kLayerCount = 32 };
    int32_t values[2 + kLayerCount];

    uint32_t ExcludedLayers() const { return uint32_t(values[0]); }
    int32_t LayerBit(int32_t layer) const { return layer >= 0 && layer < kLayerCount ? values[1 + layer] : -1; }
    int32_t LayerCount() const { return values[1 + kLayerCount]; }
};

void BuildLightLayerTable(LightLayerTable& table, uint32_t excludedLayers);
// The complement of the AND of the culling masks of the global light list's lights whose mask is
// not 0; 0 without such lights.
uint32_t GetLightExcludedLayers();
// The stencil bits of the layers a light's culling mask leaves out (0 for a mask of all layers).
uint32_t GetLightStencilMask(uint32_t cullingMask, const LightLayerTable& table);

struct DeferredLightEntry
{
    const ActiveLight* light = nullptr;
    ShadowMapJobHeader* shadowHeader = nullptr;
    const CachedShadowMap* cachedShadow = nullptr;
};

struct DeferredLightList
{
    int32_t count = 0;
    DeferredLightEntry* entries = nullptr;  // TempAlloc, room for the active lights minus the main one
    DeferredLightEntry mainLight;
};

// The main light apart, then every other visible active light in order; each takes the camera's
// cached shadow map, or a shadow map set up for the receiver bounds when it casts shadows.
void BuildDeferredLightList(DeferredLightList& list, const ActiveLights& lights, CullResults& results, ShadowMapCache* cache,
                            const MinMaxAABB& receiverBounds);
void ReleaseDeferredLightList(DeferredLightList& list);

// The G-buffer and normals passes' view of an object: whether it lies in the shadow range and
// receives shadows, and the stencil value it writes (covered, no baked lighting, beyond the shadow
// distance, its layer's light-layer bit).
struct DeferredObjectClassifier
{
    DeferredObjectClassifier(const RenderLoop& loop, const LightLayerTable& layers);
    // The object needs a visible node with a renderer. Fills inShadowRange; true when the object
    // also receives shadows.
    bool ReceivesShadows(const RenderObjectData& object, bool& inShadowRange) const;
    int32_t StencilReference(const RenderObjectData& object, bool inShadowRange) const;
    // Always passes and writes the reference (write mask 0xEF: bit 4 is left to the volume marks).
    static const GfxStencilState* CreateStencilState(GfxDevice& device);

    const LightLayerTable& layers;
    float shadowDistance;
    Vector3f viewAxis;
};

// The shadow receiver bounds the light list's shadow maps are fitted to: empty, grown by boxes,
// and padded by 0.01 on every side once filled.
MinMaxAABB EmptyReceiverBounds();
void EncapsulateReceiverBounds(MinMaxAABB& bounds, const AABB& box);
void PadReceiverBounds(MinMaxAABB& bounds);

// "vexel_Ambient" for the deferred passes.
void SetDeferredAmbient(BuiltinShaderParams& builtins);

// On OpenGL ES 3 the camera target's depth is copied into the pooled "Deferred Depth" texture
// (built-in slot 5), which replaces depthTexture and sets resolved; other renderers keep theirs.
void ResolveDeferredDepth(GfxDevice& device, RenderLoop& loop, RenderTexture* cameraTarget, RenderTexture*& depthTexture, bool& resolved);
// The fallback objects' depth (all of them, or only the shadow receivers) into the given surfaces.
void RenderFallbackObjectsDepth(RenderLoop& loop, RenderObjectDataList& fallback, RenderSurface* color, RenderSurface* depth, bool allObjects);

// The lights of the list, the main light last, with the given lighting material into lightBuffer
// (null: the camera target's colour), between the command buffers of events 6 and 7. legacy: the
// light pre-pass loop's lights, whose first drawn light makes the pooled "Light Buffer" (HDR
// cameras in the device's HDR format) and which draw with pass 1 for HDR, else pass 0, blending by
// the pass itself; event 7 is then the caller's.
void DrawDeferredLights(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget, RenderTexture*& lightBuffer,
                        const Vector4f& shadowData, const LightLayerTable& layers, bool fallbackReceivesShadows, Vexel::Material& material,
                        bool hdr, bool legacy);

// The opaque order of the deferred pass: sorting key, queue, the coarse distance with the flag,
// lightmaps, static-batch mesh id (descending), material, distance (nearer first).
struct DeferredObjectLess
{
    bool coarseDistance;
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const;
};
void SortDeferredObjects(RenderObjectData* objects, size_t count, bool coarseDistance, JobSyncPoint& outFence);

// The names the deferred passes publish, registered once.
struct DeferredPropertyNames
{
    static void Init();
    static int32_t lightPos, lightDir, lightColor, lightTexture0, lightBuffer, lightAsQuad, stencilNonBackground, shadowMapTexture,
        cameraDepthTexture, cameraNormalsTexture, lastCameraDepthTexture, lastCameraNormalsTexture, cameraReflectionsTexture,
        gBufferTexture[4], srcBlend, dstBlend;
};

namespace DeferredRenderLoop
{
// The whole opaque pass of path 3. Fills the fallback list and the out values: the depth texture
// (the resolved "Deferred Depth" texture, else G-buffer target 0), the depth-normals texture when
// the camera asks for one, and whether the depth was resolved into its own texture.
void Run(RenderLoop& loop, RenderObjectDataList& opaque, RenderObjectDataList& fallback, RenderTexture*& outDepthTexture,
         RenderTexture*& outDepthNormalsTexture, const ActiveLights& activeLights, bool& outDepthIsResolved);

// The G-buffer pass; false (nothing drawn) when the pool gives no target.
bool RenderGBuffer(RenderLoop& loop, RenderTexture* cameraTarget, const LightLayerTable& layers, RenderObjectDataList& opaque,
                   RenderObjectDataList& fallback, bool& fallbackReceivesShadows, MinMaxAABB& receiverBounds, RenderTexture* targets[4],
                   bool hdr, bool reflections);

RenderTexture* RenderReflections(RenderLoop& loop, RenderTexture* cameraTarget, Vexel::Material& material);
void CombineReflections(RenderLoop& loop, RenderTexture* reflections, RenderTexture* lightBuffer, RenderTexture* cameraTarget,
                        Vexel::Material& material);

void RenderLighting(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget, RenderTexture* targets[4],
                    const Vector4f& shadowData, const LightLayerTable& layers, bool fallbackReceivesShadows, Vexel::Material& material);

// Sets the mark states and returns the default material's applied pass (null without one).
const ChannelAssigns* MarkLightVolume(GfxDevice& device, GlobalShaderState& state, uint32_t layerBits, int32_t baseReference);

void RenderFinalPass(RenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* lightBuffer, Vexel::Material& material);

// The materials of the two hidden shaders, made once (null while their shader is missing or short
// of passes).
Vexel::Material* GetShadingMaterial();
Vexel::Material* GetReflectionsMaterial();
// Deletes both materials (those still alive) and empties the caches; the process's clean-up only
// forgets them, as the objects go with the object system.
void ReleaseMaterials();
}

// A created pooled texture of the deferred passes (anti-aliasing 1, point filtered), named; null when
// the pool gives none or it cannot be created.
RenderTexture* GetDeferredPoolTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags, int32_t readWrite,
                                      const char* name);

// A camera-facing quad over (x0..x1, y0..y1) in viewport units with the view ray in its normals.
void DrawScreenQuad(RenderLoop& loop, const ChannelAssigns* pass, float x0, float x1, float y0, float y1, float distance);
// The light's volume mesh, or a quad over its screen rectangle.
void DrawLightShape(RenderLoop& loop, const ActiveLight& light, const Vector3f& position, bool asQuad, const ChannelAssigns* pass);
// "_LightTexture0": the light's cookie, else the render settings' spot cookie.
void SetLightCookie(const SharedLightData& light, Vexel::Material& material);
// Finds the volume meshes again when the remembered ones are gone.
void LoadLightVolumeMeshes();
