// VexelEngine.GameObject: the scene-graph container that scripts create, find, activate, tag and
// message. Nearly every member is an internal call; the script side adds the argument defaults,
// the generic lookups and their casts.
#pragma once
#include <atomic>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/SendMessageOptions.h"
#include "ScriptApi/Objects/Object.h"

namespace VexelEngine
{
    struct Component_Instance;

    struct GameObject_Instance : Object_Instance
    {
    };
    static_assert(sizeof(GameObject_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord GameObject_Class;

    // Internal calls: the contract of the engine's implementations. Type objects are System.Type
    // instances; results that stand for engine objects are the engine's managed wrappers.
    // Writes the component (or null) into the word just before resultSlotEnd and returns it too.
    // With a results list the engine fills it and returns null; without one it returns a new array.

    // Constructors: each creates the native game object for this instance.
    void GameObject_ctor(GameObject_Instance* self, const MethodRecord* method);
    void GameObject_ctor_Name(GameObject_Instance* self, ManagedString* name, const MethodRecord* method);
    // A null array raises NullReferenceException after the game object has been created.
    void GameObject_ctor_NameComponents(GameObject_Instance* self, ManagedString* name, ManagedArray* components, const MethodRecord* method);
    void GameObject_Internal_CreateGameObject(void* receiver, GameObject_Instance* mono, ManagedString* name, const MethodRecord* method);

    Component_Instance* GameObject_AddComponent(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord* method);
    Component_Instance* GameObject_Internal_AddComponentWithType(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord* method);
    // Generic: the added component as T, null when the engine added one of another class.
    ManagedObjectHeader* GameObject_AddComponent_T(GameObject_Instance* self, const MethodRecord* method);

    Component_Instance* GameObject_GetComponent(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    Component_Instance* GameObject_GetComponent_Name(GameObject_Instance* self, ManagedString* type, const MethodRecord* method);
    Component_Instance* GameObject_GetComponentByName(GameObject_Instance* self, ManagedString* type, const MethodRecord* method);
    // Generic fast path: the engine's choice by type is returned without a cast.
    ManagedObjectHeader* GameObject_GetComponent_T(GameObject_Instance* self, const MethodRecord* method);
    Component_Instance* GameObject_GetComponentFastPath(GameObject_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd, const MethodRecord* method);
    Component_Instance* GameObject_GetComponentInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    ManagedObjectHeader* GameObject_GetComponentInChildren_T(GameObject_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* GameObject_GetComponentInChildren_T_Inactive(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    Component_Instance* GameObject_GetComponentInParent(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);

    // Arrays of VexelEngine.Component.
    ManagedArray* GameObject_GetComponents(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInParent(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInternal(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool useSearchTypeAsArrayReturnType, ManagedBool recursive,
                                                   ManagedBool includeInactive, ManagedBool reverse, ManagedObjectHeader* resultList, const MethodRecord* method);
    // Generic arrays of T; the list forms fill the list and return nothing.
    ManagedArray* GameObject_GetComponents_T(GameObject_Instance* self, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInChildren_T(GameObject_Instance* self, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInChildren_T_Inactive(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    void GameObject_GetComponentsInChildren_T_List(GameObject_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method);
    ManagedArray* GameObject_GetComponentsInParent_T(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    void GameObject_GetComponentsInParent_T_List(GameObject_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method);

    Component_Instance* GameObject_get_transform(GameObject_Instance* self, const MethodRecord* method);
    int32_t GameObject_get_layer(GameObject_Instance* self, const MethodRecord* method);
    void GameObject_set_layer(GameObject_Instance* self, int32_t value, const MethodRecord* method);
    void GameObject_SetActive(GameObject_Instance* self, ManagedBool value, const MethodRecord* method);
    ManagedBool GameObject_get_activeSelf(GameObject_Instance* self, const MethodRecord* method);
    ManagedBool GameObject_get_activeInHierarchy(GameObject_Instance* self, const MethodRecord* method);
    ManagedString* GameObject_get_tag(GameObject_Instance* self, const MethodRecord* method);
    void GameObject_set_tag(GameObject_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedBool GameObject_CompareTag(GameObject_Instance* self, ManagedString* tag, const MethodRecord* method);
    GameObject_Instance* GameObject_FindGameObjectWithTag(void* receiver, ManagedString* tag, const MethodRecord* method);
    GameObject_Instance* GameObject_Find(void* receiver, ManagedString* name, const MethodRecord* method);

    void GameObject_SendMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord* method);
    void GameObject_SendMessage_Name(GameObject_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void GameObject_SendMessage_Value(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord* method);
    void GameObject_SendMessage_Options(GameObject_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord* method);
    void GameObject_BroadcastMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options, const MethodRecord* method);
    void GameObject_BroadcastMessage_Name(GameObject_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void GameObject_BroadcastMessage_Value(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, const MethodRecord* method);
    void GameObject_BroadcastMessage_Options(GameObject_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord* method);

    GameObject_Instance* GameObject_get_gameObject(GameObject_Instance* self, const MethodRecord* method);
}
