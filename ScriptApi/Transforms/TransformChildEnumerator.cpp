#include "ScriptApi/Transforms/TransformChildEnumerator.h"
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Transforms/TransformClassDefinitions.h"

namespace VexelEngine
{
    ManagedClassRecord TransformChildEnumerator_Class;

    void TransformChildEnumerator_ctor(TransformChildEnumerator_Instance* self, Transform_Instance* outer, const MethodRecord*)
    {
        self->currentIndex = -1;
        self->outer = outer;
    }

    ManagedBool TransformChildEnumerator_MoveNext(TransformChildEnumerator_Instance* self, const MethodRecord*)
    {
        NullCheck(self->outer);
        int32_t childCount = Transform_get_childCount(self->outer, nullptr);
        // The script's int arithmetic wraps; it cannot reach the maximum from a real child count.
        self->currentIndex = static_cast<int32_t>(static_cast<uint32_t>(self->currentIndex) + 1u);
        return self->currentIndex < childCount ? 1 : 0;
    }

    ManagedObjectHeader* TransformChildEnumerator_get_Current(TransformChildEnumerator_Instance* self, const MethodRecord*)
    {
        NullCheck(self->outer);
        return Transform_GetChild(self->outer, self->currentIndex, nullptr);
    }

    void TransformChildEnumerator_Reset(TransformChildEnumerator_Instance* self, const MethodRecord*)
    {
        self->currentIndex = -1;
    }

    namespace
    {
        MethodRecord s_ctor = MakeMethod<&TransformChildEnumerator_ctor>(".ctor");
        MethodRecord s_MoveNext = MakeMethod<&TransformChildEnumerator_MoveNext>("MoveNext", kMethodVirtual, &Boolean_Class);
        MethodRecord s_get_Current = MakeMethod<&TransformChildEnumerator_get_Current>("get_Current", kMethodVirtual);
        MethodRecord s_Reset = MakeMethod<&TransformChildEnumerator_Reset>("Reset", kMethodVirtual);
    }

    void DefineTransformChildEnumeratorClass(ManagedImage* image)
    {
        const int32_t first = kObjectVirtualSlotCount;
        ManagedClassBuilder(image, TransformChildEnumerator_Class, "VexelEngine", "TransformChildEnumerator", &::Object_Class,
                            sizeof(TransformChildEnumerator_Instance))
            .Sealed()
            .Field("outer", offsetof(TransformChildEnumerator_Instance, outer), kTypeClass, &Transform_Class, kFieldAttrPrivate)
            .Field("currentIndex", offsetof(TransformChildEnumerator_Instance, currentIndex), kTypeI4, &Int32_Class, kFieldAttrPrivate)
            .Method(s_ctor)
            .Virtual(first + int32_t(kEnumeratorMoveNext), s_MoveNext)
            .Virtual(first + int32_t(kEnumeratorGetCurrent), s_get_Current)
            .Virtual(first + int32_t(kEnumeratorReset), s_Reset)
            .Implements(&IEnumerator_Class, first);
    }
}
