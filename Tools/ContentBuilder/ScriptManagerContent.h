// The scripting part of the player data, kept apart from the scene-building code: the scripting
// headers and the object model's game-object utilities each name a scripting class type.
#pragma once
#include <initializer_list>
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

class GameObject;
class Object;

// A script of the test host's data: the class "PlayerTests.<className>" of "VexelEngine.dll", which
// only the player's test host defines ("CraftPilot" on the craft of the "scripted" data's "level0",
// "Listener" in its "level1", the lifetime scripts of the "lifetime" data), woken in the given script
// execution order. Stored with the global managers' assets and listed in their preload data, which
// the start-up loads after the script manager has opened the assemblies. The script manager's own
// list stays empty: the references a read meets are read in the same pass, so a script listed there
// would be bound before any assembly is open. The caller owns it.
Object* MakeHostScript(const char* className, int executionOrder = 0);
// The same for a script class of any assembly.
Object* MakeScript(const char* namespaze, const char* className, const char* assemblyName, int executionOrder = 0);

// When the object is the script manager: names the assemblies it opens at start-up, the engine's
// "VexelEngine.dll" always and the game's "Assembly-CSharp.dll" with game scripts. False otherwise.
bool FillScriptManager(Object& manager, bool withGameScripts);
// The same with "VexelEngine.dll" and the given script assembly (none for null).
bool FillScriptManagerAssemblies(Object& manager, const char* scriptAssembly);
// The same with "VexelEngine.dll" and the given script assemblies, in this order.
bool FillScriptManagerAssemblies(Object& manager, std::initializer_list<const char*> scriptAssemblies);

// A script component bound to the script, appended to the game object's components; destroying
// the game object destroys it.
Object* AddScriptComponent(GameObject& gameObject, Object& script);
// The instance id of the script a script component refers to; 0 for any other object.
InstanceID GetScriptOfComponent(Object& component);
