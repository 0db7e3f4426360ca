// The attribute classes that the engine's component rules read through AttributeHelperEngine:
// SingleComponentAttribute (at most one such component per game object), RequiredComponentsAttribute
// (up to three component types that must be present) and EditModeExecutionAttribute (the script
// also runs in edit mode).
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

class ManagedClassBuilder;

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

    // The runtime's class records carry attribute classes only. The data of a required-components
    // attribute on a script class is declared with it: one static record per attribute, in the
    // order the attributes are written on the class; null entries stand for an absent type.
    struct RequiredComponentsDeclaration
    {
        ManagedClassRecord* types[3];
        ManagedClassRecord* owner;
        RequiredComponentsDeclaration* next;
    };

    // Puts the attribute on the class being built and records its data. Called from an image's
    // define function (start-up, one thread); the declaration must outlive the runtime.
    void DeclareRequiredComponents(ManagedClassBuilder& builder, ManagedClassRecord& owner, RequiredComponentsDeclaration& declaration);

    // The class's own required-components attributes (inherited ones not included), as new
    // attribute instances in declaration order. The array's class is an array of the attribute
    // class, as the runtime's attribute queries give it; empty when the class has none.
    ManagedArray* GetOwnRequiredComponentsAttributes(ManagedClassRecord* klass);

    void RequiredComponentsAttribute_ctor(RequiredComponentsAttribute_Instance* self, ManagedObjectHeader* type0, ManagedObjectHeader* type1,
                                          ManagedObjectHeader* type2, const MethodRecord* method);
}
