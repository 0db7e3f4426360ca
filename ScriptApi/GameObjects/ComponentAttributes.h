// The attribute classes that the engine's component rules read through AttributeHelperEngine:
// SingleComponentAttribute (at most one such component per game object), RequiredComponentsAttribute
// (up to three component types that must be present) and EditModeExecutionAttribute (the script
// also runs in edit mode).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    struct RequiredComponentsAttribute_Instance : ManagedObjectHeader
    {
        ManagedObjectHeader* m_Type0; // System.Type, or null
        ManagedObjectHeader* m_Type1;
        ManagedObjectHeader* m_Type2;
    };
    static_assert(offsetof(RequiredComponentsAttribute_Instance, m_Type0) == 16);

    extern ManagedClassRecord SingleComponentAttribute_Class;
    extern ManagedClassRecord RequiredComponentsAttribute_Class;
    extern ManagedClassRecord EditModeExecutionAttribute_Class;

    // The class's own required-components attributes (inherited ones not included), as new
    // attribute instances in declaration order, made from the class's attribute data. The array's
    // class is an array of the attribute class; empty when the class has none.
    ManagedArray* GetOwnRequiredComponentsAttributes(ManagedClassRecord* klass);

    // RequiredComponentsAttribute(Type): the first type field; (Type, Type): the first and second.
    void RequiredComponentsAttribute_ctor(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0, const MethodRecord* method);
    void RequiredComponentsAttribute_ctor_TwoTypes(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0,
                                                   ManagedObjectHeader* type1, const MethodRecord* method);
}
