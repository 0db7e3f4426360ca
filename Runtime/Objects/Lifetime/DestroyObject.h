// Destroying objects: the one entry point for game objects, components and assets, with the rules
// that refuse a destruction, and the delayed form that scripts use.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/Object.h"

class Component;
class GameObject;

enum { kDestroyForceRemoval = 1 };

// Null does nothing. Bit 0 of force skips the component-dependency check.
void DestroyObjectHighLevel(Object* object, int force = 0);
// error (optional) receives the refusal text.
bool CanRemoveComponent(Component& component, EngineString* error);
void DestroyGameObjectHierarchy(GameObject& gameObject);
// Queues the high-level destruction of the object's id (0 for null) on the delayed call manager.
void DestroyObjectDelayed(Object* object, float delay);

// What destruction needs of script behaviours; installed by the scripting bridge. Without it no
// behaviour counts as being destroyed and behaviours are told apart by class only.
struct ScriptLifetimeHooks
{
    // OnDisable or OnDestroy of the behaviour is running.
    bool (*isDestructionUnderWay)(Object& behaviour);
    const char* (*getScriptClassName)(Object& behaviour);
    bool (*haveSameScript)(Object& a, Object& b);
};
void SetScriptLifetimeHooks(const ScriptLifetimeHooks& hooks);
const ScriptLifetimeHooks& GetScriptLifetimeHooks();
