// Messages to scripts by method name: a game object's script components receive the call (with
// one argument adapted to the method's parameter), its ancestors or its descendants too.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class GameObject;

// Whether any script component had a method of that name. An inactive game object, or one without
// components, receives nothing. The send ends when a receiver destroys the game object.
bool SendMessageToGameObject(GameObject& gameObject, const char* methodName, ScriptingObject value);
// The game object, then the game object of each ancestor transform up to the root.
bool SendMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObject value);
// The game object, then its children's hierarchies (children collected before any call runs).
bool BroadcastMessageFromGameObject(GameObject& gameObject, const char* methodName, ScriptingObject value);
