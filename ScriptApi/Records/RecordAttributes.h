// Attribute classes scripts put on their classes and fields, looked up by name by the engine:
// VexelEngine.HideInInspector (a field not shown in the inspector), VexelEngine.ImageEffectOpaque (an
// image effect run after the opaque objects), VexelEngine.ImageEffectTransformsToLDR (an image
// effect that maps HDR to LDR) and VexelEngine.SharedBetweenAnimatorsAttribute (a state-machine
// behaviour shared by every animator). Their constructors only run the attribute base's. And the
// two that mark the script API for its documentation: VexelEngine.ParameterDefaultAttribute (a
// parameter's default, kept as an object) and VexelEngine.DocumentationExcludedAttribute.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord HideInInspector_Class;
    extern ManagedClassRecord ImageEffectOpaque_Class;
    extern ManagedClassRecord ImageEffectTransformsToLDR_Class;
    extern ManagedClassRecord SharedBetweenAnimatorsAttribute_Class;
    extern ManagedClassRecord ParameterDefaultAttribute_Class;
    extern ManagedClassRecord DocumentationExcludedAttribute_Class;

    struct ParameterDefaultAttribute_Instance : ManagedObjectHeader
    {
        ManagedObjectHeader* value;
    };

    void ParameterDefaultAttribute_ctor(ParameterDefaultAttribute_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedObjectHeader* ParameterDefaultAttribute_get_value(ParameterDefaultAttribute_Instance* self, const MethodRecord* method);
    // False unless other is one (or derives from it); a null value equals only a null value, any
    // other compares by the value's own Equals.
    ManagedBool ParameterDefaultAttribute_Equals(ParameterDefaultAttribute_Instance* self, ManagedObjectHeader* other, const MethodRecord* method);
    // The attribute base's hash for a null value, else the value's.
    int32_t ParameterDefaultAttribute_GetHashCode(ParameterDefaultAttribute_Instance* self, const MethodRecord* method);

    void DefineRecordAttributeClasses(ManagedImage* image);
}
