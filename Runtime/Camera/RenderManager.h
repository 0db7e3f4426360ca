// RenderManager: the process-wide registry of enabled cameras and the driver of the per-frame
// camera passes. Cameras that draw into a texture (off screen) and cameras that draw into a
// display (on screen) are kept in two lists of instance ids ordered by depth; changes asked for
// while a pass runs wait until it ends. It also remembers the current camera, the custom
// renderables of the forward loop (the halo manager's among them, made with it) and the behaviours that receive OnRenderObject. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Foundation/Containers/ListNode.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class Behaviour;
class Camera;
class Object;
class HaloRenderable;
class Renderable;
struct RenderSurface;

// What a pass does with one camera it visits: for each camera the pass makes one empty
// CullResults and calls the entry with kCameraPassCull while the camera is enabled, then with
// kCameraPassRender while it is still enabled (a culling callback may disable it). The player
// installs the camera's cull and render (RunCameraPassStage, Camera.h).
enum CameraPassStage { kCameraPassCull, kCameraPassRender };
struct CullResults;
typedef void (*CameraPassEntry)(Camera& camera, CameraPassStage stage, CullResults& results);
void SetCameraPassEntry(CameraPassEntry entry);
CameraPassEntry GetCameraPassEntry();
// Runs at the end of every camera's rendering (after its render stage); the shader layer works
// off the shaders queued while the camera drew.
typedef void (*CameraRenderEndHook)();
void SetCameraRenderEndHook(CameraRenderEndHook hook);
// Runs after a camera's scene and flares when the render is explicit or the camera enabled: the
// realtime-GI debug view, which the player installs while it exists.
typedef void (*CameraGIDebugDraw)();
void SetCameraGIDebugDraw(CameraGIDebugDraw draw);
CameraGIDebugDraw GetCameraGIDebugDraw();

// Renders the realtime reflection probes that are due, inside the off-screen pass after its cameras
// (cameras a probe render adds or removes change after the pass). The player installs the
// reflection probes' update.
typedef void (*ReflectionProbeUpdate)();
void SetReflectionProbeUpdate(ReflectionProbeUpdate update);

// Calls OnRenderObject on one behaviour of the list; installed with the render loop.
typedef void (*OnRenderObjectInvoker)(Behaviour& behaviour);
void SetOnRenderObjectInvoker(OnRenderObjectInvoker invoker);

class RenderManager
{
public:
    typedef std::vector<InstanceID> CameraList;
    typedef std::multimap<int32_t, Renderable*> Renderables;
    typedef ListNode<Behaviour> RenderObjectNode;

    RenderManager();
    ~RenderManager();
    RenderManager(const RenderManager&) = delete;
    RenderManager& operator=(const RenderManager&) = delete;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void ApplyPendingCameraChanges();

    void RenderOffscreenCameras();
    void RenderCameras(int32_t display);
    void RefreshCameras();
    void EndFrameWithoutRendering();

    // The camera being culled or rendered, or the last one; null when it is gone.
    Camera* GetCurrentCamera() const;
    InstanceID GetCurrentCameraID() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera);

    const CameraList& GetOnscreenCameras() const { return m_OnscreenCameras; }
    const CameraList& GetOffscreenCameras() const { return m_OffscreenCameras; }
    bool IsInsideCameraPass() const { return m_InsideCameraPass; }

    void AddCustomRenderable(Renderable* renderable, int32_t queue);
    void RemoveCustomRenderable(Renderable* renderable);
    const Renderables& GetCustomRenderables() const { return m_CustomRenderables; }

    // Behaviours link themselves at the front while they are in their managers.
    void AddOnRenderObject(RenderObjectNode& node);
    void InvokeOnRenderObject();

    void OnRenderSurfaceReleased(RenderSurface* surface, Object* renderTexture);
    void OnRenderTextureDestroyed(Object* renderTexture);

private:
    void VisitCamera(Camera& camera);

    InstanceID m_CurrentCamera = 0;
    CameraList m_OnscreenCameras;
    CameraList m_OffscreenCameras;
    CameraList m_PendingAdditions;
    CameraList m_PendingRemovals;
    bool m_InsideCameraPass = false;
    Renderables m_CustomRenderables;
    RenderObjectNode m_OnRenderObjects;
    HaloRenderable* m_HaloRenderable = nullptr;
};

// The single instance: null before the graphics settings' class start-up and after its clean-up.
RenderManager* GetRenderManagerPtr();
RenderManager& GetRenderManager();
void CreateRenderManager();
void DestroyRenderManager();

// Brings renderers up to date before culling: every renderer on the dirty (pending-registration)
// list enters or leaves the renderer scene. The player installs the renderer layer's update
// (Renderer::UpdatePendingRenderers). The player loop's step and the scene loads run it taking the
// renderers deferred by an earlier update too; a camera's cull runs it just before it culls,
// without them.
typedef void (*DirtyRendererUpdate)(bool takeDeferred);
void SetDirtyRendererUpdate(DirtyRendererUpdate update);
void UpdateDirtyRenderers();
void UpdateDirtyRenderersBeforeCull();
