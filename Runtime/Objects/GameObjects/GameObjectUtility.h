// Adding components under the requirement, conflict and multiplicity rules, and creating game
// objects with a list of components. Refusals are returned as text; nothing is changed by one.
#pragma once
#include <string>
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/Object.h"

class GameObject;
class Component;
// A managed class (scripts); null for engine classes. Opaque here: the same type the scripting
// bridge names.
struct ManagedClassRecord;
typedef ManagedClassRecord* ScriptingClassPtr;

// One component to add: its class id, and its script class for script components (else null).
struct ComponentEntry
{
    int classID;
    ScriptingClassPtr scriptClass;
};

// What adding and finding script components needs of the scripting bridge, which installs it at
// start-up. Without it no script class is known here: script components are added unchecked and
// without script, and none is found by class name.
struct ScriptComponentHooks
{
    // False, with the refusal appended to error, when the class's script has a failing status or
    // the game object already holds a behaviour of the class's single-instance ancestor.
    bool (*checkScriptClass)(GameObject& gameObject, ScriptingClassPtr scriptClass, EngineString* error);
    // The managed types the class requires, in order.
    void (*getRequiredTypes)(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& out);
    // The type is met by an accepted entry or a component of the game object already.
    bool (*requiredTypeIsMet)(GameObject& gameObject, ScriptingClassPtr type, const std::vector<ComponentEntry>& accepted);
    // What to add for a required type; false when it names nothing that can be added.
    bool (*resolveRequiredType)(ScriptingClassPtr type, ComponentEntry& out);
    // The class of the loaded script of that class name, or null.
    ScriptingClassPtr (*findScriptClassByName)(const char* className);
    // Gives a new script component the script of its class (made when there is none).
    void (*bindScript)(Component& component, ScriptingClassPtr scriptClass);
    // The component is a script component with a managed instance of the class or a class derived from it.
    bool (*hasScriptClass)(Component& component, ScriptingClassPtr scriptClass);
    // The full class name of a script component's script ("Namespace.Class"); empty when unknown.
    std::string (*scriptFullClassName)(Object& behaviour);
};
void SetScriptComponentHooks(const ScriptComponentHooks& hooks);
const ScriptComponentHooks& GetScriptComponentHooks();

const std::vector<int>& GetRequiredComponentClasses(int classID);
const std::vector<int>& GetConflictingComponentClasses(int classID);
bool CanAddComponentMultipleTimes(int classID);
// Frees the tables; the next query builds them again (after classes were registered anew).
void CleanupComponentRequirementTables();

// The new component (of classID; its requirements are added first), or null with the reason
// appended to error when given.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClassPtr scriptClass, EngineString* error);
// A leading "VexelEngine." is ignored.
Component* AddComponentByName(GameObject& gameObject, const char* name, EngineString* error);
// Null-terminated list of names; failures are logged and the rest still added.
void AddComponentsByName(GameObject& gameObject, const char* const* names);

GameObject& CreateGameObject(const char* name, const char* const* componentNames);
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* const* componentNames);
GameObject& CreateGameObjectForScript(const char* name);
