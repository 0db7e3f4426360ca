// How a class with special animated properties offers its binding: its class initialisation makes
// the binding and registers it with the animation module when that module exists (the modules start
// before the classes initialise); its class clean-up, which runs before the modules stop, frees it.
#pragma once
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"

template<class Binding>
void RegisterClassAnimationBinding(Binding*& binding, int32_t classID, int32_t bindingType)
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || binding != nullptr)
        return;
    binding = VEXEL_NEW(Binding, kMemAnimation);
    animation->RegisterAnimationBinding(classID, bindingType, binding);
}

template<class Binding>
void FreeClassAnimationBinding(Binding*& binding)
{
    VEXEL_DELETE(binding, kMemAnimation);
    binding = nullptr;
}
