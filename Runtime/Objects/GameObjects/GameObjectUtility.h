// Adding components under the requirement, conflict and multiplicity rules, and creating game
// objects with a list of components. Refusals are returned as text; nothing is changed by one.
#pragma once
#include <vector>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/Object.h"

class GameObject;
class Component;
// A managed class (scripts); null for engine classes.
typedef void* ScriptingClassPtr;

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
