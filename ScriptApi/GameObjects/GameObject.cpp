#include "ScriptApi/GameObjects/GameObject.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentLookup.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    namespace
    {

        ManagedArray* ComponentArray(ManagedArray* components)
        {
            return CastClass<ManagedArray>(components, ArrayClassOf(&Component_Class));
        }

        ManagedArray* ArrayOfTypeArgument(ManagedArray* components, const MethodRecord* method)
        {
            return CastClass<ManagedArray>(components, ArrayClassOf(GenericTypeArgument(method)));
        }
    }

    void GameObject_ctor(GameObject_Instance* self, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        GameObject_Internal_CreateGameObject(nullptr, self, nullptr, nullptr);
    }

    void GameObject_ctor_Name(GameObject_Instance* self, ManagedString* name, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        GameObject_Internal_CreateGameObject(nullptr, self, name, nullptr);
    }

    void GameObject_ctor_NameComponents(GameObject_Instance* self, ManagedString* name, ManagedArray* components, const MethodRecord*)
    {
        Object_ctor(self, nullptr);
        GameObject_Internal_CreateGameObject(nullptr, self, name, nullptr);
        NullCheck(components);
        for (int32_t i = 0; i < components->GetLength(); ++i)
            GameObject_Internal_AddComponentWithType(self, ArrayElement<ManagedObjectHeader*>(components, i), nullptr);
    }

    void GameObject_Internal_CreateGameObject(void*, GameObject_Instance* mono, ManagedString* name, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_Internal_CreateGameObject)(mono, name);
    }

    Component_Instance* GameObject_AddComponent(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord*)
    {
        return GameObject_Internal_AddComponentWithType(self, componentType, nullptr);
    }

    Component_Instance* GameObject_Internal_AddComponentWithType(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_Internal_AddComponentWithType)(self, componentType);
    }

    ManagedObjectHeader* GameObject_AddComponent_T(GameObject_Instance* self, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return IsInst(GameObject_AddComponent(self, type, nullptr), GenericTypeArgument(method));
    }

    Component_Instance* GameObject_GetComponent(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponent)(self, type);
    }

    Component_Instance* GameObject_GetComponent_Name(GameObject_Instance* self, ManagedString* type, const MethodRecord*)
    {
        return GameObject_GetComponentByName(self, type, nullptr);
    }

    Component_Instance* GameObject_GetComponentByName(GameObject_Instance* self, ManagedString* type, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponentByName)(self, type);
    }

    ManagedObjectHeader* GameObject_GetComponent_T(GameObject_Instance* self, const MethodRecord* method)
    {
        FastPathResult<ManagedObjectHeader> result{};
        ManagedObjectHeader* type = GenericTypeObject(method);
        void* resultSlotEnd = &result.afterSlot;
        NullCheck(self);
        GameObject_GetComponentFastPath(self, type, resultSlotEnd, nullptr);
        return result.slot;
    }

    Component_Instance* GameObject_GetComponentFastPath(GameObject_Instance* self, ManagedObjectHeader* type, void* resultSlotEnd, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponentFastPath)(self, type, resultSlotEnd);
    }

    Component_Instance* GameObject_GetComponentInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponentInChildren)(self, type, includeInactive);
    }

    ManagedObjectHeader* GameObject_GetComponentInChildren_T(GameObject_Instance* self, const MethodRecord* method)
    {
        return GameObject_GetComponentInChildren_T_Inactive(self, 0, method);
    }

    ManagedObjectHeader* GameObject_GetComponentInChildren_T_Inactive(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return CastClass(GameObject_GetComponentInChildren(self, type, includeInactive, nullptr), GenericTypeArgument(method));
    }

    Component_Instance* GameObject_GetComponentInParent(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponentInParent)(self, type);
    }

    ManagedArray* GameObject_GetComponents(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return ComponentArray(GameObject_GetComponentsInternal(self, type, 0, 0, 1, 0, nullptr, nullptr));
    }

    ManagedArray* GameObject_GetComponentsInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return ComponentArray(GameObject_GetComponentsInternal(self, type, 0, 1, includeInactive, 0, nullptr, nullptr));
    }

    ManagedArray* GameObject_GetComponentsInParent(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return ComponentArray(GameObject_GetComponentsInternal(self, type, 0, 1, includeInactive, 1, nullptr, nullptr));
    }

    ManagedArray* GameObject_GetComponentsInternal(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool useSearchTypeAsArrayReturnType, ManagedBool recursive,
                                                   ManagedBool includeInactive, ManagedBool reverse, ManagedObjectHeader* resultList, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_GetComponentsInternal)(
            self, type, useSearchTypeAsArrayReturnType, recursive, includeInactive, reverse, resultList);
    }

    ManagedArray* GameObject_GetComponents_T(GameObject_Instance* self, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return ArrayOfTypeArgument(GameObject_GetComponentsInternal(self, type, 1, 0, 1, 0, nullptr, nullptr), method);
    }

    ManagedArray* GameObject_GetComponentsInChildren_T(GameObject_Instance* self, const MethodRecord* method)
    {
        return GameObject_GetComponentsInChildren_T_Inactive(self, 0, method);
    }

    ManagedArray* GameObject_GetComponentsInChildren_T_Inactive(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return ArrayOfTypeArgument(GameObject_GetComponentsInternal(self, type, 1, 1, includeInactive, 0, nullptr, nullptr), method);
    }

    void GameObject_GetComponentsInChildren_T_List(GameObject_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        GameObject_GetComponentsInternal(self, type, 1, 1, includeInactive, 0, results, nullptr);
    }

    ManagedArray* GameObject_GetComponentsInParent_T(GameObject_Instance* self, ManagedBool includeInactive, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return ArrayOfTypeArgument(GameObject_GetComponentsInternal(self, type, 1, 1, includeInactive, 1, nullptr, nullptr), method);
    }

    void GameObject_GetComponentsInParent_T_List(GameObject_Instance* self, ManagedBool includeInactive, ManagedObjectHeader* results, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        GameObject_GetComponentsInternal(self, type, 1, 1, includeInactive, 1, results, nullptr);
    }

    Component_Instance* GameObject_get_transform(GameObject_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_get_transform)(self);
    }

    int32_t GameObject_get_layer(GameObject_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_get_layer)(self);
    }

    void GameObject_set_layer(GameObject_Instance* self, int32_t value, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_set_layer)(self, value);
    }

    void GameObject_SetActive(GameObject_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_SetActive)(self, value);
    }

    ManagedBool GameObject_get_activeSelf(GameObject_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_get_activeSelf)(self);
    }

    ManagedBool GameObject_get_activeInHierarchy(GameObject_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_get_activeInHierarchy)(self);
    }

    ManagedString* GameObject_get_tag(GameObject_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_get_tag)(self);
    }

    void GameObject_set_tag(GameObject_Instance* self, ManagedString* value, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_set_tag)(self, value);
    }

    ManagedBool GameObject_CompareTag(GameObject_Instance* self, ManagedString* tag, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_CompareTag)(self, tag);
    }

    GameObject_Instance* GameObject_FindGameObjectWithTag(void*, ManagedString* tag, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_FindGameObjectWithTag)(tag);
    }

    GameObject_Instance* GameObject_Find(void*, ManagedString* name, const MethodRecord*)
    {
        return VEXEL_ICALL(GameObject_Find)(name);
    }

    void GameObject_SendMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_SendMessage)(self, methodName, value, options);
    }

    void GameObject_SendMessage_Name(GameObject_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        GameObject_SendMessage(self, methodName, nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    void GameObject_SendMessage_Value(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord*)
    {
        GameObject_SendMessage(self, methodName, value, SendMessageOptions_RequireReceiver, nullptr);
    }

    void GameObject_SendMessage_Options(GameObject_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord*)
    {
        GameObject_SendMessage(self, methodName, nullptr, options, nullptr);
    }

    void GameObject_BroadcastMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, SendMessageOptions options, const MethodRecord*)
    {
        VEXEL_ICALL(GameObject_BroadcastMessage)(self, methodName, parameter,
                                                                                                                                                      options);
    }

    void GameObject_BroadcastMessage_Name(GameObject_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        GameObject_BroadcastMessage(self, methodName, nullptr, SendMessageOptions_RequireReceiver, nullptr);
    }

    void GameObject_BroadcastMessage_Value(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* parameter, const MethodRecord*)
    {
        GameObject_BroadcastMessage(self, methodName, parameter, SendMessageOptions_RequireReceiver, nullptr);
    }

    void GameObject_BroadcastMessage_Options(GameObject_Instance* self, ManagedString* methodName, SendMessageOptions options, const MethodRecord*)
    {
        GameObject_BroadcastMessage(self, methodName, nullptr, options, nullptr);
    }

    GameObject_Instance* GameObject_get_gameObject(GameObject_Instance* self, const MethodRecord*)
    {
        return self;
    }
}


namespace VexelEngine
{
    ManagedClassRecord GameObject_Class;

    namespace
    {
        constexpr uint32_t kStatic = kMethodStatic;
        constexpr uint32_t kGeneric = kMethodGenericDefinition;

        MethodRecord s_GameObject_ctor = MakeMethod<&GameObject_ctor>(".ctor");
        MethodRecord s_GameObject_ctor_Name = MakeMethod<&GameObject_ctor_Name>(".ctor");
        MethodRecord s_GameObject_ctor_NameComponents = MakeMethod<&GameObject_ctor_NameComponents>(".ctor");
        MethodRecord s_GameObject_Internal_CreateGameObject = MakeMethod<&GameObject_Internal_CreateGameObject>("Internal_CreateGameObject", kStatic);
        MethodRecord s_GameObject_AddComponent = MakeMethod<&GameObject_AddComponent>("AddComponent");
        MethodRecord s_GameObject_Internal_AddComponentWithType = MakeMethod<&GameObject_Internal_AddComponentWithType>("Internal_AddComponentWithType");
        MethodRecord s_GameObject_AddComponent_T = MakeMethod<&GameObject_AddComponent_T>("AddComponent", kGeneric);
        MethodRecord s_GameObject_GetComponent = MakeMethod<&GameObject_GetComponent>("GetComponent");
        MethodRecord s_GameObject_GetComponent_Name = MakeMethod<&GameObject_GetComponent_Name>("GetComponent");
        MethodRecord s_GameObject_GetComponentByName = MakeMethod<&GameObject_GetComponentByName>("GetComponentByName");
        MethodRecord s_GameObject_GetComponent_T = MakeMethod<&GameObject_GetComponent_T>("GetComponent", kGeneric);
        MethodRecord s_GameObject_GetComponentFastPath = MakeMethod<&GameObject_GetComponentFastPath>("GetComponentFastPath");
        MethodRecord s_GameObject_GetComponentInChildren = MakeMethod<&GameObject_GetComponentInChildren>("GetComponentInChildren");
        MethodRecord s_GameObject_GetComponentInChildren_T = MakeMethod<&GameObject_GetComponentInChildren_T>("GetComponentInChildren", kGeneric);
        MethodRecord s_GameObject_GetComponentInChildren_T_Inactive = MakeMethod<&GameObject_GetComponentInChildren_T_Inactive>("GetComponentInChildren", kGeneric);
        MethodRecord s_GameObject_GetComponentInParent = MakeMethod<&GameObject_GetComponentInParent>("GetComponentInParent");
        MethodRecord s_GameObject_GetComponents = MakeMethod<&GameObject_GetComponents>("GetComponents");
        MethodRecord s_GameObject_GetComponentsInChildren = MakeMethod<&GameObject_GetComponentsInChildren>("GetComponentsInChildren");
        MethodRecord s_GameObject_GetComponentsInParent = MakeMethod<&GameObject_GetComponentsInParent>("GetComponentsInParent");
        MethodRecord s_GameObject_GetComponentsInternal = MakeMethod<&GameObject_GetComponentsInternal>("GetComponentsInternal");
        MethodRecord s_GameObject_GetComponents_T = MakeMethod<&GameObject_GetComponents_T>("GetComponents", kGeneric);
        MethodRecord s_GameObject_GetComponentsInChildren_T = MakeMethod<&GameObject_GetComponentsInChildren_T>("GetComponentsInChildren", kGeneric);
        MethodRecord s_GameObject_GetComponentsInChildren_T_Inactive = MakeMethod<&GameObject_GetComponentsInChildren_T_Inactive>("GetComponentsInChildren", kGeneric);
        MethodRecord s_GameObject_GetComponentsInChildren_T_List = MakeMethod<&GameObject_GetComponentsInChildren_T_List>("GetComponentsInChildren", kGeneric);
        MethodRecord s_GameObject_GetComponentsInParent_T = MakeMethod<&GameObject_GetComponentsInParent_T>("GetComponentsInParent", kGeneric);
        MethodRecord s_GameObject_GetComponentsInParent_T_List = MakeMethod<&GameObject_GetComponentsInParent_T_List>("GetComponentsInParent", kGeneric);
        MethodRecord s_GameObject_get_transform = MakeMethod<&GameObject_get_transform>("get_transform");
        MethodRecord s_GameObject_get_layer = MakeMethod<&GameObject_get_layer>("get_layer", 0, &Int32_Class);
        MethodRecord s_GameObject_set_layer = MakeMethod<&GameObject_set_layer>("set_layer");
        MethodRecord s_GameObject_SetActive = MakeMethod<&GameObject_SetActive>("SetActive");
        MethodRecord s_GameObject_get_activeSelf = MakeMethod<&GameObject_get_activeSelf>("get_activeSelf", 0, &Boolean_Class);
        MethodRecord s_GameObject_get_activeInHierarchy = MakeMethod<&GameObject_get_activeInHierarchy>("get_activeInHierarchy", 0, &Boolean_Class);
        MethodRecord s_GameObject_get_tag = MakeMethod<&GameObject_get_tag>("get_tag");
        MethodRecord s_GameObject_set_tag = MakeMethod<&GameObject_set_tag>("set_tag");
        MethodRecord s_GameObject_CompareTag = MakeMethod<&GameObject_CompareTag>("CompareTag", 0, &Boolean_Class);
        MethodRecord s_GameObject_FindGameObjectWithTag = MakeMethod<&GameObject_FindGameObjectWithTag>("FindGameObjectWithTag", kStatic);
        MethodRecord s_GameObject_Find = MakeMethod<&GameObject_Find>("Find", kStatic);
        MethodRecord s_GameObject_SendMessage = MakeMethod<&GameObject_SendMessage>("SendMessage");
        MethodRecord s_GameObject_SendMessage_Name = MakeMethod<&GameObject_SendMessage_Name>("SendMessage");
        MethodRecord s_GameObject_SendMessage_Value = MakeMethod<&GameObject_SendMessage_Value>("SendMessage");
        MethodRecord s_GameObject_SendMessage_Options = MakeMethod<&GameObject_SendMessage_Options>("SendMessage");
        MethodRecord s_GameObject_BroadcastMessage = MakeMethod<&GameObject_BroadcastMessage>("BroadcastMessage");
        MethodRecord s_GameObject_BroadcastMessage_Name = MakeMethod<&GameObject_BroadcastMessage_Name>("BroadcastMessage");
        MethodRecord s_GameObject_BroadcastMessage_Value = MakeMethod<&GameObject_BroadcastMessage_Value>("BroadcastMessage");
        MethodRecord s_GameObject_BroadcastMessage_Options = MakeMethod<&GameObject_BroadcastMessage_Options>("BroadcastMessage");
        MethodRecord s_GameObject_get_gameObject = MakeMethod<&GameObject_get_gameObject>("get_gameObject");
    }

    void DefineGameObjectClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, GameObject_Class, "VexelEngine", "GameObject", &VexelEngine::Object_Class, sizeof(GameObject_Instance))
            .Sealed()
            .Method(s_GameObject_ctor)
            .Method(s_GameObject_ctor_Name)
            .Method(s_GameObject_ctor_NameComponents)
            .Method(s_GameObject_Internal_CreateGameObject)
            .Method(s_GameObject_AddComponent)
            .Method(s_GameObject_Internal_AddComponentWithType)
            .Method(s_GameObject_AddComponent_T)
            .Method(s_GameObject_GetComponent)
            .Method(s_GameObject_GetComponent_Name)
            .Method(s_GameObject_GetComponentByName)
            .Method(s_GameObject_GetComponent_T)
            .Method(s_GameObject_GetComponentFastPath)
            .Method(s_GameObject_GetComponentInChildren)
            .Method(s_GameObject_GetComponentInChildren_T)
            .Method(s_GameObject_GetComponentInChildren_T_Inactive)
            .Method(s_GameObject_GetComponentInParent)
            .Method(s_GameObject_GetComponents)
            .Method(s_GameObject_GetComponentsInChildren)
            .Method(s_GameObject_GetComponentsInParent)
            .Method(s_GameObject_GetComponentsInternal)
            .Method(s_GameObject_GetComponents_T)
            .Method(s_GameObject_GetComponentsInChildren_T)
            .Method(s_GameObject_GetComponentsInChildren_T_Inactive)
            .Method(s_GameObject_GetComponentsInChildren_T_List)
            .Method(s_GameObject_GetComponentsInParent_T)
            .Method(s_GameObject_GetComponentsInParent_T_List)
            .Method(s_GameObject_get_transform)
            .Method(s_GameObject_get_layer)
            .Method(s_GameObject_set_layer)
            .Method(s_GameObject_SetActive)
            .Method(s_GameObject_get_activeSelf)
            .Method(s_GameObject_get_activeInHierarchy)
            .Method(s_GameObject_get_tag)
            .Method(s_GameObject_set_tag)
            .Method(s_GameObject_CompareTag)
            .Method(s_GameObject_FindGameObjectWithTag)
            .Method(s_GameObject_Find)
            .Method(s_GameObject_SendMessage)
            .Method(s_GameObject_SendMessage_Name)
            .Method(s_GameObject_SendMessage_Value)
            .Method(s_GameObject_SendMessage_Options)
            .Method(s_GameObject_BroadcastMessage)
            .Method(s_GameObject_BroadcastMessage_Name)
            .Method(s_GameObject_BroadcastMessage_Value)
            .Method(s_GameObject_BroadcastMessage_Options)
            .Method(s_GameObject_get_gameObject);
    }
}
