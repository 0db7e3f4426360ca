// The start and stop callbacks of the statically linked optional modules, run by engine
// initialisation and clean-up.
#pragma once
#include "Runtime/Foundation/Callbacks/CallbackArray.h"

struct EngineModuleCallbacks
{
    CallbackArray<> moduleStart;     // 0: creates and publishes the module's interface
    CallbackArray<> moduleRegistered; // 1: one do-nothing callback per module; never run
    CallbackArray<> moduleStop;      // 2: withdraws and destroys the interface
    CallbackArray<EngineModuleCallbacks*> setUp; // 3: run once at set-up; nothing registers
    bool isSetUp = false;
};

// Created on first use under the Manager label.
EngineModuleCallbacks& GetEngineModuleCallbacks();

// The build's list of statically linked modules; each registers its callbacks in arrays 0-2.
// Set by the player before the first module callback runs; null means no modules.
typedef void (*RegisterStaticModulesFunction)(EngineModuleCallbacks& callbacks);
void SetRegisterStaticModules(RegisterStaticModulesFunction function);

void RunModuleInitializeCallbacks();
void RunModuleCleanupCallbacks();
