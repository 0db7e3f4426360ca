// A camera's render loop: after culling it turns the visible renderers into an opaque and a
// transparent list of RenderObjectData, runs the opaque pass of the render path, the skybox, the
// opaque image-effect stage, the transparent forward pass and the completion of the camera's depth
// textures, and holds the built-in textures made during the frame. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Graphics/RenderingCommandBuffer.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Math/Vector3.h"

class Camera;
class RenderTexture;
class Shader;
struct CullResults;
struct GlobalShaderState;
struct Replacement;
struct ShadowMapCache;

// The slots command buffers and the camera address the frame's built-in textures by.
enum BuiltinRenderTextureSlot : int32_t
{
    kBuiltinTextureCurrentActive = 1,  // never stored: the device's active render texture
    kBuiltinTextureCameraTarget = 2,   // answered by the camera
    kBuiltinTextureDepthNormals = 4,
    kBuiltinTextureResolvedDepth = 5,
    kBuiltinTextureLegacyDeferredDepth = 6,
    kBuiltinTextureLegacyDeferredNormals = 7,
    kBuiltinTextureLegacyDeferredLight = 8,
    kBuiltinTextureGBuffer0 = 10,
    kBuiltinTextureReflections = 14,
    kBuiltinTextureSlotCount = 15
};

// The render path the cull results name.
enum RenderLoopPath : int32_t
{
    kRenderLoopVertexLit = 0,
    kRenderLoopForward = 1,
    kRenderLoopLegacyDeferred = 2,
    kRenderLoopDeferred = 3
};

// The queue ranges of the two forward passes: [first, last).
constexpr int32_t kOpaqueQueueRangeFirst = 0;
constexpr int32_t kTransparentQueueRangeFirst = kOpaqueQueueLast + 1;
constexpr int32_t kQueueRangeEnd = 5000;

typedef dynamic_array<RenderObjectData> RenderObjectDataList;

struct RenderLoop
{
    // path: the cull results' render path. Legacy deferred and deferred shading run their own loops
    // for the opaque objects and hand the objects without a pass of theirs to the forward fallback;
    // a camera whose device lacks the path's capability falls back to forward before it gets here
    // (Camera::GetRenderingPath). skipQueueRenderables leaves the render manager's queue-keyed
    // renderables out.
    void Run(int32_t path, CullResults& results, ShadowMapCache* cache, bool skipQueueRenderables);
    // Copies the camera's matrices, position and rectangle, the sort mode and the flags; empties the
    // lists (keeping their memory) and the texture slots.
    void PrepareCameraData(bool skipQueueRenderables, bool hasReplacement);
    // Builds the opaque (queue 2500 and below) and transparent lists from the cull results'
    // visible renderers; renderers that only cast shadows are left out, and so are material slots
    // without a subshader of the replacement shader.
    void BuildObjectLists(Shader* replacementShader, int32_t replacementTag);

    // The frame's built-in textures. Index 1 reads the device's active render texture; indices
    // outside 0..14 read null and are not stored.
    void SetBuiltinTexture(int32_t index, RenderTexture* texture);
    RenderTexture* GetBuiltinTexture(int32_t index) const;
    // Returns every stored texture and the frame's grab-pass textures to the temporary pool.
    void ReleaseBuiltinTextures();

    // The objects a deferred path leaves to forward shading; nothing for an empty list.
    static void RenderForwardFallbackObjects(int32_t path, RenderLoop& loop, RenderObjectDataList& list, RenderTexture* depthTexture,
                                             RenderTexture* depthNormalsTexture, bool depthIsResolved);
    // Draws the list into the camera's depth texture (its depth pass, unless skipDepth; the whole
    // texture when depthIsResolved, else its colour with the camera target's depth) and
    // depth-normals texture (the depth-normals shader's replacement pass), as the camera's depth
    // texture mode asks, then sets the camera up again (without its final target after a deferred
    // frame). Nothing when the depth texture is null or the list is empty.
    static void RenderListIntoDepthTextures(Camera& camera, RenderTexture* depthTexture, RenderTexture* depthNormalsTexture,
                                            RenderObjectDataList& list, const Replacement& replacement, bool depthIsResolved, bool skipDepth,
                                            bool afterDeferred, GlobalShaderState& state);

    Camera* camera = nullptr;
    // Valid inside Run only.
    CullResults* cullResults = nullptr;
    ShadowMapCache* shadowCache = nullptr;
    Matrix4x4f worldToCamera;
    Rectf renderRect;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool skipQueueRenderables = false;
    bool hasReplacement = false;
    int32_t queueRangeFirst = kOpaqueQueueRangeFirst;
    int32_t queueRangeLast = kTransparentQueueRangeFirst;
    // The loop itself: steps that receive a sub-context reach the texture slots through it.
    RenderLoop* owner = nullptr;
    RenderObjectDataList opaqueObjects{kMemDynamicArray};
    RenderObjectDataList transparentObjects{kMemDynamicArray};
    RenderTexture* builtinTextures[kBuiltinTextureSlotCount] = {};
    // The camera's image effects.
    ImageFilters imageFilters;
    // The camera's command buffers by CameraBufferEvent; nothing attaches any outside tests yet.
    CommandBufferEventLists commandBuffers{kCameraEventCount};
};

RenderLoop* CreateRenderLoop(Camera& camera);
// Null is ignored.
void DeleteRenderLoop(RenderLoop* loop);

// The image effects of the opaque stage (opaqueStage) or of the final stage into target; a camera
// drawing straight into the back buffer first has it grabbed into the stage's source.
void RunImageEffectStage(RenderLoop& loop, RenderTexture* target, bool opaqueStage);

// Fills the camera's table of render-loop calls, the grab passes' services, the script calls'
// way to the temporary pool, the script behaviours' render callbacks (OnRenderObject,
// OnRenderImage) and the render settings' default reflection receiver; the player installs them at
// start-up and removes them at clean-up.
void InstallCameraRenderLoop();
void UninstallCameraRenderLoop();
