#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Rendering/Texture.h"

namespace VexelEngine
{
    ManagedClassRecord GUIStyleState_Class;

    void GUIStyleState_ctor(GUIStyleState_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        VEXEL_ICALL(GUIStyleState_Init)(self);
    }

    GUIStyleState_Instance* GUIStyleState_MakeView(GUIStyle_Instance* style, void* handle, bool fromDeserialization)
    {
        auto* view = static_cast<GUIStyleState_Instance*>(NewManagedObject(&GUIStyleState_Class));
        view->m_Handle = handle;
        view->m_SourceStyle = style;
        view->m_Background = fromDeserialization ? VEXEL_ICALL(GUIStyleState_GetBackgroundInternalFromDeserialization)(view)
                                                 : VEXEL_ICALL(GUIStyleState_GetBackgroundInternal)(view);
        return view;
    }

    void GUIStyleState_Finalize(GUIStyleState_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            if (self->m_SourceStyle == nullptr)
                VEXEL_ICALL(GUIStyleState_Cleanup)(self);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    ManagedObjectHeader* GUIStyleState_get_background(GUIStyleState_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->m_Background;
    }

    void GUIStyleState_set_textColor(GUIStyleState_Instance* self, Color value, const MethodRecord*)
    {
        VEXEL_ICALL(GUIStyleState_INTERNAL_set_textColor)(self, &value);
    }

    namespace
    {
        ManagedClassRecord* const s_Color[] = {&Color_Class};
        MethodRecord s_Methods[] = {
            MakeMethod<&GUIStyleState_ctor>(".ctor"),
            MakeMethod<&GUIStyleState_get_background>("get_background", 0, &Texture2D_Class),
            WithParameterClasses(MakeMethod<&GUIStyleState_set_textColor>("set_textColor"), s_Color),
        };
        MethodRecord s_Finalize = MakeMethod<&GUIStyleState_Finalize>("Finalize");
    }

    void DefineGUIStyleStateClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, GUIStyleState_Class, "VexelEngine", "GUIStyleState", &::Object_Class, sizeof(GUIStyleState_Instance));
        builder.Sealed()
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_Handle", offsetof(GUIStyleState_Instance, m_Handle), kTypeI, &::IntPtr_Class, kFieldAttrPrivate)
            .Field("m_SourceStyle", offsetof(GUIStyleState_Instance, m_SourceStyle), kTypeClass, &GUIStyle_Class, kFieldAttrPrivate)
            .Field("m_Background", offsetof(GUIStyleState_Instance, m_Background), kTypeClass, &Texture2D_Class, kFieldAttrPrivate);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
        builder.Virtual(kSlotFinalize, s_Finalize);
    }
}
