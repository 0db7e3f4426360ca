// VexelEngine.GUITargetAttribute: put on a script's OnGUI, its displayMask tells the native GUI
// manager on which displays that OnGUI runs.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct GUITargetAttribute_Instance : ManagedObjectHeader
    {
        int32_t displayMask;
    };
    static_assert(offsetof(GUITargetAttribute_Instance, displayMask) == 16);

    extern ManagedClassRecord GUITargetAttribute_Class;

    void GUITargetAttribute_ctor(GUITargetAttribute_Instance* self, const MethodRecord* method);
    // The displayMask of the first attribute of exactly this class on the class's instance method
    // of that name (public or not); -1 when there is no such method or attribute.
    int32_t GUITargetAttribute_GetGUITargetAttrValue(void*, ManagedObjectHeader* type, ManagedString* methodName, const MethodRecord* method);

    void DefineGUITargetAttributeClass(ManagedImage* image);
}
