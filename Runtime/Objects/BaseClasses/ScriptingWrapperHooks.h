// How an object reaches its managed wrapper without knowing the managed runtime: the scripting
// bridge installs these hooks at start-up. Without them a wrapper is stored without a collector handle.
#pragma once
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct ScriptingWrapperHooks
{
    // A strong collector handle that keeps the wrapper alive.
    ScriptingGCHandle (*createStrongHandle)(ScriptingObjectPtr wrapper);
    void (*freeHandle)(ScriptingGCHandle handle);
    // Writes the wrapper's instance-id field.
    void (*setWrapperInstanceID)(ScriptingObjectPtr wrapper, InstanceID id);
    // Clears the wrapper's native-object pointer.
    void (*clearWrapperNativePointer)(ScriptingObjectPtr wrapper);
};

const ScriptingWrapperHooks& GetScriptingWrapperHooks();
void SetScriptingWrapperHooks(const ScriptingWrapperHooks& hooks);
