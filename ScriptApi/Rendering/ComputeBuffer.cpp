#include "ScriptApi/Rendering/ComputeBuffer.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Exceptions.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord ComputeBuffer_Class;

    namespace
    {
        // Destroying twice is harmless: the engine ignores a buffer without native record.
        void DisposeSteps(ComputeBuffer_Instance* self)
        {
            VEXEL_ICALL(ComputeBuffer_DestroyBuffer)(self);
            self->nativeBuffer = nullptr;
        }
    }

    void ComputeBuffer_ctor(ComputeBuffer_Instance* self, int32_t count, int32_t stride, int32_t type, const MethodRecord*)
    {
        NullCheck(self);
        self->nativeBuffer = nullptr;
        VEXEL_ICALL(ComputeBuffer_InitBuffer)(self, count, stride, type);
    }

    // The runtime has no way to withdraw an object from finalisation; the finaliser of a disposed
    // buffer then finds no native record and does nothing.
    void ComputeBuffer_Dispose(ComputeBuffer_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        DisposeSteps(self);
    }

    void ComputeBuffer_Release(ComputeBuffer_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        DisposeSteps(self);
    }

    void ComputeBuffer_Finalize(ComputeBuffer_Instance* self, const MethodRecord*)
    {
        ManagedException* raised = nullptr;
        try
        {
            DisposeSteps(self);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        BaseCall<void>(&::Object_Class, kSlotFinalize, self);
        if (raised != nullptr)
            RaiseManagedException(raised);
    }

    void ComputeBuffer_SetData(ComputeBuffer_Instance* self, ManagedArray* data, const MethodRecord*)
    {
        NullCheck(data);
        // The element type's size as an array of it stores elements.
        const int32_t elementSize = int32_t(data->klass->elementSize);
        VEXEL_ICALL(ComputeBuffer_InternalSetData)(self, data, elementSize);
    }

    void ComputeBuffer_CopyCount(void*, ComputeBuffer_Instance* source, ComputeBuffer_Instance* destination, int32_t destinationOffset,
                                 const MethodRecord*)
    {
        VEXEL_ICALL(ComputeBuffer_CopyCount)(source, destination, destinationOffset);
    }

    namespace
    {
        MethodRecord s_Finalize = MakeMethod<&ComputeBuffer_Finalize>("Finalize");
        MethodRecord s_Methods[] = {
            MakeMethod<&ComputeBuffer_ctor>(".ctor"),
            MakeMethod<&ComputeBuffer_Dispose>("Dispose"),
            MakeMethod<&ComputeBuffer_Release>("Release"),
            MakeMethod<&ComputeBuffer_SetData>("SetData"),
            MakeMethod<&ComputeBuffer_CopyCount>("CopyCount", kMethodStatic),
        };
    }

    void DefineComputeBufferClass(ManagedImage* image)
    {
        ManagedClassBuilder builder(image, ComputeBuffer_Class, "VexelEngine", "ComputeBuffer", &::Object_Class, sizeof(ComputeBuffer_Instance));
        builder.Field("nativeBuffer", offsetof(ComputeBuffer_Instance, nativeBuffer), kTypeI, &IntPtr_Class, kFieldAttrPrivate)
            .Virtual(kSlotFinalize, s_Finalize);
        for (MethodRecord& method : s_Methods)
            builder.Method(method);
    }
}
