// VexelEngine.LayerMask: one signed 32-bit mask (bit n set: layer n included), and the engine's
// lookup of a layer by name.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct LayerMask
    {
        int32_t m_Mask;
    };
    static_assert(sizeof(LayerMask) == 4);

    extern ManagedClassRecord LayerMask_Class;

    int32_t LayerMask_get_value(LayerMask* self, const MethodRecord* method);
    // The mask unchanged either way.
    int32_t LayerMask_op_Implicit_ToInt(void* receiver, LayerMask mask, const MethodRecord* method);
    LayerMask LayerMask_op_Implicit_FromInt(void* receiver, int32_t intVal, const MethodRecord* method);
    // The index of the named layer in the engine's layer table, or -1 (the internal call itself).
    int32_t LayerMask_NameToLayer(void* receiver, ManagedString* layerName, const MethodRecord* method);

    // "VexelEngine.LayerMask::NameToLayer(System.String)"

    void DefineLayerMaskClass(ManagedImage* image);
}
