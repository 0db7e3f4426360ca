// What every class file of the kit shares: the message names it sends, liveness and component
// lookups on the engine's script API, and the managed lists its callback lists and registries use.
#pragma once
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ClassLibrary/StringMethods.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Transforms/Transform.h"

namespace WidgetKit
{
    // The messages the kit sends to the objects it works on, and which the game's own
    // components answer too: one click message (no argument), press (bool), drag (Vector2: how far
    // the pressing finger moved, in pixels), hover (bool) and select (bool).
    constexpr const char* kClickMessage = "OnClick";
    constexpr const char* kPressMessage = "OnPress";
    constexpr const char* kDragMessage = "OnDrag";
    constexpr const char* kHoverMessage = "OnHover";
    constexpr const char* kSelectMessage = "OnSelect";

    // Alive: not null and its engine object still there.
    inline bool Alive(VexelEngine::Object_Instance* object)
    {
        return object != nullptr && VexelEngine::Object_op_Implicit(nullptr, object, nullptr) != 0;
    }

    inline VexelEngine::GameObject_Instance* GameObjectOf(VexelEngine::Component_Instance* component)
    {
        NullCheck(component);
        return VexelEngine::Component_get_gameObject(component, nullptr);
    }

    inline VexelEngine::Transform_Instance* TransformOf(VexelEngine::GameObject_Instance* gameObject)
    {
        NullCheck(gameObject);
        return static_cast<VexelEngine::Transform_Instance*>(VexelEngine::GameObject_get_transform(gameObject, nullptr));
    }

    inline VexelEngine::Transform_Instance* TransformOf(VexelEngine::Component_Instance* component)
    {
        NullCheck(component);
        return static_cast<VexelEngine::Transform_Instance*>(VexelEngine::Component_get_transform(component, nullptr));
    }

    // The object's component of the kit class (or a class derived from it), or null.
    template<class T>
    T* FindComponent(VexelEngine::GameObject_Instance* gameObject, ManagedClassRecord* klass)
    {
        if (!Alive(gameObject))
            return nullptr;
        return static_cast<T*>(IsInst(VexelEngine::GameObject_GetComponent(gameObject, TypeFromHandle(klass), nullptr), klass));
    }

    // The nearest component of the class on the object or one of its ancestors.
    template<class T>
    T* FindComponentInParents(VexelEngine::GameObject_Instance* gameObject, ManagedClassRecord* klass)
    {
        if (!Alive(gameObject))
            return nullptr;
        return static_cast<T*>(IsInst(VexelEngine::GameObject_GetComponentInParent(gameObject, TypeFromHandle(klass), nullptr), klass));
    }

    // Enabled and its object active in the hierarchy.
    inline bool ActiveAndEnabled(VexelEngine::Behaviour_Instance* behaviour)
    {
        return Alive(behaviour) && VexelEngine::Behaviour_get_enabled(behaviour, nullptr) != 0 &&
               VexelEngine::GameObject_get_activeInHierarchy(GameObjectOf(behaviour), nullptr) != 0;
    }

    // A new List<T> of the element class.
    ManagedList* NewList(ManagedClassRecord* elementClass);
    // The list class of the element class (List<T>), for field records.
    ManagedClassRecord* ListClassOf(ManagedClassRecord* elementClass);

    // Adds the object to a registry list once (a kit class's static list of its live instances).
    void RegistryAdd(ManagedList*& registry, ManagedObjectHeader* object);
    // Drops the registry's entries whose engine object is gone.
    void RegistryPrune(ManagedList* registry);

    // The class's static-field block, laid out on first use.
    template<class Statics>
    Statics* StaticsOf(ManagedClassRecord& klass)
    {
        if (MANAGED_UNLIKELY(klass.staticFields == nullptr))
            EnsureClassLayout(&klass);
        return static_cast<Statics*>(klass.staticFields);
    }

    // Scaled and real time of the frame, as the kit's clock gives them (UITools).
    float ScaledDeltaTime();
    float RealDeltaTime();
}
