// The engine side of the script classes VexelEngine.GUIElement, VexelEngine.GUITexture,
// VexelEngine.GUILayer and VexelEngine.Gizmos (rows of this library's binding block, registered by
// RegisterIMGUIInternalCalls). A null or destroyed script object raises the script's
// NullReferenceException.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine
{
    struct Color;
    struct Matrix4x4;
    struct Rect;
    struct Vector3;
}

namespace GUIElementScriptBindings
{
    // Against the camera's screen viewport, or the whole screen without a camera.
    ManagedBool INTERNAL_CALL_HitTest(ManagedObjectHeader* self, VexelEngine::Vector3* screenPosition, ManagedObjectHeader* camera);
}

namespace GUILayerScriptBindings
{
    // The wrapper of the element under the position, or null.
    ManagedObjectHeader* INTERNAL_CALL_HitTest(ManagedObjectHeader* self, VexelEngine::Vector3* screenPosition);
}

namespace GUITextureScriptBindings
{
    void INTERNAL_get_color(ManagedObjectHeader* self, VexelEngine::Color* value);
    void INTERNAL_set_color(ManagedObjectHeader* self, VexelEngine::Color* value);
    ManagedObjectHeader* get_texture(ManagedObjectHeader* self);
    void INTERNAL_get_pixelInset(ManagedObjectHeader* self, VexelEngine::Rect* value);
    void INTERNAL_set_pixelInset(ManagedObjectHeader* self, VexelEngine::Rect* value);
}

// Nothing draws gizmos: the calls accept their arguments and return.
namespace GizmosScriptBindings
{
    void INTERNAL_CALL_DrawLine(VexelEngine::Vector3* from, VexelEngine::Vector3* to);
    void INTERNAL_CALL_DrawWireCube(VexelEngine::Vector3* center, VexelEngine::Vector3* size);
    void INTERNAL_set_color(VexelEngine::Color* value);
    void INTERNAL_set_matrix(VexelEngine::Matrix4x4* value);
    void INTERNAL_CALL_DrawFrustum(VexelEngine::Vector3* center, float fov, float maxRange, float minRange, float aspect);
}
