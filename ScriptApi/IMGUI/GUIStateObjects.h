// VexelEngine.GUIStateObjects: the per-control state store, at most one object per control id, of
// any type (a slider's drag state, a text field's editor). Entries are replaced, never removed.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct GUIStateObjects_Statics
    {
        ManagedObjectHeader* stateCache;  // Dictionary<int, object>
    };

    extern ManagedClassRecord GUIStateObjects_Class;

    // The cached object of the control id when its exact type is the requested one; otherwise a
    // new object of the type (its parameterless constructor), stored under the id and returned. A
    // null type raises ArgumentNullException; a type without a parameterless constructor (or an
    // abstract one) MissingMethodException.
    ManagedObjectHeader* GUIStateObjects_GetStateObject(void*, ManagedObjectHeader* type, int32_t controlID, const MethodRecord* method);

    void DefineGUIStateObjectsClass(ManagedImage* image);
}
