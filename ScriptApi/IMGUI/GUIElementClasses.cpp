#include "ScriptApi/IMGUI/GUIElementClasses.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineScriptClasses.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"

namespace VexelEngine
{
    ManagedClassRecord GUIElement_Class;
    ManagedClassRecord GUITexture_Class;
    ManagedClassRecord GUILayer_Class;
    ManagedClassRecord Gizmos_Class;

    ManagedBool GUIElement_HitTest(GUIElement_Instance* self, Vector3 screenPosition, const MethodRecord*)
    {
        return VEXEL_ICALL(GUIElement_INTERNAL_CALL_HitTest)(self, &screenPosition, nullptr);
    }
    ManagedBool GUIElement_HitTest_Camera(GUIElement_Instance* self, Vector3 screenPosition, Behaviour_Instance* camera, const MethodRecord*)
    {
        return VEXEL_ICALL(GUIElement_INTERNAL_CALL_HitTest)(self, &screenPosition, camera);
    }

    Color GUITexture_get_color(GUITexture_Instance* self, const MethodRecord*)
    {
        Color value;
        VEXEL_ICALL(GUITexture_INTERNAL_get_color)(self, &value);
        return value;
    }
    void GUITexture_set_color(GUITexture_Instance* self, Color value, const MethodRecord*) { VEXEL_ICALL(GUITexture_INTERNAL_set_color)(self, &value); }
    ManagedObjectHeader* GUITexture_get_texture(GUITexture_Instance* self, const MethodRecord*) { return VEXEL_ICALL(GUITexture_get_texture)(self); }
    Rect GUITexture_get_pixelInset(GUITexture_Instance* self, const MethodRecord*)
    {
        Rect value;
        VEXEL_ICALL(GUITexture_INTERNAL_get_pixelInset)(self, &value);
        return value;
    }
    void GUITexture_set_pixelInset(GUITexture_Instance* self, Rect value, const MethodRecord*)
    {
        VEXEL_ICALL(GUITexture_INTERNAL_set_pixelInset)(self, &value);
    }

    GUIElement_Instance* GUILayer_HitTest(GUILayer_Instance* self, Vector3 screenPosition, const MethodRecord*)
    {
        return static_cast<GUIElement_Instance*>(VEXEL_ICALL(GUILayer_INTERNAL_CALL_HitTest)(self, &screenPosition));
    }

    void Gizmos_DrawLine(void*, Vector3 from, Vector3 to, const MethodRecord*) { VEXEL_ICALL(Gizmos_INTERNAL_CALL_DrawLine)(&from, &to); }
    void Gizmos_DrawRay(void*, Vector3 from, Vector3 direction, const MethodRecord*)
    {
        Gizmos_DrawLine(nullptr, from, Vector3{from.x + direction.x, from.y + direction.y, from.z + direction.z}, nullptr);
    }
    void Gizmos_DrawWireCube(void*, Vector3 center, Vector3 size, const MethodRecord*)
    {
        VEXEL_ICALL(Gizmos_INTERNAL_CALL_DrawWireCube)(&center, &size);
    }
    void Gizmos_set_color(void*, Color value, const MethodRecord*) { VEXEL_ICALL(Gizmos_INTERNAL_set_color)(&value); }
    void Gizmos_set_matrix(void*, Matrix4x4 value, const MethodRecord*) { VEXEL_ICALL(Gizmos_INTERNAL_set_matrix)(&value); }
    void Gizmos_DrawFrustum(void*, Vector3 center, float fov, float maxRange, float minRange, float aspect, const MethodRecord*)
    {
        VEXEL_ICALL(Gizmos_INTERNAL_CALL_DrawFrustum)(&center, fov, maxRange, minRange, aspect);
    }

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        ManagedClassRecord* const s_Position[] = {&Vector3_Class};
        ManagedClassRecord* const s_PositionCamera[] = {&Vector3_Class, &Behaviour_Class};
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        ManagedClassRecord* const s_Rect[] = {&Rect_Class};
        ManagedClassRecord* const s_TwoVectors[] = {&Vector3_Class, &Vector3_Class};
        ManagedClassRecord* const s_Matrix[] = {&Matrix4x4_Class};
        ManagedClassRecord* const s_Frustum[] = {&Vector3_Class, &::Single_Class, &::Single_Class, &::Single_Class, &::Single_Class};

        MethodRecord s_ElementMethods[] = {
            WithParameterClasses(MakeMethod<&GUIElement_HitTest>("HitTest", 0, &::Boolean_Class), s_Position),
            WithParameterClasses(MakeMethod<&GUIElement_HitTest_Camera>("HitTest", 0, &::Boolean_Class), s_PositionCamera),
        };
        MethodRecord s_TextureMethods[] = {
            MakeMethod<&GUITexture_get_color>("get_color", 0, &Color_Class),
            WithParameterClasses(MakeMethod<&GUITexture_set_color>("set_color"), s_Color),
            MakeMethod<&GUITexture_get_texture>("get_texture", 0, &::Object_Class),
            MakeMethod<&GUITexture_get_pixelInset>("get_pixelInset", 0, &Rect_Class),
            WithParameterClasses(MakeMethod<&GUITexture_set_pixelInset>("set_pixelInset"), s_Rect),
        };
        MethodRecord s_LayerMethods[] = {
            WithParameterClasses(MakeMethod<&GUILayer_HitTest>("HitTest", 0, &GUIElement_Class), s_Position),
        };
        MethodRecord s_GizmosMethods[] = {
            WithParameterClasses(MakeMethod<&Gizmos_DrawLine>("DrawLine", kStatic), s_TwoVectors),
            WithParameterClasses(MakeMethod<&Gizmos_DrawRay>("DrawRay", kStatic), s_TwoVectors),
            WithParameterClasses(MakeMethod<&Gizmos_DrawWireCube>("DrawWireCube", kStatic), s_TwoVectors),
            WithParameterClasses(MakeMethod<&Gizmos_set_color>("set_color", kStatic), s_Color),
            WithParameterClasses(MakeMethod<&Gizmos_set_matrix>("set_matrix", kStatic), s_Matrix),
            WithParameterClasses(MakeMethod<&Gizmos_DrawFrustum>("DrawFrustum", kStatic), s_Frustum),
        };

        template<size_t N>
        void AddMethods(ManagedClassBuilder& builder, MethodRecord (&methods)[N])
        {
            for (MethodRecord& method : methods)
                builder.Method(method);
        }
    }
}

void DefineGUIElementClasses(ManagedImage* image)
{
    using namespace VexelEngine;
    ManagedClassBuilder element(image, GUIElement_Class, "VexelEngine", "GUIElement", &Behaviour_Class, sizeof(GUIElement_Instance));
    element.Abstract();
    AddMethods(element, s_ElementMethods);
    ManagedClassBuilder texture(image, GUITexture_Class, "VexelEngine", "GUITexture", &GUIElement_Class, sizeof(GUITexture_Instance));
    texture.Sealed();
    AddMethods(texture, s_TextureMethods);
    ManagedClassBuilder layer(image, GUILayer_Class, "VexelEngine", "GUILayer", &Behaviour_Class, sizeof(GUILayer_Instance));
    layer.Sealed();
    AddMethods(layer, s_LayerMethods);
    ManagedClassBuilder gizmos(image, Gizmos_Class, "VexelEngine", "Gizmos", &::Object_Class, sizeof(ManagedObjectHeader));
    gizmos.Sealed();
    AddMethods(gizmos, s_GizmosMethods);
    DefineSendMouseEventsClasses(image);
}
