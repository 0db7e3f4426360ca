// VexelEngine.TransformChildEnumerator: what foreach over a transform walks. It holds no list of
// the children: every step re-reads the transform's child count and every Current asks the engine
// for the child at the index, so children that change during the loop are seen as they are.
#pragma once
#include "ScriptApi/Transforms/Transform.h"

namespace VexelEngine
{
    struct TransformChildEnumerator_Instance : ManagedObjectHeader
    {
        Transform_Instance* outer;
        int32_t currentIndex; // -1 before the first MoveNext
    };

    extern ManagedClassRecord TransformChildEnumerator_Class;

    void TransformChildEnumerator_ctor(TransformChildEnumerator_Instance* self, Transform_Instance* outer, const MethodRecord* method);
    // A null transform raises NullReferenceException in MoveNext and Current.
    ManagedBool TransformChildEnumerator_MoveNext(TransformChildEnumerator_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* TransformChildEnumerator_get_Current(TransformChildEnumerator_Instance* self, const MethodRecord* method);
    void TransformChildEnumerator_Reset(TransformChildEnumerator_Instance* self, const MethodRecord* method);

    void DefineTransformChildEnumeratorClass(ManagedImage* image);
}
