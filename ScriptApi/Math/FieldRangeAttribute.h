// VexelEngine.FieldRangeAttribute: the bounds a script field's value is kept within, written in the
// script source; the runtime's custom-attribute constructors make the instances.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct FieldRangeAttribute_Instance : ManagedObjectHeader
    {
        float min;
        float max;
    };
    static_assert(offsetof(FieldRangeAttribute_Instance, min) == 16);

    extern ManagedClassRecord FieldRangeAttribute_Class;

    // The attribute base constructor, then both bounds stored.
    void FieldRangeAttribute_ctor(FieldRangeAttribute_Instance* self, float min, float max, const MethodRecord* method);

    void DefineFieldRangeAttributeClass(ManagedImage* image);
}
