// Game objects for the engine-wrapper tests, made apart from the scripting headers (the object
// layer's component utilities name script classes with their own opaque type).
#pragma once

class GameObject;

// An active game object whose one component is the named transform class.
GameObject& CreateGameObjectWithTransformClass(const char* name, const char* transformClass);
