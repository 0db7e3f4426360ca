// Script components as the object model adds and finds them: the provider of the game-object
// utilities' script hooks (a script's status and single-instance checks, its required types, the
// lookup of a script class by name, binding a new script component to its script) and adding a
// component from a managed type.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class GameObject;

// Installs the hooks; InstallMonoBehaviourHooks does so with the other script hooks.
void InstallScriptComponentHooks();

// AddComponent with a managed type: a class deriving from MonoBehaviour becomes a script component
// (its script is made when it has none), another class is added by the class id of its name. The
// new component's wrapper; null with the reason logged (a warning for a missing or non-engine type,
// a plain message with the game object's instance id for a refused add).
ScriptingObject AddComponentForScript(GameObject& gameObject, ScriptingObject type);
