// VexelEngine.MonoBehaviour: the base class of every script component, with delayed calls,
// coroutines and logging. The engine creates and binds its instances; scripts never construct them.
#pragma once
#include "ScriptApi/Coroutines/Coroutine.h"
#include "ScriptApi/GameObjects/Behaviour.h"

namespace VexelEngine
{
    struct MonoBehaviour_Instance : Behaviour_Instance
    {
    };
    static_assert(sizeof(MonoBehaviour_Instance) == sizeof(Object_Instance));

    extern ManagedClassRecord MonoBehaviour_Class;


    void MonoBehaviour_ctor(MonoBehaviour_Instance* self, const MethodRecord* method);
    void MonoBehaviour_Invoke(MonoBehaviour_Instance* self, ManagedString* methodName, float time, const MethodRecord* method);
    void MonoBehaviour_InvokeRepeating(MonoBehaviour_Instance* self, ManagedString* methodName, float time, float repeatRate, const MethodRecord* method);
    void MonoBehaviour_CancelInvoke(MonoBehaviour_Instance* self, const MethodRecord* method);
    void MonoBehaviour_CancelInvoke_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void MonoBehaviour_Internal_CancelInvokeAll(MonoBehaviour_Instance* self, const MethodRecord* method);
    ManagedBool MonoBehaviour_IsInvoking(MonoBehaviour_Instance* self, const MethodRecord* method);
    ManagedBool MonoBehaviour_IsInvoking_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord* method);
    ManagedBool MonoBehaviour_Internal_IsInvokingAll(MonoBehaviour_Instance* self, const MethodRecord* method);

    Coroutine_Instance* MonoBehaviour_StartCoroutine(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord* method);
    Coroutine_Instance* MonoBehaviour_StartCoroutine_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord* method);
    Coroutine_Instance* MonoBehaviour_StartCoroutine_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord* method);
    Coroutine_Instance* MonoBehaviour_StartCoroutine_NameValue(MonoBehaviour_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord* method);
    void MonoBehaviour_StopCoroutine_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord* method);
    void MonoBehaviour_StopCoroutine_Enumerator(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord* method);
    void MonoBehaviour_StopCoroutineViaEnumerator_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord* method);
    void MonoBehaviour_StopCoroutine_Coroutine(MonoBehaviour_Instance* self, Coroutine_Instance* routine, const MethodRecord* method);
    void MonoBehaviour_StopCoroutine_Auto(MonoBehaviour_Instance* self, Coroutine_Instance* routine, const MethodRecord* method);
    void MonoBehaviour_StopAllCoroutines(MonoBehaviour_Instance* self, const MethodRecord* method);

    // Static: logs the message at the plain log level through VexelEngine.Debug::Log.
    void MonoBehaviour_LogMessage(void* receiver, ManagedObjectHeader* message, const MethodRecord* method);
    ManagedBool MonoBehaviour_get_useGUILayout(MonoBehaviour_Instance* self, const MethodRecord* method);
    void MonoBehaviour_set_useGUILayout(MonoBehaviour_Instance* self, ManagedBool value, const MethodRecord* method);
}
