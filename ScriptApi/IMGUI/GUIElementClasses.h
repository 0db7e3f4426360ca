// VexelEngine.GUIElement (its hit test), VexelEngine.GUITexture (colour, texture, pixel inset),
// VexelEngine.GUILayer (the element under a screen position) and VexelEngine.Gizmos (accepted,
// drawing nothing). Engine operations are rows of Runtime/Mono/ScriptingAPI/InternalCallList.h.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

namespace VexelEngine
{
    struct GUIElement_Instance : Behaviour_Instance
    {
    };
    struct GUITexture_Instance : GUIElement_Instance
    {
    };
    struct GUILayer_Instance : Behaviour_Instance
    {
    };

    extern ManagedClassRecord GUIElement_Class;
    extern ManagedClassRecord GUITexture_Class;
    extern ManagedClassRecord GUILayer_Class;
    extern ManagedClassRecord Gizmos_Class;

    // Against the whole screen.
    ManagedBool GUIElement_HitTest(GUIElement_Instance* self, Vector3 screenPosition, const MethodRecord* method);
    // Against the camera's screen viewport (the whole screen for a null camera).
    ManagedBool GUIElement_HitTest_Camera(GUIElement_Instance* self, Vector3 screenPosition, Behaviour_Instance* camera,
                                          const MethodRecord* method);

    Color GUITexture_get_color(GUITexture_Instance* self, const MethodRecord* method);
    void GUITexture_set_color(GUITexture_Instance* self, Color value, const MethodRecord* method);
    ManagedObjectHeader* GUITexture_get_texture(GUITexture_Instance* self, const MethodRecord* method);
    Rect GUITexture_get_pixelInset(GUITexture_Instance* self, const MethodRecord* method);
    void GUITexture_set_pixelInset(GUITexture_Instance* self, Rect value, const MethodRecord* method);

    // The element under the position, or null.
    GUIElement_Instance* GUILayer_HitTest(GUILayer_Instance* self, Vector3 screenPosition, const MethodRecord* method);

    void Gizmos_DrawLine(void*, Vector3 from, Vector3 to, const MethodRecord* method);
    // DrawLine from `from` to from + direction, the sum taken here.
    void Gizmos_DrawRay(void*, Vector3 from, Vector3 direction, const MethodRecord* method);
    void Gizmos_DrawWireCube(void*, Vector3 center, Vector3 size, const MethodRecord* method);
    void Gizmos_set_color(void*, Color value, const MethodRecord* method);
    void Gizmos_set_matrix(void*, Matrix4x4 value, const MethodRecord* method);
    void Gizmos_DrawFrustum(void*, Vector3 center, float fov, float maxRange, float minRange, float aspect, const MethodRecord* method);
}
