// Game objects for the scripting tests, made apart from the scripting headers (the object layer's
// component utilities name script classes with their own opaque type).
#pragma once

class GameObject;

// An active game object with a transform.
GameObject& CreateTestGameObject(const char* name);
