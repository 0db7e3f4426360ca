// VexelEngine.AttributeHelperEngine: the static helper the engine asks about a script class's
// component attributes (looked up by name when the managed domain loads). Each method walks the
// class and its bases below VexelEngine.MonoBehaviour and reads own attributes only.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord AttributeHelperEngine_Class;

    // The static fields: one-element arrays of attribute types, made by the static constructor.
    struct AttributeHelperEngine_Statics
    {
        ManagedArray* _disallowMultipleComponentArray;
        ManagedArray* _executeInEditModeArray;
        ManagedArray* _requireComponentArray;
    };

    void AttributeHelperEngine_cctor(void* receiver, const MethodRecord* method);
    // The class nearest to MonoBehaviour carrying SingleComponentAttribute, or null.
    ManagedObjectHeader* AttributeHelperEngine_GetParentTypeDisallowingMultipleInclusion(void* receiver, ManagedObjectHeader* type, const MethodRecord* method);
    // An array of System.Type: the types every RequiredComponentsAttribute names, or null.
    ManagedArray* AttributeHelperEngine_GetRequiredComponents(void* receiver, ManagedObjectHeader* klass, const MethodRecord* method);
    ManagedBool AttributeHelperEngine_CheckIsEditorScript(void* receiver, ManagedObjectHeader* klass, const MethodRecord* method);
}
