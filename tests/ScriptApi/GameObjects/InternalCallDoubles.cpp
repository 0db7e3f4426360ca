#include "tests/ScriptApi/GameObjects/InternalCallDoubles.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace GameObjectTests
{
    DoubleAnswers g_Answers = {};

    namespace
    {
        using namespace VexelEngine;

        std::vector<RecordedCall>& Calls()
        {
            static std::vector<RecordedCall> calls;
            return calls;
        }

        template<class... A>
        void Record(const char* name, void* receiver, A... arguments)
        {
            Calls().push_back({name, receiver, {static_cast<uintptr_t>((uintptr_t)(arguments))...}});
        }

        template<class T>
        T* Answer()
        {
            return reinterpret_cast<T*>(g_Answers.result);
        }

#define GO "VexelEngine.GameObject::"
#define CO "VexelEngine.Component::"
#define MB "VexelEngine.MonoBehaviour::"
    }

    void RegisterInternalCallDoubles()
    {
        static bool s_Registered = false;
        if (s_Registered)
            return;
        s_Registered = true;

        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_Internal_CreateGameObject>([](GameObject_Instance* mono, ManagedString* name) {
            Record(GO "Internal_CreateGameObject", nullptr, mono, name);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_Internal_AddComponentWithType>([](GameObject_Instance* self, ManagedObjectHeader* type) {
            Record(GO "Internal_AddComponentWithType", self, type);
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_GetComponent>([](GameObject_Instance* self, ManagedObjectHeader* type) {
            Record(GO "GetComponent", self, type);
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_GetComponentFastPath>([](GameObject_Instance* self, ManagedObjectHeader* type, void* slotEnd) {
            Record(GO "GetComponentFastPath", self, type, slotEnd);
            static_cast<Component_Instance**>(slotEnd)[-1] = Answer<Component_Instance>();
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_GetComponentInChildren>([](GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool inactive) {
            Record(GO "GetComponentInChildren", self, type, inactive);
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_GetComponentInParent>([](GameObject_Instance* self, ManagedObjectHeader* type) {
            Record(GO "GetComponentInParent", self, type);
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_GetComponentsInternal>([](GameObject_Instance* self, ManagedObjectHeader* type, ManagedBool typed, ManagedBool recursive, ManagedBool inactive,
                                           ManagedBool upward, ManagedObjectHeader* list) {
                Record(GO "GetComponentsInternal", self, type, typed, recursive, inactive, upward, list);
                return list != nullptr ? nullptr : Answer<ManagedArray>();
            });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_get_tag>([](GameObject_Instance* self) {
            Record(GO "get_tag", self);
            return Answer<ManagedString>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_set_tag>([](GameObject_Instance* self, ManagedString* value) { Record(GO "set_tag", self, value); });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_SendMessage>([](GameObject_Instance* self, ManagedString* name, ManagedObjectHeader* value, SendMessageOptions options) {
            Record(GO "SendMessage", self, name, value, options);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::GameObject_BroadcastMessage>([](GameObject_Instance* self, ManagedString* name, ManagedObjectHeader* value, SendMessageOptions options) {
                                                                 Record(GO "BroadcastMessage", self, name, value, options);
                                                             });

        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_get_gameObject>([](Component_Instance* self) {
            Record(CO "get_gameObject", self);
            return reinterpret_cast<GameObject_Instance*>(g_Answers.gameObject);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_GetComponentFastPath>([](Component_Instance* self, ManagedObjectHeader* type, void* slotEnd) {
            Record(CO "GetComponentFastPath", self, type, slotEnd);
            static_cast<Component_Instance**>(slotEnd)[-1] = Answer<Component_Instance>();
            return Answer<Component_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_GetComponentsForListInternal>([](Component_Instance* self, ManagedObjectHeader* type, ManagedObjectHeader* list) {
            Record(CO "GetComponentsForListInternal", self, type, list);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_SendMessage>([](Component_Instance* self, ManagedString* name, ManagedObjectHeader* value, SendMessageOptions options) {
            Record(CO "SendMessage", self, name, value, options);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_SendMessageUpwards>([](Component_Instance* self, ManagedString* name, ManagedObjectHeader* value, SendMessageOptions options) {
                                                                  Record(CO "SendMessageUpwards", self, name, value, options);
                                                              });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::Component_BroadcastMessage>([](Component_Instance* self, ManagedString* name, ManagedObjectHeader* value, SendMessageOptions options) {
                                                                Record(CO "BroadcastMessage", self, name, value, options);
                                                            });

        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_Internal_CancelInvokeAll>([](MonoBehaviour_Instance* self) { Record(MB "Internal_CancelInvokeAll", self); });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_Internal_IsInvokingAll>([](MonoBehaviour_Instance* self) {
            Record(MB "Internal_IsInvokingAll", self);
            return g_Answers.flag;
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_StartCoroutine_Auto>([](MonoBehaviour_Instance* self, ManagedObjectHeader* routine) {
            Record(MB "StartCoroutine_Auto", self, routine);
            return Answer<Coroutine_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_StartCoroutine>([](MonoBehaviour_Instance* self, ManagedString* name, ManagedObjectHeader* value) {
            Record(MB "StartCoroutine", self, name, value);
            return Answer<Coroutine_Instance>();
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_StopCoroutine>([](MonoBehaviour_Instance* self, ManagedString* name) { Record(MB "StopCoroutine", self, name); });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_StopCoroutineViaEnumerator_Auto>([](MonoBehaviour_Instance* self, ManagedObjectHeader* routine) {
            Record(MB "StopCoroutineViaEnumerator_Auto", self, routine);
        });
        RegisterInternalCallDouble<VexelEngine::InternalCalls::MonoBehaviour_StopCoroutine_Auto>([](MonoBehaviour_Instance* self, Coroutine_Instance* routine) {
            Record(MB "StopCoroutine_Auto", self, routine);
        });
    }

    void ResetDoubles()
    {
        Calls().clear();
        g_Answers = {};
    }

    const std::vector<RecordedCall>& RecordedCalls()
    {
        return Calls();
    }
}
