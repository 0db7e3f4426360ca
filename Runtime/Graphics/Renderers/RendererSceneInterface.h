// What a renderer asks of the renderer scene that culls it. The scene (Runtime/Camera/RendererScene)
// sits in the camera layer above and implements this; it installs itself here while it exists.
// Without a scene renderers stay out of it. Header only: every library that holds renderers shares
// the one slot. Main thread only.
#pragma once
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/SceneNode.h"

class IRendererScene
{
public:
    // kInvalidSceneHandle while a cull holds the scene; otherwise the new node's handle (the caller
    // stores it in the renderer).
    virtual SceneHandle AddRenderer(BaseRenderer& renderer) = 0;
    // The removed renderer, or null with "Invalid SceneHandle" for a handle out of range.
    virtual BaseRenderer* RemoveRenderer(SceneHandle handle) = 0;
    // Queues a moved renderer's bounds for the scene's next bounds update.
    virtual void SetBoundsDirty(SceneHandle handle) = 0;
    // A registered renderer writes its own node and bounds through these (the handle is its own).
    virtual SceneNode& GetNode(SceneHandle handle) = 0;
    virtual void SetBounds(SceneHandle handle, const AABB& bounds) = 0;

protected:
    ~IRendererScene() = default;
};

namespace RendererSceneSlot
{
inline IRendererScene* g_Scene = nullptr;
}

// Null before the scene is made and after it is destroyed.
inline IRendererScene* GetRendererSceneInterface() { return RendererSceneSlot::g_Scene; }
// The scene installs itself when it is made and passes null when it goes.
inline void SetRendererSceneInterface(IRendererScene* scene) { RendererSceneSlot::g_Scene = scene; }
