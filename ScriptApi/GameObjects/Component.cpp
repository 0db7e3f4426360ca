#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentLookup.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord Component_Class;

    namespace
    {

        // The game object a forwarding member works on; a component without one raises here.
        GameObject_Instance* OwnGameObject(Component_Instance* self)
        {
            GameObject_Instance* gameObject = Component_get_gameObject(self, nullptr);
            NullCheck(gameObject);
            return gameObject;
        }
    }

    void Component_ctor(Component_Instance* self, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
    }

    Component_Instance* Component_get_transform(Component_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Component_get_transform)(self);
    }

    GameObject_Instance* Component_get_gameObject(Component_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(Component_get_gameObject)(self);
    }

    Component_Instance* Component_GetComponent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return GameObject_GetComponent(OwnGameObject(self), type, nullptr);
    }

    Component_Instance* Component_GetComponent_Name(Component_Instance* self, ManagedString* type, const MethodRecord*)
    {
        return VEXEL_ICALL(Component_GetComponent)(self, type);
    }

    ManagedObjectHeader* Component_GetComponent_T(Component_Instance* self, const MethodRecord* method)
    {
        FastPathResult<ManagedObjectHeader> result{};
        ManagedObjectHeader* type = GenericTypeObject(method);
        void* resultSlotEnd = &result.afterSlot;
        NullCheck(self);
        Component_GetComponentFastPath(self, type, resultSlotEnd, nullptr);
        return result.slot;
    }

    Component_Instance* Component_GetComponentFastPath(Component_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd, const MethodRecord*)
    {
        return VEXEL_ICALL(Component_GetComponentFastPath)(self, type, resultSlotEnd);
    }

    Component_Instance* Component_GetComponentInChildren(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return Component_GetComponentInChildren_Inactive(self, type, 0, nullptr);
    }

    Component_Instance* Component_GetComponentInChildren_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return GameObject_GetComponentInChildren(OwnGameObject(self), type, includeInactive, nullptr);
    }

    ManagedObjectHeader* Component_GetComponentInChildren_T(Component_Instance* self, const MethodRecord* method)
    {
        return Component_GetComponentInChildren_T_Inactive(self, 0, method);
    }

    ManagedObjectHeader* Component_GetComponentInChildren_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        return CastClass(Component_GetComponentInChildren_Inactive(self, type, includeInactive, nullptr), GenericTypeArgument(method));
    }

    Component_Instance* Component_GetComponentInParent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return GameObject_GetComponentInParent(OwnGameObject(self), type, nullptr);
    }

    ManagedObjectHeader* Component_GetComponentInParent_T(Component_Instance* self, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        return CastClass(Component_GetComponentInParent(self, type, nullptr), GenericTypeArgument(method));
    }

    ManagedArray* Component_GetComponents(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return GameObject_GetComponents(OwnGameObject(self), type, nullptr);
    }

    void Component_GetComponents_List(Component_Instance* self, ManagedObjectHeader* type, ManagedObjectHeader* results, const MethodRecord*)
    {
        Component_GetComponentsForListInternal(self, type, results, nullptr);
    }

    void Component_GetComponentsForListInternal(Component_Instance* self, ManagedObjectHeader* searchType, ManagedObjectHeader* resultList, const MethodRecord*)
    {
        VEXEL_ICALL(Component_GetComponentsForListInternal)(self, searchType, resultList);
    }

    ManagedArray* Component_GetComponents_T(Component_Instance* self, const MethodRecord* method)
    {
        return CallGenericForward<ManagedArray*, GameObject_Instance*>(method, OwnGameObject(self));
    }

    void Component_GetComponents_T_List(Component_Instance* self, ManagedObjectHeader* results, const MethodRecord* method)
    {
        Component_GetComponentsForListInternal(self, GenericTypeObject(method), results, nullptr);
    }

    ManagedArray* Component_GetComponentsInChildren(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return Component_GetComponentsInChildren_Inactive(self, type, 0, nullptr);
    }

    ManagedArray* Component_GetComponentsInChildren_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return GameObject_GetComponentsInChildren(OwnGameObject(self), type, includeInactive, nullptr);
    }

    ManagedArray* Component_GetComponentsInChildren_T(Component_Instance* self, const MethodRecord* method)
    {
        return Component_GetComponentsInChildren_T_Inactive(self, 0, method);
    }

    ManagedArray* Component_GetComponentsInChildren_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        return CallGenericForward<ManagedArray*, GameObject_Instance*, ManagedBool>(method, OwnGameObject(self), includeInactive);
    }

    void Component_GetComponentsInChildren_T_List(Component_Instance* self, ManagedObjectHeader* results, const MethodRecord* method)
    {
        Component_GetComponentsInChildren_T_InactiveList(self, 0, results, method);
    }

    void Component_GetComponentsInChildren_T_InactiveList(Component_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method)
    {
        CallGenericForward<void, GameObject_Instance*, ManagedBool, ManagedObjectHeader*>(method, OwnGameObject(self), includeInactive, results);
    }

    ManagedArray* Component_GetComponentsInParent(Component_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return Component_GetComponentsInParent_Inactive(self, type, 0, nullptr);
    }

    ManagedArray* Component_GetComponentsInParent_Inactive(Component_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return GameObject_GetComponentsInParent(OwnGameObject(self), type, includeInactive, nullptr);
    }

    ManagedArray* Component_GetComponentsInParent_T(Component_Instance* self, const MethodRecord* method)
    {
        return Component_GetComponentsInParent_T_Inactive(self, 0, method);
    }

    ManagedArray* Component_GetComponentsInParent_T_Inactive(Component_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        return CallGenericForward<ManagedArray*, GameObject_Instance*, ManagedBool>(method, OwnGameObject(self), includeInactive);
    }

    void Component_GetComponentsInParent_T_InactiveList(Component_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method)
    {
        CallGenericForward<void, GameObject_Instance*, ManagedBool, ManagedObjectHeader*>(method, OwnGameObject(self), includeInactive, results);
    }

    ManagedString* Component_get_tag(Component_Instance* self, const MethodRecord*)
    {
        return GameObject_get_tag(OwnGameObject(self), nullptr);
    }

    void Component_set_tag(Component_Instance* self, ManagedString* value, const MethodRecord*)
    {
        GameObject_set_tag(OwnGameObject(self), value, nullptr);
    }

    ManagedBool Component_CompareTag(Component_Instance* self, ManagedString* tag, const MethodRecord*)
    {
        return VEXEL_ICALL(Component_CompareTag)(self, tag);
    }

    void Component_SendMessageUpwards(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord*)
    {
        VEXEL_ICALL(Component_SendMessageUpwards)(self, methodName,
                                                                                                                                                         value, options);
    }

    void Component_SendMessageUpwards_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        Component_SendMessageUpwards(self, methodName, nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_SendMessageUpwards_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord*)
    {
        Component_SendMessageUpwards(self, methodName, value, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_SendMessageUpwards_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord*)
    {
        Component_SendMessageUpwards(self, methodName, nullptr, options, nullptr);
    }

    void Component_SendMessage(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord*)
    {
        VEXEL_ICALL(Component_SendMessage)(self, methodName, value, options);
    }

    void Component_SendMessage_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        Component_SendMessage(self, methodName, nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_SendMessage_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord*)
    {
        Component_SendMessage(self, methodName, value, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_SendMessage_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord*)
    {
        Component_SendMessage(self, methodName, nullptr, options, nullptr);
    }

    void Component_BroadcastMessage(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options, const MethodRecord*)
    {
        VEXEL_ICALL(Component_BroadcastMessage)(self, methodName,
                                                                                                                                                     parameter, options);
    }

    void Component_BroadcastMessage_Name(Component_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        Component_BroadcastMessage(self, methodName, nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_BroadcastMessage_Value(Component_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, const MethodRecord*)
    {
        Component_BroadcastMessage(self, methodName, parameter, SendMessageOptions_RequireReceiver, nullptr);
    }

    void Component_BroadcastMessage_Options(Component_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord*)
    {
        Component_BroadcastMessage(self, methodName, nullptr, options, nullptr);
    }

    namespace
    {
        MethodRecord s_Component_ctor = MakeMethod<&Component_ctor>(".ctor", 0, nullptr);
        MethodRecord s_Component_get_transform = MakeMethod<&Component_get_transform>("get_transform", 0, nullptr);
        MethodRecord s_Component_get_gameObject = MakeMethod<&Component_get_gameObject>("get_gameObject", 0, nullptr);
        MethodRecord s_Component_GetComponent = MakeMethod<&Component_GetComponent>("GetComponent", 0, nullptr);
        MethodRecord s_Component_GetComponent_Name = MakeMethod<&Component_GetComponent_Name>("GetComponent", 0, nullptr);
        MethodRecord s_Component_GetComponent_T = MakeMethod<&Component_GetComponent_T>("GetComponent", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentFastPath = MakeMethod<&Component_GetComponentFastPath>("GetComponentFastPath", 0, nullptr);
        MethodRecord s_Component_GetComponentInChildren = MakeMethod<&Component_GetComponentInChildren>("GetComponentInChildren", 0, nullptr);
        MethodRecord s_Component_GetComponentInChildren_Inactive = MakeMethod<&Component_GetComponentInChildren_Inactive>("GetComponentInChildren", 0, nullptr);
        MethodRecord s_Component_GetComponentInChildren_T = MakeMethod<&Component_GetComponentInChildren_T>("GetComponentInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentInChildren_T_Inactive = MakeMethod<&Component_GetComponentInChildren_T_Inactive>("GetComponentInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentInParent = MakeMethod<&Component_GetComponentInParent>("GetComponentInParent", 0, nullptr);
        MethodRecord s_Component_GetComponentInParent_T = MakeMethod<&Component_GetComponentInParent_T>("GetComponentInParent", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponents = MakeMethod<&Component_GetComponents>("GetComponents", 0, nullptr);
        MethodRecord s_Component_GetComponents_List = MakeMethod<&Component_GetComponents_List>("GetComponents", 0, nullptr);
        MethodRecord s_Component_GetComponentsForListInternal = MakeMethod<&Component_GetComponentsForListInternal>("GetComponentsForListInternal", 0, nullptr);
        MethodRecord s_Component_GetComponents_T = MakeMethod<&Component_GetComponents_T>("GetComponents", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponents_T_List = MakeMethod<&Component_GetComponents_T_List>("GetComponents", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInChildren = MakeMethod<&Component_GetComponentsInChildren>("GetComponentsInChildren", 0, nullptr);
        MethodRecord s_Component_GetComponentsInChildren_Inactive = MakeMethod<&Component_GetComponentsInChildren_Inactive>("GetComponentsInChildren", 0, nullptr);
        MethodRecord s_Component_GetComponentsInChildren_T = MakeMethod<&Component_GetComponentsInChildren_T>("GetComponentsInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInChildren_T_Inactive = MakeMethod<&Component_GetComponentsInChildren_T_Inactive>("GetComponentsInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInChildren_T_List = MakeMethod<&Component_GetComponentsInChildren_T_List>("GetComponentsInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInChildren_T_InactiveList = MakeMethod<&Component_GetComponentsInChildren_T_InactiveList>("GetComponentsInChildren", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInParent = MakeMethod<&Component_GetComponentsInParent>("GetComponentsInParent", 0, nullptr);
        MethodRecord s_Component_GetComponentsInParent_Inactive = MakeMethod<&Component_GetComponentsInParent_Inactive>("GetComponentsInParent", 0, nullptr);
        MethodRecord s_Component_GetComponentsInParent_T = MakeMethod<&Component_GetComponentsInParent_T>("GetComponentsInParent", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInParent_T_Inactive = MakeMethod<&Component_GetComponentsInParent_T_Inactive>("GetComponentsInParent", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_GetComponentsInParent_T_InactiveList = MakeMethod<&Component_GetComponentsInParent_T_InactiveList>("GetComponentsInParent", kMethodGenericDefinition, nullptr);
        MethodRecord s_Component_get_tag = MakeMethod<&Component_get_tag>("get_tag", 0, nullptr);
        MethodRecord s_Component_set_tag = MakeMethod<&Component_set_tag>("set_tag", 0, nullptr);
        MethodRecord s_Component_CompareTag = MakeMethod<&Component_CompareTag>("CompareTag", 0, &Boolean_Class);
        MethodRecord s_Component_SendMessageUpwards = MakeMethod<&Component_SendMessageUpwards>("SendMessageUpwards", 0, nullptr);
        MethodRecord s_Component_SendMessageUpwards_Name = MakeMethod<&Component_SendMessageUpwards_Name>("SendMessageUpwards", 0, nullptr);
        MethodRecord s_Component_SendMessageUpwards_Value = MakeMethod<&Component_SendMessageUpwards_Value>("SendMessageUpwards", 0, nullptr);
        MethodRecord s_Component_SendMessageUpwards_Options = MakeMethod<&Component_SendMessageUpwards_Options>("SendMessageUpwards", 0, nullptr);
        MethodRecord s_Component_SendMessage = MakeMethod<&Component_SendMessage>("SendMessage", 0, nullptr);
        MethodRecord s_Component_SendMessage_Name = MakeMethod<&Component_SendMessage_Name>("SendMessage", 0, nullptr);
        MethodRecord s_Component_SendMessage_Value = MakeMethod<&Component_SendMessage_Value>("SendMessage", 0, nullptr);
        MethodRecord s_Component_SendMessage_Options = MakeMethod<&Component_SendMessage_Options>("SendMessage", 0, nullptr);
        MethodRecord s_Component_BroadcastMessage = MakeMethod<&Component_BroadcastMessage>("BroadcastMessage", 0, nullptr);
        MethodRecord s_Component_BroadcastMessage_Name = MakeMethod<&Component_BroadcastMessage_Name>("BroadcastMessage", 0, nullptr);
        MethodRecord s_Component_BroadcastMessage_Value = MakeMethod<&Component_BroadcastMessage_Value>("BroadcastMessage", 0, nullptr);
        MethodRecord s_Component_BroadcastMessage_Options = MakeMethod<&Component_BroadcastMessage_Options>("BroadcastMessage", 0, nullptr);
    }

    void DefineComponentClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, Component_Class, "VexelEngine", "Component", &VexelEngine::Object_Class, sizeof(Component_Instance))
            .Method(s_Component_ctor)
            .Method(s_Component_get_transform)
            .Method(s_Component_get_gameObject)
            .Method(s_Component_GetComponent)
            .Method(s_Component_GetComponent_Name)
            .Method(s_Component_GetComponent_T)
            .Method(s_Component_GetComponentFastPath)
            .Method(s_Component_GetComponentInChildren)
            .Method(s_Component_GetComponentInChildren_Inactive)
            .Method(s_Component_GetComponentInChildren_T)
            .Method(s_Component_GetComponentInChildren_T_Inactive)
            .Method(s_Component_GetComponentInParent)
            .Method(s_Component_GetComponentInParent_T)
            .Method(s_Component_GetComponents)
            .Method(s_Component_GetComponents_List)
            .Method(s_Component_GetComponentsForListInternal)
            .Method(s_Component_GetComponents_T)
            .Method(s_Component_GetComponents_T_List)
            .Method(s_Component_GetComponentsInChildren)
            .Method(s_Component_GetComponentsInChildren_Inactive)
            .Method(s_Component_GetComponentsInChildren_T)
            .Method(s_Component_GetComponentsInChildren_T_Inactive)
            .Method(s_Component_GetComponentsInChildren_T_List)
            .Method(s_Component_GetComponentsInChildren_T_InactiveList)
            .Method(s_Component_GetComponentsInParent)
            .Method(s_Component_GetComponentsInParent_Inactive)
            .Method(s_Component_GetComponentsInParent_T)
            .Method(s_Component_GetComponentsInParent_T_Inactive)
            .Method(s_Component_GetComponentsInParent_T_InactiveList)
            .Method(s_Component_get_tag)
            .Method(s_Component_set_tag)
            .Method(s_Component_CompareTag)
            .Method(s_Component_SendMessageUpwards)
            .Method(s_Component_SendMessageUpwards_Name)
            .Method(s_Component_SendMessageUpwards_Value)
            .Method(s_Component_SendMessageUpwards_Options)
            .Method(s_Component_SendMessage)
            .Method(s_Component_SendMessage_Name)
            .Method(s_Component_SendMessage_Value)
            .Method(s_Component_SendMessage_Options)
            .Method(s_Component_BroadcastMessage)
            .Method(s_Component_BroadcastMessage_Name)
            .Method(s_Component_BroadcastMessage_Value)
            .Method(s_Component_BroadcastMessage_Options);
    }
}
