// The engine wrapper classes of a test "VexelEngine.dll": the few that the scripting bridge and the
// script components need (objects, components, transforms, game objects, text assets and the
// script component base). Shared by the scripting tests' image and the player host's image.
#pragma once
#include "Platform/ManagedRuntime/CompiledCode.h"

struct ManagedImage;

extern ManagedClassRecord EngineObject_Class;
extern ManagedClassRecord EngineComponent_Class;
extern ManagedClassRecord EngineTransform_Class;
extern ManagedClassRecord EngineGameObject_Class;
extern ManagedClassRecord EngineTextAsset_Class;
extern ManagedClassRecord EngineMonoBehaviour_Class;

// Defines the classes above in the image, in this order; called first by the image's define
// function, before the classes that derive from them.
void DefineTestEngineClasses(ManagedImage* image);
