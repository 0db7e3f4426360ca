// VexelEngine.PropertyAttribute, the abstract base of the attributes that change how a script field
// is shown, and the marker attributes: AssemblyIsEditorAssembly, VexelEngine.RunInEditModeAttribute (script components
// that also run in the editor), VexelEngine.FieldTooltipAttribute (a field's tooltip text) and
// VexelEngine.ComponentMenuCommandAttribute (a menu item's name). No run-time behaviour.
#pragma once
#include <cstddef>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord PropertyAttribute_Class;
    extern ManagedClassRecord AssemblyIsEditorAssembly_Class;
    extern ManagedClassRecord RunInEditModeAttribute_Class;
    extern ManagedClassRecord FieldTooltipAttribute_Class;
    extern ManagedClassRecord ComponentMenuCommandAttribute_Class;

    struct FieldTooltipAttribute_Instance : ManagedObjectHeader
    {
        ManagedString* tooltip;
    };
    static_assert(offsetof(FieldTooltipAttribute_Instance, tooltip) == 16);

    struct ComponentMenuCommandAttribute_Instance : ManagedObjectHeader
    {
        ManagedString* menuItem;
    };
    static_assert(offsetof(ComponentMenuCommandAttribute_Instance, menuItem) == 16);

    void FieldTooltipAttribute_ctor(FieldTooltipAttribute_Instance* self, ManagedString* tooltip, const MethodRecord* method);
    void ComponentMenuCommandAttribute_ctor(ComponentMenuCommandAttribute_Instance* self, ManagedString* menuItem, const MethodRecord* method);

    void DefineApplicationAttributeClasses(ManagedImage* image);
}
