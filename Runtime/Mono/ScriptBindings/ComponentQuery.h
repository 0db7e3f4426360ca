// Component searches by managed type for the script API: the type is classified once (an engine
// class with its own class id, a pseudo class that matches nothing, a script class, an interface),
// then the start game object, its descendants or its ancestors are looked at in component order.
#pragma once
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

class Component;
class GameObject;

struct ComponentQuery
{
    GameObject* gameObject = nullptr;
    ScriptingObject type = nullptr;      // System.Type; null raises ArgumentException
    ScriptingObject resultList = nullptr;  // a List<T> to fill, or null for a new array
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    bool searchParents = false;          // upward instead of downward
    bool useSearchTypeAsArrayType = false;
};

// Whether the component matches the managed class (the classification above).
bool ComponentMatchesScriptingClass(Component& component, ScriptingClassPtr klass);

// The matching components in search order (first only: at most one).
void CollectComponents(const ComponentQuery& query, ScriptingClassPtr klass, dynamic_array<Component*>& out);

// The query's result for scripts: the first match's wrapper (first only), a new array of the
// matches' wrappers, or null after filling the list.
ScriptingObject RunComponentQuery(const ComponentQuery& query);

// The game object's component of the named engine class, or its script component of the named
// script class (by loaded script, else by the script class of one of its behaviours); null when none.
Component* GetComponentByName(GameObject& gameObject, const char* name);
