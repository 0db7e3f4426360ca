#include "ScriptApi/Math/RectOffset.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord RectOffset_Class;

    namespace
    {
        std::atomic<uint8_t> s_ToStringMetadata{0};
        std::atomic<uint8_t> s_MarshalMetadata{0};

        [[noreturn]] void RaiseReferenceFieldMarshaling()
        {
            MethodMetadataGuard(s_MarshalMetadata, kUsage_RectOffsetMarshal);
            RaiseWithMessage(&MarshalDirectiveException_Class, MetadataSlotValue<ManagedString>(kSlot_RectOffsetMarshalMessage));
        }
    }

    void RectOffset_ctor(RectOffset_Instance* self, const MethodRecord*)
    {
        // System.Object's constructor does nothing; the engine side does the work.
        RectOffset_Init(self, nullptr);
    }

    void RectOffset_ctor_View(RectOffset_Instance* self, ManagedObjectHeader* sourceStyle, void* source, const MethodRecord*)
    {
        NullCheck(self);
        self->m_SourceStyle = sourceStyle;
        self->m_Ptr = source;
    }

    int32_t RectOffset_get_left(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_left)(self); }
    void RectOffset_set_left(RectOffset_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RectOffset_set_left)(self, value); }
    int32_t RectOffset_get_right(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_right)(self); }
    void RectOffset_set_right(RectOffset_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RectOffset_set_right)(self, value); }
    int32_t RectOffset_get_top(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_top)(self); }
    void RectOffset_set_top(RectOffset_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RectOffset_set_top)(self, value); }
    int32_t RectOffset_get_bottom(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_bottom)(self); }
    void RectOffset_set_bottom(RectOffset_Instance* self, int32_t value, const MethodRecord*) { VEXEL_ICALL(RectOffset_set_bottom)(self, value); }
    int32_t RectOffset_get_horizontal(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_horizontal)(self); }
    int32_t RectOffset_get_vertical(RectOffset_Instance* self, const MethodRecord*) { return VEXEL_ICALL(RectOffset_get_vertical)(self); }

    Rect RectOffset_Remove(RectOffset_Instance* self, Rect rect, const MethodRecord*)
    {
        Rect value{};
        VEXEL_ICALL(RectOffset_INTERNAL_CALL_Remove)(self, &rect, &value);
        return value;
    }

    void RectOffset_Init(RectOffset_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(RectOffset_Init)(self);
    }

    void RectOffset_Cleanup(RectOffset_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(RectOffset_Cleanup)(self);
    }

    void RectOffset_Finalize(RectOffset_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            if (self->m_SourceStyle == nullptr)
                RectOffset_Cleanup(self, nullptr);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    ManagedString* RectOffset_ToString(RectOffset_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MethodMetadataGuard(s_ToStringMetadata, kUsage_RectOffsetToString);
        const int32_t values[4] = {VEXEL_ICALL(RectOffset_get_left)(self), VEXEL_ICALL(RectOffset_get_right)(self),
                                   VEXEL_ICALL(RectOffset_get_top)(self), VEXEL_ICALL(RectOffset_get_bottom)(self)};
        ManagedArray* arguments = NewManagedArray(ArrayClassOf(&::Object_Class), 4);
        for (int32_t i = 0; i < 4; ++i)
            ArrayStoreReference(arguments, i, BoxValue(&::Int32_Class, &values[i]));
        return String_Format(nullptr, MetadataSlotValue<ManagedString>(kSlot_RectOffsetToStringFormat), arguments, nullptr);
    }

    void RectOffset_MarshalToNative(const RectOffset_Instance*, void*) { RaiseReferenceFieldMarshaling(); }
    void RectOffset_MarshalFromNative(const void*, RectOffset_Instance*) { RaiseReferenceFieldMarshaling(); }
    void RectOffset_MarshalCleanup(void*) {}

    namespace
    {
        MethodRecord s_RectOffset_ctor = MakeMethod<&RectOffset_ctor>(".ctor");
        ManagedClassRecord* const s_ViewParameters[] = {&::Object_Class, &::IntPtr_Class};
        ManagedClassRecord* const s_Int[] = {&::Int32_Class};
        ManagedClassRecord* const s_RectParameter[] = {&Rect_Class};
        MethodRecord s_Accessors[] = {
            WithParameterClasses(MakeMethod<&RectOffset_ctor_View>(".ctor"), s_ViewParameters),
            MakeMethod<&RectOffset_get_left>("get_left", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&RectOffset_set_left>("set_left"), s_Int),
            MakeMethod<&RectOffset_get_right>("get_right", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&RectOffset_set_right>("set_right"), s_Int),
            MakeMethod<&RectOffset_get_top>("get_top", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&RectOffset_set_top>("set_top"), s_Int),
            MakeMethod<&RectOffset_get_bottom>("get_bottom", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&RectOffset_set_bottom>("set_bottom"), s_Int),
            MakeMethod<&RectOffset_get_horizontal>("get_horizontal", 0, &::Int32_Class),
            MakeMethod<&RectOffset_get_vertical>("get_vertical", 0, &::Int32_Class),
            WithParameterClasses(MakeMethod<&RectOffset_Remove>("Remove", 0, &Rect_Class), s_RectParameter),
        };
        MethodRecord s_RectOffset_Init = MakeMethod<&RectOffset_Init>("Init");
        MethodRecord s_RectOffset_Cleanup = MakeMethod<&RectOffset_Cleanup>("Cleanup");
        MethodRecord s_RectOffset_Finalize = MakeMethod<&RectOffset_Finalize>("Finalize");
        MethodRecord s_RectOffset_ToString = MakeMethod<&RectOffset_ToString>("ToString", 0, &::String_Class);
    }

    void DefineRectOffsetClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, RectOffset_Class, "VexelEngine", "RectOffset", &::Object_Class, sizeof(RectOffset_Instance));
        for (MethodRecord& method : s_Accessors)
            builder.Method(method);
        builder
            .TypeAttributes(kTypeAttrSerializable)
            .Field("m_Ptr", offsetof(RectOffset_Instance, m_Ptr), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Field("m_SourceStyle", offsetof(RectOffset_Instance, m_SourceStyle), kTypeClass, &GUIStyle_Class, kFieldAttrPrivate)
            .Method(s_RectOffset_ctor)
            .Method(s_RectOffset_Init)
            .Method(s_RectOffset_Cleanup)
            .Virtual(kSlotFinalize, s_RectOffset_Finalize)
            .Virtual(kSlotToString, s_RectOffset_ToString);
    }
}
