#include "ScriptApi/IMGUI/GUIClip.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord GUIClip_Class;

    void GUIClip_Push(void*, Rect screenRect, Vector2 scrollOffset, Vector2 renderOffset, ManagedBool resetOffset, const MethodRecord*)
    {
        VEXEL_ICALL(GUIClip_INTERNAL_CALL_Push)(&screenRect, &scrollOffset, &renderOffset, resetOffset);
    }

    void GUIClip_Pop(void*, const MethodRecord*) { VEXEL_ICALL(GUIClip_Pop)(); }

    namespace
    {
        ManagedClassRecord* const s_PushParameters[] = {&Rect_Class, &Vector2_Class, &Vector2_Class, &::Boolean_Class};
        MethodRecord s_Push = WithParameterClasses(MakeMethod<&GUIClip_Push>("Push", kMethodStatic), s_PushParameters);
        MethodRecord s_Pop = MakeMethod<&GUIClip_Pop>("Pop", kMethodStatic);
    }

    void DefineGUIClipClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, GUIClip_Class, "VexelEngine", "GUIClip", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Method(s_Push)
            .Method(s_Pop);
    }
}
