#include "ScriptApi/Logging/VexelException.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/SystemClasses.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace VexelEngine
{
    ManagedClassRecord VexelException_Class;

    namespace
    {
        std::atomic<uint8_t> s_CtorFlag;

        ManagedClassRecord* const s_MessageParameters[] = {&String_Class};
        ManagedClassRecord* const s_MessageInnerParameters[] = {&String_Class, &Exception_Class};
        ManagedClassRecord* const s_SerializationParameters[] = {&SerializationInfo_Class, &StreamingContext_Class};

        MethodRecord s_Ctor = MakeMethod<&VexelException_ctor>(".ctor");
        MethodRecord s_CtorString = WithParameterClasses(MakeMethod<&VexelException_ctor_String>(".ctor"), s_MessageParameters);
        MethodRecord s_CtorStringException =
            WithParameterClasses(MakeMethod<&VexelException_ctor_String_Exception>(".ctor"), s_MessageInnerParameters);
        MethodRecord s_CtorSerialization =
            WithParameterClasses(MakeMethod<&VexelException_ctor_SerializationInfo_StreamingContext>(".ctor"), s_SerializationParameters);
    }

    void VexelException_ctor(ManagedException* self, const MethodRecord* method)
    {
        NullCheck(self);
        MethodMetadataGuard(s_CtorFlag, kUsage_VexelExceptionCtor);
        Exception_ctor_String(self, MetadataSlotValue<ManagedString>(kSlot_VexelExceptionDefaultMessage), method);
        self->hResult = kVexelExceptionResult;
    }

    void VexelException_ctor_String(ManagedException* self, ManagedString* message, const MethodRecord* method)
    {
        NullCheck(self);
        Exception_ctor_String(self, message, method);
        self->hResult = kVexelExceptionResult;
    }

    void VexelException_ctor_String_Exception(ManagedException* self, ManagedString* message, ManagedException* innerException,
                                              const MethodRecord* method)
    {
        NullCheck(self);
        Exception_ctor_String_Exception(self, message, innerException, method);
        self->hResult = kVexelExceptionResult;
    }

    void VexelException_ctor_SerializationInfo_StreamingContext(ManagedException* self, ManagedSerializationInfo* info,
                                                                ManagedStreamingContext context, const MethodRecord* method)
    {
        Exception_ctor_SerializationInfo_StreamingContext(self, info, context, method);
    }

    void DefineVexelExceptionClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, VexelException_Class, "VexelEngine", "VexelException", &Exception_Class, sizeof(ManagedException))
            .TypeAttributes(kTypeAttrSerializable)
            .Method(s_Ctor)
            .Method(s_CtorString)
            .Method(s_CtorStringException)
            .Method(s_CtorSerialization);
    }
}
