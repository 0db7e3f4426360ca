// VexelEngine.Component: the base of everything attached to a game object. Members that concern
// the game object read it through get_gameObject and call the same member of VexelEngine.GameObject;
// a component without a game object raises NullReferenceException there.
#pragma once
#include "ScriptApi/GameObjects/GameObject.h"

namespace VexelEngine
{
    struct Component_Instance : Object_Instance
    {
    };
    static_assert(sizeof(Component_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord Component_Class;

    // Writes the component (or null) into the word just before resultSlotEnd and returns it too.

    void Component_ctor(Component_Instance* self, const MethodRecord* method);
    Component_Instance* Component_get_transform(Component_Instance* self, const MethodRecord* method);
    GameObject_Instance* Component_get_gameObject(Component_Instance* self, const MethodRecord* method);

    Component_Instance* Component_GetComponent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    Component_Instance* Component_GetComponent_Name(Component_Instance* self, ManagedString* type, const MethodRecord* method);
    // Generic fast path on the component itself: the engine's choice by type, no cast.
    ManagedObjectHeader* Component_GetComponent_T(Component_Instance* self, const MethodRecord* method);
    Component_Instance* Component_GetComponentFastPath(Component_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd, const MethodRecord* method);
    Component_Instance* Component_GetComponentInChildren(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    Component_Instance* Component_GetComponentInChildren_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    ManagedObjectHeader* Component_GetComponentInChildren_T(Component_Instance* self, const MethodRecord* method);
    ManagedObjectHeader* Component_GetComponentInChildren_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    Component_Instance* Component_GetComponentInParent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedObjectHeader* Component_GetComponentInParent_T(Component_Instance* self, const MethodRecord* method);

    ManagedArray* Component_GetComponents(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    void Component_GetComponents_List(Component_Instance* self, ManagedObjectHeader* type, ManagedObjectHeader* results, const MethodRecord* method);
    void Component_GetComponentsForListInternal(Component_Instance* self, ManagedObjectHeader* searchType, ManagedObjectHeader* resultList, const MethodRecord* method);
    // Forwards to GameObject::GetComponents<T> (generic context entry 1).
    ManagedArray* Component_GetComponents_T(Component_Instance* self, const MethodRecord* method);
    void Component_GetComponents_T_List(Component_Instance* self, ManagedObjectHeader* results, const MethodRecord* method);

    ManagedArray* Component_GetComponentsInChildren(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedArray* Component_GetComponentsInChildren_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    // Generic context entry 1: GameObject::GetComponentsInChildren<T>(bool) for the array forms,
    // GameObject::GetComponentsInChildren<T>(bool, List<T>) for the list forms.
    ManagedArray* Component_GetComponentsInChildren_T(Component_Instance* self, const MethodRecord* method);
    ManagedArray* Component_GetComponentsInChildren_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    void Component_GetComponentsInChildren_T_List(Component_Instance* self, ManagedObjectHeader* results, const MethodRecord* method);
    void Component_GetComponentsInChildren_T_InactiveList(Component_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method);

    ManagedArray* Component_GetComponentsInParent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord* method);
    ManagedArray* Component_GetComponentsInParent_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord* method);
    // Generic context entry 1: GameObject::GetComponentsInParent<T>(bool) for the array forms,
    // GameObject::GetComponentsInParent<T>(bool, List<T>) for the list form.
    ManagedArray* Component_GetComponentsInParent_T(Component_Instance* self, const MethodRecord* method);
    ManagedArray* Component_GetComponentsInParent_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method);
    void Component_GetComponentsInParent_T_InactiveList(Component_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method);

    ManagedString* Component_get_tag(Component_Instance* self, const MethodRecord* method);
    void Component_set_tag(Component_Instance* self, ManagedString* value, const MethodRecord* method);
    ManagedBool Component_CompareTag(Component_Instance* self, ManagedString* tag, const MethodRecord* method);

    void Component_SendMessageUpwards(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord* method);
    void Component_SendMessageUpwards_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void Component_SendMessageUpwards_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord* method);
    void Component_SendMessageUpwards_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord* method);
    void Component_SendMessage(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord* method);
    void Component_SendMessage_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void Component_SendMessage_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord* method);
    void Component_SendMessage_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord* method);
    void Component_BroadcastMessage(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options, const MethodRecord* method);
    void Component_BroadcastMessage_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void Component_BroadcastMessage_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, const MethodRecord* method);
    void Component_BroadcastMessage_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord* method);
}
