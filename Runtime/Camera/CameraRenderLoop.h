// The camera's way up to its render loop, whose library (vexel_render_loops) sits above the camera's:
// the camera reaches it through this table, filled by the render loops' library
// (InstallCameraRenderLoop) when the engine starts.
#pragma once

class Camera;
class ImageFilters;
class RenderTexture;
struct CullResults;
struct GlobalShaderState;
struct RenderLoop;
struct ShadowMapCache;

struct CameraRenderLoopFunctions
{
    RenderLoop* (*create)(Camera& camera);
    void (*destroy)(RenderLoop* loop);
    // path: the cull results' render path (0 vertex-lit, 1 forward, 2 legacy deferred, 3 deferred).
    void (*run)(RenderLoop& loop, int path, CullResults& cullResults, ShadowMapCache* shadowCache,
                bool skipQueueRenderables);
    void (*runImageEffectStage)(RenderLoop& loop, RenderTexture* target, bool opaqueStage);
    RenderTexture* (*getBuiltinTexture)(RenderLoop& loop, int index);
    void (*releaseBuiltinTextures)(RenderLoop& loop);
    // The loop's image effects (the camera prepares them and renders into their textures).
    ImageFilters& (*getImageFilters)(RenderLoop& loop);
    // The camera's command buffers of one event, and the release of their temporary textures
    // after the render.
    void (*executeCommandBuffers)(RenderLoop& loop, int event, GlobalShaderState& state);
    void (*releaseCommandBufferTextures)(RenderLoop& loop);
};

// Null uninstalls; the table must outlive every camera that uses it.
void SetCameraRenderLoopFunctions(const CameraRenderLoopFunctions* functions);
const CameraRenderLoopFunctions* GetCameraRenderLoopFunctions();

// Draws the GUI layer of the camera's game object, when it has an enabled one, after the camera's
// scene and image effects. The GUI sits above the camera library: its module installs this while
// it runs. Null: no GUI layer is drawn.
typedef void (*CameraGUILayerRender)(Camera& camera);
void SetCameraGUILayerRender(CameraGUILayerRender render);
CameraGUILayerRender GetCameraGUILayerRender();
