#include "ScriptApi/GameObjects/GameObject.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/ComponentLookup.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"

namespace VexelEngine
{
    namespace
    {
        std::atomic<GameObject_Internal_CreateGameObject_Fn> s_Internal_CreateGameObject{nullptr};
        std::atomic<GameObject_Internal_AddComponentWithType_Fn> s_Internal_AddComponentWithType{nullptr};
        std::atomic<GameObject_GetComponent_Fn> s_GetComponent{nullptr};
        std::atomic<GameObject_GetComponentFastPath_Fn> s_GetComponentFastPath{nullptr};
        std::atomic<GameObject_GetComponentByName_Fn> s_GetComponentByName{nullptr};
        std::atomic<GameObject_GetComponentInChildren_Fn> s_GetComponentInChildren{nullptr};
        std::atomic<GameObject_GetComponentInParent_Fn> s_GetComponentInParent{nullptr};
        std::atomic<GameObject_GetComponentsInternal_Fn> s_GetComponentsInternal{nullptr};
        std::atomic<GameObject_get_transform_Fn> s_get_transform{nullptr};
        std::atomic<GameObject_get_layer_Fn> s_get_layer{nullptr};
        std::atomic<GameObject_set_layer_Fn> s_set_layer{nullptr};
        std::atomic<GameObject_SetActive_Fn> s_SetActive{nullptr};
        std::atomic<GameObject_get_activeSelf_Fn> s_get_activeSelf{nullptr};
        std::atomic<GameObject_get_activeInHierarchy_Fn> s_get_activeInHierarchy{nullptr};
        std::atomic<GameObject_get_tag_Fn> s_get_tag{nullptr};
        std::atomic<GameObject_set_tag_Fn> s_set_tag{nullptr};
        std::atomic<GameObject_CompareTag_Fn> s_CompareTag{nullptr};
        std::atomic<GameObject_FindGameObjectWithTag_Fn> s_FindGameObjectWithTag{nullptr};
        std::atomic<GameObject_Find_Fn> s_Find{nullptr};
        std::atomic<GameObject_SendMessage_Fn> s_SendMessage{nullptr};
        std::atomic<GameObject_BroadcastMessage_Fn> s_BroadcastMessage{nullptr};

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
        InternalCallCode(s_Internal_CreateGameObject, "VexelEngine.GameObject::Internal_CreateGameObject(VexelEngine.GameObject,System.String)")(mono, name);
    }

    Component_Instance* GameObject_AddComponent(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord*)
    {
        return GameObject_Internal_AddComponentWithType(self, componentType, nullptr);
    }

    Component_Instance* GameObject_Internal_AddComponentWithType(GameObject_Instance* self, ManagedObjectHeader* componentType, const MethodRecord*)
    {
        return InternalCallCode(s_Internal_AddComponentWithType, "VexelEngine.GameObject::Internal_AddComponentWithType(System.Type)")(self, componentType);
    }

    ManagedObjectHeader* GameObject_AddComponent_T(GameObject_Instance* self, const MethodRecord* method)
    {
        ManagedObjectHeader* type = GenericTypeObject(method);
        NullCheck(self);
        return IsInst(GameObject_AddComponent(self, type, nullptr), GenericTypeArgument(method));
    }

    Component_Instance* GameObject_GetComponent(GameObject_Instance* self, ManagedObjectHeader* type, const MethodRecord*)
    {
        return InternalCallCode(s_GetComponent, "VexelEngine.GameObject::GetComponent(System.Type)")(self, type);
    }

    Component_Instance* GameObject_GetComponent_Name(GameObject_Instance* self, ManagedString* type, const MethodRecord*)
    {
        return GameObject_GetComponentByName(self, type, nullptr);
    }

    Component_Instance* GameObject_GetComponentByName(GameObject_Instance* self, ManagedString* type, const MethodRecord*)
    {
        return InternalCallCode(s_GetComponentByName, "VexelEngine.GameObject::GetComponentByName(System.String)")(self, type);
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
        return InternalCallCode(s_GetComponentFastPath, "VexelEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)")(self, type, resultSlotEnd);
    }

    Component_Instance* GameObject_GetComponentInChildren(GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool includeInactive, const MethodRecord*)
    {
        return InternalCallCode(s_GetComponentInChildren, "VexelEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)")(self, type, includeInactive);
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
        return InternalCallCode(s_GetComponentInParent, "VexelEngine.GameObject::GetComponentInParent(System.Type)")(self, type);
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
        return InternalCallCode(s_GetComponentsInternal,
                                "VexelEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,System.Boolean,System.Boolean,System.Object)")(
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
        return InternalCallCode(s_get_transform, "VexelEngine.GameObject::get_transform()")(self);
    }

    int32_t GameObject_get_layer(GameObject_Instance* self, const MethodRecord*)
    {
        return InternalCallCode(s_get_layer, "VexelEngine.GameObject::get_layer()")(self);
    }

    void GameObject_set_layer(GameObject_Instance* self, int32_t value, const MethodRecord*)
    {
        InternalCallCode(s_set_layer, "VexelEngine.GameObject::set_layer(System.Int32)")(self, value);
    }

    void GameObject_SetActive(GameObject_Instance* self, ManagedBool value, const MethodRecord*)
    {
        InternalCallCode(s_SetActive, "VexelEngine.GameObject::SetActive(System.Boolean)")(self, value);
    }

    ManagedBool GameObject_get_activeSelf(GameObject_Instance* self, const MethodRecord*)
    {
        return InternalCallCode(s_get_activeSelf, "VexelEngine.GameObject::get_activeSelf()")(self);
    }

    ManagedBool GameObject_get_activeInHierarchy(GameObject_Instance* self, const MethodRecord*)
    {
        return InternalCallCode(s_get_activeInHierarchy, "VexelEngine.GameObject::get_activeInHierarchy()")(self);
    }

    ManagedString* GameObject_get_tag(GameObject_Instance* self, const MethodRecord*)
    {
        return InternalCallCode(s_get_tag, "VexelEngine.GameObject::get_tag()")(self);
    }

    void GameObject_set_tag(GameObject_Instance* self, ManagedString* value, const MethodRecord*)
    {
        InternalCallCode(s_set_tag, "VexelEngine.GameObject::set_tag(System.String)")(self, value);
    }

    ManagedBool GameObject_CompareTag(GameObject_Instance* self, ManagedString* tag, const MethodRecord*)
    {
        return InternalCallCode(s_CompareTag, "VexelEngine.GameObject::CompareTag(System.String)")(self, tag);
    }

    GameObject_Instance* GameObject_FindGameObjectWithTag(void*, ManagedString* tag, const MethodRecord*)
    {
        return InternalCallCode(s_FindGameObjectWithTag, "VexelEngine.GameObject::FindGameObjectWithTag(System.String)")(tag);
    }

    GameObject_Instance* GameObject_Find(void*, ManagedString* name, const MethodRecord*)
    {
        return InternalCallCode(s_Find, "VexelEngine.GameObject::Find(System.String)")(name);
    }

    void GameObject_SendMessage(GameObject_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, SendMessageOptions options, const MethodRecord*)
    {
        InternalCallCode(s_SendMessage, "VexelEngine.GameObject::SendMessage(System.String,System.Object,VexelEngine.SendMessageOptions)")(self, methodName, value, options);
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
        InternalCallCode(s_BroadcastMessage, "VexelEngine.GameObject::BroadcastMessage(System.String,System.Object,VexelEngine.SendMessageOptions)")(self, methodName, parameter,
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
