#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/GameObjects/GameObjectClassDefinitions.h"
#include "ScriptApi/Logging/Debug.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"

namespace VexelEngine
{
    ManagedClassRecord MonoBehaviour_Class;

    namespace
    {
    }

    void MonoBehaviour_ctor(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        Behaviour_ctor(self, nullptr);
    }

    void MonoBehaviour_Invoke(MonoBehaviour_Instance* self, ManagedString* methodName, float time, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_Invoke)(self, methodName, time);
    }

    void MonoBehaviour_InvokeRepeating(MonoBehaviour_Instance* self, ManagedString* methodName, float time, float repeatRate, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_InvokeRepeating)(self, methodName, time, repeatRate);
    }

    void MonoBehaviour_CancelInvoke(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        MonoBehaviour_Internal_CancelInvokeAll(self, nullptr);
    }

    void MonoBehaviour_CancelInvoke_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_CancelInvoke)(self, methodName);
    }

    void MonoBehaviour_Internal_CancelInvokeAll(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_Internal_CancelInvokeAll)(self);
    }

    ManagedBool MonoBehaviour_IsInvoking(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        return MonoBehaviour_Internal_IsInvokingAll(self, nullptr);
    }

    ManagedBool MonoBehaviour_IsInvoking_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        return VEXEL_ICALL(MonoBehaviour_IsInvoking)(self, methodName);
    }

    ManagedBool MonoBehaviour_Internal_IsInvokingAll(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(MonoBehaviour_Internal_IsInvokingAll)(self);
    }

    Coroutine_Instance* MonoBehaviour_StartCoroutine(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord*)
    {
        return MonoBehaviour_StartCoroutine_Auto(self, routine, nullptr);
    }

    Coroutine_Instance* MonoBehaviour_StartCoroutine_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord*)
    {
        return VEXEL_ICALL(MonoBehaviour_StartCoroutine_Auto)(self, routine);
    }

    Coroutine_Instance* MonoBehaviour_StartCoroutine_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        return MonoBehaviour_StartCoroutine_NameValue(self, methodName, nullptr, nullptr);
    }

    Coroutine_Instance* MonoBehaviour_StartCoroutine_NameValue(MonoBehaviour_Instance* self, ManagedString* methodName, ManagedObjectHeader* value, const MethodRecord*)
    {
        return VEXEL_ICALL(MonoBehaviour_StartCoroutine)(self, methodName, value);
    }

    void MonoBehaviour_StopCoroutine_Name(MonoBehaviour_Instance* self, ManagedString* methodName, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_StopCoroutine)(self, methodName);
    }

    void MonoBehaviour_StopCoroutine_Enumerator(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord*)
    {
        MonoBehaviour_StopCoroutineViaEnumerator_Auto(self, routine, nullptr);
    }

    void MonoBehaviour_StopCoroutineViaEnumerator_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_StopCoroutineViaEnumerator_Auto)(self, routine);
    }

    void MonoBehaviour_StopCoroutine_Coroutine(MonoBehaviour_Instance* self, Coroutine_Instance* routine, const MethodRecord*)
    {
        MonoBehaviour_StopCoroutine_Auto(self, routine, nullptr);
    }

    void MonoBehaviour_StopCoroutine_Auto(MonoBehaviour_Instance* self, Coroutine_Instance* routine, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_StopCoroutine_Auto)(self, routine);
    }

    void MonoBehaviour_StopAllCoroutines(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_StopAllCoroutines)(self);
    }

    void MonoBehaviour_LogMessage(void*, ManagedObjectHeader* message, const MethodRecord*)
    {
        StaticConstructorGuard(&Debug_Class);
        Debug_Log(nullptr, message, nullptr);
    }

    ManagedBool MonoBehaviour_get_useGUILayout(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        return VEXEL_ICALL(MonoBehaviour_get_useGUILayout)(self);
    }

    void MonoBehaviour_set_useGUILayout(MonoBehaviour_Instance* self, ManagedBool value, const MethodRecord*)
    {
        VEXEL_ICALL(MonoBehaviour_set_useGUILayout)(self, value);
    }

    namespace
    {
        MethodRecord s_MonoBehaviour_ctor = MakeMethod<&MonoBehaviour_ctor>(".ctor", 0, nullptr);
        MethodRecord s_MonoBehaviour_Invoke = MakeMethod<&MonoBehaviour_Invoke>("Invoke", 0, nullptr);
        MethodRecord s_MonoBehaviour_InvokeRepeating = MakeMethod<&MonoBehaviour_InvokeRepeating>("InvokeRepeating", 0, nullptr);
        MethodRecord s_MonoBehaviour_CancelInvoke = MakeMethod<&MonoBehaviour_CancelInvoke>("CancelInvoke", 0, nullptr);
        MethodRecord s_MonoBehaviour_CancelInvoke_Name = MakeMethod<&MonoBehaviour_CancelInvoke_Name>("CancelInvoke", 0, nullptr);
        MethodRecord s_MonoBehaviour_Internal_CancelInvokeAll = MakeMethod<&MonoBehaviour_Internal_CancelInvokeAll>("Internal_CancelInvokeAll", 0, nullptr);
        MethodRecord s_MonoBehaviour_IsInvoking = MakeMethod<&MonoBehaviour_IsInvoking>("IsInvoking", 0, &Boolean_Class);
        MethodRecord s_MonoBehaviour_IsInvoking_Name = MakeMethod<&MonoBehaviour_IsInvoking_Name>("IsInvoking", 0, &Boolean_Class);
        MethodRecord s_MonoBehaviour_Internal_IsInvokingAll = MakeMethod<&MonoBehaviour_Internal_IsInvokingAll>("Internal_IsInvokingAll", 0, &Boolean_Class);
        MethodRecord s_MonoBehaviour_StartCoroutine = MakeMethod<&MonoBehaviour_StartCoroutine>("StartCoroutine", 0, &Coroutine_Class);
        MethodRecord s_MonoBehaviour_StartCoroutine_Auto = MakeMethod<&MonoBehaviour_StartCoroutine_Auto>("StartCoroutine_Auto", 0, &Coroutine_Class);
        MethodRecord s_MonoBehaviour_StartCoroutine_Name = MakeMethod<&MonoBehaviour_StartCoroutine_Name>("StartCoroutine", 0, &Coroutine_Class);
        MethodRecord s_MonoBehaviour_StartCoroutine_NameValue = MakeMethod<&MonoBehaviour_StartCoroutine_NameValue>("StartCoroutine", 0, &Coroutine_Class);
        MethodRecord s_MonoBehaviour_StopCoroutine_Name = MakeMethod<&MonoBehaviour_StopCoroutine_Name>("StopCoroutine", 0, nullptr);
        MethodRecord s_MonoBehaviour_StopCoroutine_Enumerator = MakeMethod<&MonoBehaviour_StopCoroutine_Enumerator>("StopCoroutine", 0, nullptr);
        MethodRecord s_MonoBehaviour_StopCoroutineViaEnumerator_Auto = MakeMethod<&MonoBehaviour_StopCoroutineViaEnumerator_Auto>("StopCoroutineViaEnumerator_Auto", 0, nullptr);
        MethodRecord s_MonoBehaviour_StopCoroutine_Coroutine = MakeMethod<&MonoBehaviour_StopCoroutine_Coroutine>("StopCoroutine", 0, nullptr);
        MethodRecord s_MonoBehaviour_StopCoroutine_Auto = MakeMethod<&MonoBehaviour_StopCoroutine_Auto>("StopCoroutine_Auto", 0, nullptr);
        MethodRecord s_MonoBehaviour_StopAllCoroutines = MakeMethod<&MonoBehaviour_StopAllCoroutines>("StopAllCoroutines", 0, nullptr);
        MethodRecord s_MonoBehaviour_LogMessage = MakeMethod<&MonoBehaviour_LogMessage>("LogMessage", kMethodStatic, nullptr);
        MethodRecord s_MonoBehaviour_get_useGUILayout = MakeMethod<&MonoBehaviour_get_useGUILayout>("get_useGUILayout", 0, &Boolean_Class);
        MethodRecord s_MonoBehaviour_set_useGUILayout = MakeMethod<&MonoBehaviour_set_useGUILayout>("set_useGUILayout", 0, nullptr);
    }

    void DefineMonoBehaviourClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, MonoBehaviour_Class, "VexelEngine", "MonoBehaviour", &Behaviour_Class, sizeof(MonoBehaviour_Instance))
            .Method(s_MonoBehaviour_ctor)
            .Method(s_MonoBehaviour_Invoke)
            .Method(s_MonoBehaviour_InvokeRepeating)
            .Method(s_MonoBehaviour_CancelInvoke)
            .Method(s_MonoBehaviour_CancelInvoke_Name)
            .Method(s_MonoBehaviour_Internal_CancelInvokeAll)
            .Method(s_MonoBehaviour_IsInvoking)
            .Method(s_MonoBehaviour_IsInvoking_Name)
            .Method(s_MonoBehaviour_Internal_IsInvokingAll)
            .Method(s_MonoBehaviour_StartCoroutine)
            .Method(s_MonoBehaviour_StartCoroutine_Auto)
            .Method(s_MonoBehaviour_StartCoroutine_Name)
            .Method(s_MonoBehaviour_StartCoroutine_NameValue)
            .Method(s_MonoBehaviour_StopCoroutine_Name)
            .Method(s_MonoBehaviour_StopCoroutine_Enumerator)
            .Method(s_MonoBehaviour_StopCoroutineViaEnumerator_Auto)
            .Method(s_MonoBehaviour_StopCoroutine_Coroutine)
            .Method(s_MonoBehaviour_StopCoroutine_Auto)
            .Method(s_MonoBehaviour_StopAllCoroutines)
            .Method(s_MonoBehaviour_LogMessage)
            .Method(s_MonoBehaviour_get_useGUILayout)
            .Method(s_MonoBehaviour_set_useGUILayout);
    }
}
