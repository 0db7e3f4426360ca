// The internal calls of VexelEngine.MonoBehaviour (delayed calls by name, coroutines, the layout
// flag) and VexelEngine.Coroutine (the managed handle's release).
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

namespace MonoBehaviourScriptBindings
{
    using VexelEngine::Coroutine_Instance;
    using VexelEngine::MonoBehaviour_Instance;

    void Invoke(MonoBehaviour_Instance* self, ManagedString* methodName, float time);
    // A repeat rate that is neither 0 nor above 0.00001 raises.
    void InvokeRepeating(MonoBehaviour_Instance* self, ManagedString* methodName, float time, float repeatRate);
    void CancelInvoke(MonoBehaviour_Instance* self, ManagedString* methodName);
    void Internal_CancelInvokeAll(MonoBehaviour_Instance* self);
    ManagedBool IsInvoking(MonoBehaviour_Instance* self, ManagedString* methodName);
    ManagedBool Internal_IsInvokingAll(MonoBehaviour_Instance* self);
    // The coroutine calls raise ArgumentException on an object that is no script component.
    Coroutine_Instance* StartCoroutine_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine);
    Coroutine_Instance* StartCoroutine(MonoBehaviour_Instance* self, ManagedString* methodName, ManagedObjectHeader* value);
    void StopCoroutine(MonoBehaviour_Instance* self, ManagedString* methodName);
    void StopCoroutineViaEnumerator_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine);
    void StopCoroutine_Auto(MonoBehaviour_Instance* self, Coroutine_Instance* routine);
    void StopAllCoroutines(MonoBehaviour_Instance* self);
    ManagedBool get_useGUILayout(MonoBehaviour_Instance* self);
    void set_useGUILayout(MonoBehaviour_Instance* self, ManagedBool value);
}

namespace CoroutineScriptBindings
{
    // Called when the handle is finalised; a handle without record passes null.
    void ReleaseCoroutine(VexelEngine::Coroutine_Instance* self);
}
