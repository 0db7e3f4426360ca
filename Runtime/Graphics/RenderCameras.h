// The asset layer's way to the cameras above it (Runtime/Camera): the camera rendering now, what
// mesh draws, strips and render targets take of a camera, and the notices cameras take when a render
// texture or surface they may draw into goes. The camera's class start-up installs the table, which
// stays valid for the process; without it there is no current camera and no camera to tell, and
// while no render manager exists its answers are the same. Header only: the texture library and the
// renderers share the one slot. Main thread only.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Rect.h"

class Camera;
class Object;
struct RenderSurface;

struct RenderCameraFunctions
{
    // The camera rendering now, or null.
    Camera* (*getCurrentCamera)();
    Matrix4x4f (*getWorldToCameraMatrix)(const Camera& camera);
    Matrix4x4f (*getWorldToClipMatrix)(const Camera& camera);
    Matrix4x4f (*getCameraToWorldMatrix)(const Camera& camera);
    uint32_t (*getCullingMask)(const Camera& camera);
    // Whether the camera draws into a target texture of its own rather than into the screen.
    bool (*hasResolvedTargetTexture)(const Camera& camera);
    // The camera's viewport in the screen's pixels.
    Rectf (*getScreenViewportRect)(const Camera& camera);
    // Cameras drop what they keep of a surface or a render texture that goes.
    void (*renderSurfaceReleased)(RenderSurface* surface, Object* renderTexture);
    void (*renderTextureDestroyed)(Object* renderTexture);
};

namespace RenderCameraSlot
{
inline const RenderCameraFunctions* g_Functions = nullptr;
}

// Null uninstalls; the table must outlive its use.
inline void SetRenderCameraFunctions(const RenderCameraFunctions* functions) { RenderCameraSlot::g_Functions = functions; }
// Null until the camera class has started.
inline const RenderCameraFunctions* GetRenderCameraFunctions() { return RenderCameraSlot::g_Functions; }
// The current camera; null without one or without the table.
inline Camera* GetCurrentRenderCamera()
{
    const RenderCameraFunctions* functions = GetRenderCameraFunctions();
    return functions != nullptr ? functions->getCurrentCamera() : nullptr;
}
