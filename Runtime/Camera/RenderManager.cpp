#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include <algorithm>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/GlowPasses.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

namespace
{
    // Main thread only.
    RenderManager* s_RenderManager = nullptr;
    CameraPassEntry s_PassEntry = nullptr;
    CameraRenderEndHook s_RenderEndHook = nullptr;
    CameraGIDebugDraw s_GIDebugDraw = nullptr;
    OnRenderObjectInvoker s_OnRenderObject = nullptr;
    ReflectionProbeUpdate s_ProbeUpdate = nullptr;
    DirtyRendererUpdate s_DirtyRendererUpdate = nullptr;

    Camera* Resolve(InstanceID id) { return PPtr<Camera>(id).Get(); }

    void EraseAll(RenderManager::CameraList& list, InstanceID id) { list.erase(std::remove(list.begin(), list.end(), id), list.end()); }
}

void SetCameraPassEntry(CameraPassEntry entry) { s_PassEntry = entry; }
CameraPassEntry GetCameraPassEntry() { return s_PassEntry; }
void SetCameraRenderEndHook(CameraRenderEndHook hook) { s_RenderEndHook = hook; }
void SetCameraGIDebugDraw(CameraGIDebugDraw draw) { s_GIDebugDraw = draw; }
CameraGIDebugDraw GetCameraGIDebugDraw() { return s_GIDebugDraw; }
void SetOnRenderObjectInvoker(OnRenderObjectInvoker invoker) { s_OnRenderObject = invoker; }
void SetReflectionProbeUpdate(ReflectionProbeUpdate update) { s_ProbeUpdate = update; }
void SetDirtyRendererUpdate(DirtyRendererUpdate update) { s_DirtyRendererUpdate = update; }

void UpdateDirtyRenderers()
{
    if (s_DirtyRendererUpdate != nullptr)
        s_DirtyRendererUpdate(true);
}

void UpdateDirtyRenderersBeforeCull()
{
    if (s_DirtyRendererUpdate != nullptr)
        s_DirtyRendererUpdate(false);
}

RenderManager::RenderManager()
{
    m_OnRenderObjects.next = m_OnRenderObjects.previous = &m_OnRenderObjects;
    // The halos live as long as the render manager and draw after the opaque and before the
    // transparent geometry of queue 3000.
    CreateHaloManager();
    m_HaloRenderable = VEXEL_NEW(HaloRenderable, kMemDefault);
    AddCustomRenderable(m_HaloRenderable, HaloRenderable::kHaloQueue);
}

RenderManager::~RenderManager()
{
    while (m_OnRenderObjects.next != &m_OnRenderObjects)
        m_OnRenderObjects.next->Unlink();
    RemoveCustomRenderable(m_HaloRenderable);
    VEXEL_DELETE(m_HaloRenderable, kMemDefault);
    DestroyHaloManager();
}

void RenderManager::AddCamera(Camera* camera)
{
    const InstanceID id = camera != nullptr ? camera->GetInstanceID() : 0;
    if (m_InsideCameraPass)
    {
        EraseAll(m_PendingRemovals, id);
        m_PendingAdditions.push_back(id);
        return;
    }
    EraseAll(m_PendingAdditions, id);
    EraseAll(m_PendingRemovals, id);
    EraseAll(m_OnscreenCameras, id);
    EraseAll(m_OffscreenCameras, id);
    if (camera == nullptr)
        return;

    CameraList& list = camera->HasResolvedTargetTexture() ? m_OffscreenCameras : m_OnscreenCameras;
    const float depth = camera->GetDepth();
    // Before the first camera strictly deeper: equal depths keep the order they were added in.
    CameraList::iterator position = list.begin();
    for (; position != list.end(); ++position)
    {
        const Camera* other = Resolve(*position);
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    list.insert(position, id);
}

void RenderManager::RemoveCamera(Camera* camera)
{
    const InstanceID id = camera != nullptr ? camera->GetInstanceID() : 0;
    EraseAll(m_PendingAdditions, id);
    EraseAll(m_PendingRemovals, id);
    if (m_InsideCameraPass)
    {
        m_PendingRemovals.push_back(id);
    }
    else
    {
        EraseAll(m_OnscreenCameras, id);
        EraseAll(m_OffscreenCameras, id);
    }
    if (camera != nullptr && Resolve(m_CurrentCamera) == camera)
        m_CurrentCamera = m_OnscreenCameras.empty() ? 0 : m_OnscreenCameras.front();
}

void RenderManager::ApplyPendingCameraChanges()
{
    // Removals first, so a camera removed and added again during a pass lands at its new place.
    CameraList removals;
    removals.swap(m_PendingRemovals);
    for (InstanceID id : removals)
        RemoveCamera(Resolve(id));
    CameraList additions;
    additions.swap(m_PendingAdditions);
    for (InstanceID id : additions)
        AddCamera(Resolve(id));
}

void RenderManager::VisitCamera(Camera& camera)
{
    // One cull results per camera and pass, destroyed after its render. A culling callback may
    // disable the camera: it is culled but then not rendered.
    CullResults results;
    if (camera.GetEnabled() && s_PassEntry != nullptr)
        s_PassEntry(camera, kCameraPassCull, results);
    if (!camera.GetEnabled())
        return;
    if (s_PassEntry != nullptr)
        s_PassEntry(camera, kCameraPassRender, results);
    if (s_RenderEndHook != nullptr)
        s_RenderEndHook();
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideCameraPass = true;
    // The list does not change during the pass: changes wait in the pending lists.
    for (size_t i = 0; i < m_OffscreenCameras.size(); ++i)
    {
        Camera* camera = Resolve(m_OffscreenCameras[i]);
        m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0;
        if (camera != nullptr)
            VisitCamera(*camera);
    }
    if (s_ProbeUpdate != nullptr)
        s_ProbeUpdate();
    m_InsideCameraPass = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RenderCameras(int32_t display)
{
    m_InsideCameraPass = true;
    RendererScene* scene = GetRendererScenePtr();
    for (size_t i = 0; i < m_OnscreenCameras.size(); ++i)
    {
        Camera* camera = Resolve(m_OnscreenCameras[i]);
        if (camera == nullptr || camera->GetTargetDisplay() != display)
            continue;
        if (scene != nullptr)
            scene->RebuildStaticIfRequested();
        m_CurrentCamera = camera->GetInstanceID();
        VisitCamera(*camera);
        // Renderers removed while this camera culled leave the scene before the next camera.
        if (scene != nullptr)
            scene->ApplyPendingRemovals();
    }
    m_InsideCameraPass = false;
    ApplyPendingCameraChanges();
}

void RenderManager::RefreshCameras()
{
    for (InstanceID id : m_OnscreenCameras)
        if (Camera* camera = Resolve(id))
            if (camera->GetImplicitAspect())
                camera->ResetAspect();
}

void RenderManager::EndFrameWithoutRendering()
{
    if (RendererScene* scene = GetRendererScenePtr())
        scene->UpdateDirtyBounds();
    for (const CameraList* list : {&m_OffscreenCameras, &m_OnscreenCameras})
        for (InstanceID id : *list)
            if (Camera* camera = Resolve(id))
                camera->ClearIntermediateRenderers();
}

Camera* RenderManager::GetCurrentCamera() const { return Resolve(m_CurrentCamera); }
void RenderManager::SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera != nullptr ? camera->GetInstanceID() : 0; }

void RenderManager::AddCustomRenderable(Renderable* renderable, int32_t queue) { m_CustomRenderables.emplace(queue, renderable); }

void RenderManager::RemoveCustomRenderable(Renderable* renderable)
{
    for (Renderables::iterator it = m_CustomRenderables.begin(); it != m_CustomRenderables.end();)
        it = it->second == renderable ? m_CustomRenderables.erase(it) : std::next(it);
}

void RenderManager::AddOnRenderObject(RenderObjectNode& node)
{
    node.InsertBefore(*m_OnRenderObjects.next);
}

void RenderManager::InvokeOnRenderObject()
{
    // Walk a detached list: each behaviour is linked back before its call, so one that unlinks
    // itself or others does not disturb the walk, and behaviours linked during it wait.
    RenderObjectNode local;
    local.next = local.previous = &local;
    if (m_OnRenderObjects.next != &m_OnRenderObjects)
    {
        local.next = m_OnRenderObjects.next;
        local.previous = m_OnRenderObjects.previous;
        local.next->previous = &local;
        local.previous->next = &local;
        m_OnRenderObjects.next = m_OnRenderObjects.previous = &m_OnRenderObjects;
    }
    while (local.next != &local)
    {
        RenderObjectNode& node = *local.next;
        node.InsertBefore(m_OnRenderObjects);
        if (s_OnRenderObject != nullptr && node.owner != nullptr)
            s_OnRenderObject(*node.owner);
    }
}

void RenderManager::OnRenderSurfaceReleased(RenderSurface* surface, Object* renderTexture)
{
    for (const CameraList* list : {&m_OffscreenCameras, &m_OnscreenCameras})
    {
        const CameraList copy = *list;
        for (InstanceID id : copy)
            if (Camera* camera = Resolve(id))
                camera->OnRenderSurfaceReleased(surface, renderTexture);
    }
}

void RenderManager::OnRenderTextureDestroyed(Object* renderTexture)
{
    // The camera moves itself to the on-screen list: walk a copy.
    const CameraList copy = m_OffscreenCameras;
    for (InstanceID id : copy)
        if (Camera* camera = Resolve(id))
            camera->OnTargetTextureDestroyed(renderTexture);
}

RenderManager* GetRenderManagerPtr() { return s_RenderManager; }
RenderManager& GetRenderManager() { return *s_RenderManager; }

void CreateRenderManager()
{
    if (s_RenderManager == nullptr)
        s_RenderManager = new RenderManager();
}

void DestroyRenderManager()
{
    delete s_RenderManager;
    s_RenderManager = nullptr;
}
