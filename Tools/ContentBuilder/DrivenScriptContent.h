// The "driven" player data: the cube data whose script manager also opens "DrivenScripts.dll", the
// script assembly vexel-player links (Tools/VexelPlayer/DrivenScriptImage.h), and whose level0
// holds a root game object "Driven" at (0, 1, 5) with the script "Driven.Spinner". The script asset
// sits at path id 2 of the global managers' assets and is listed in their preload data.
#pragma once

class GameObject;
class Object;

extern const char* const kDrivenScriptAssembly;
extern const char* const kDrivenGameObjectName;

// The script asset of "Driven.Spinner"; the caller owns it.
Object* MakeDrivenScript();
// Adds the script component to the game object; false when it cannot be made.
bool AddDrivenScript(GameObject& gameObject, Object& script);
