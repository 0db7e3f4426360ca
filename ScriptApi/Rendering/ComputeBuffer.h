// VexelEngine.ComputeBuffer: a plain managed class holding the engine's native compute-buffer
// record in its one field. The constructor creates the record, Dispose and Release destroy it,
// and a buffer never disposed is destroyed by its finaliser. SetData passes the array with the
// size of its element type.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct ComputeBuffer_Instance : ManagedObjectHeader
    {
        void* nativeBuffer;
    };
    static_assert(offsetof(ComputeBuffer_Instance, nativeBuffer) == 16);

    extern ManagedClassRecord ComputeBuffer_Class;

    void ComputeBuffer_ctor(ComputeBuffer_Instance* self, int32_t count, int32_t stride, int32_t type, const MethodRecord* method);
    void ComputeBuffer_Dispose(ComputeBuffer_Instance* self, const MethodRecord* method);
    void ComputeBuffer_Release(ComputeBuffer_Instance* self, const MethodRecord* method);
    void ComputeBuffer_Finalize(ComputeBuffer_Instance* self, const MethodRecord* method);
    // A null array raises NullReferenceException before the engine is called.
    void ComputeBuffer_SetData(ComputeBuffer_Instance* self, ManagedArray* data, const MethodRecord* method);
    void ComputeBuffer_CopyCount(void* receiver, ComputeBuffer_Instance* source, ComputeBuffer_Instance* destination,
                                 int32_t destinationOffset, const MethodRecord* method);

    void DefineComputeBufferClass(ManagedImage* image);
}
