// Attribute classes scripts put on their classes and fields, looked up by name by the engine:
// VexelEngine.HideInInspector (a field not shown in the inspector), VexelEngine.ImageEffectOpaque (an
// image effect run after the opaque objects), VexelEngine.ImageEffectTransformsToLDR (an image
// effect that maps HDR to LDR) and VexelEngine.SharedBetweenAnimatorsAttribute (a state-machine
// behaviour shared by every animator). Their constructors only run the attribute base's.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine
{
    extern ManagedClassRecord HideInInspector_Class;
    extern ManagedClassRecord ImageEffectOpaque_Class;
    extern ManagedClassRecord ImageEffectTransformsToLDR_Class;
    extern ManagedClassRecord SharedBetweenAnimatorsAttribute_Class;

    void DefineRecordAttributeClasses(ManagedImage* image);
}
