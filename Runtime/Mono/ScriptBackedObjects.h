// Script-backed objects: scriptable objects created from scripts (by class name, by type, or by a
// managed constructor), and the search for every live object of a managed type; with the script
// API's bindings of both.
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

// Which objects FindAllObjectsOfType answers.
enum FindObjectsMode
{
    kFindObjectsIncludingAssets = 0, // everything without hide flag 4
    kFindObjectsInScenes = 1,        // moreover not persistent and active in the hierarchy
    kFindObjectsAll = 2
};

// The managed array (of the type) of every live object of the type, in instance-id order; null
// with an error logged for a null type or one that stands for no engine class.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObject systemType, FindObjectsMode mode);

// The managed instance of a new scriptable object of the named script; null with an error logged
// when there is no such script, it is no scriptable object or its class did not compile.
ScriptingObject CreateScriptableObjectByName(const char* className);
// The same from a managed type; defaults, reset and wake-up run only with reset.
ScriptingObject CreateScriptableObjectFromType(ScriptingObject systemType, bool reset);
// Called by the managed constructor: an instance made with `new` gets its native object (with a
// warning); one the engine made already has it and is left alone.
void CreateScriptableObjectForManagedObject(ScriptingObject managed);

// The internal calls behind these (bound in the internal-call list).
namespace ScriptBackedObjectBindings
{
    ManagedArray* FindObjectsOfType(ManagedObjectHeader* type);
    ManagedArray* FindSceneObjectsOfType(ManagedObjectHeader* type);
    ManagedArray* FindObjectsOfTypeIncludingAssets(ManagedObjectHeader* type);
    ManagedArray* FindObjectsOfTypeAll(ManagedObjectHeader* type);
    ManagedObjectHeader* CreateInstance(ManagedString* className);
    ManagedObjectHeader* CreateInstanceFromType(ManagedObjectHeader* type);
    void InternalCreateScriptableObject(ManagedObjectHeader* self);
}
