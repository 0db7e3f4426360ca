// VexelEngine.MethodModeAttribute: a method attribute with one signed 32-bit mode, 0 unless set.
// Only the constructor and the mode accessors are fixed; what modes other than 0 mean is up to
// whoever reads the attribute.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct MethodModeAttribute_Instance : ManagedObjectHeader
    {
        int32_t m_Mode;
    };
    static_assert(offsetof(MethodModeAttribute_Instance, m_Mode) == 16);

    extern ManagedClassRecord MethodModeAttribute_Class;

    // The attribute base constructor, then mode 0.
    void MethodModeAttribute_ctor(MethodModeAttribute_Instance* self, const MethodRecord* method);
    int32_t MethodModeAttribute_get_mode(MethodModeAttribute_Instance* self, const MethodRecord* method);
    void MethodModeAttribute_set_mode(MethodModeAttribute_Instance* self, int32_t value, const MethodRecord* method);

    void DefineMethodModeAttributeClass(ManagedImage* image);
}
