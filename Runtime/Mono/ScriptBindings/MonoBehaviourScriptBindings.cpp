#include "Runtime/Mono/ScriptBindings/MonoBehaviourScriptBindings.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptInvoke.h"

namespace MonoBehaviourScriptBindings
{
    namespace
    {
        MonoBehaviour& Self(MonoBehaviour_Instance* self) { return ScriptingObjectToNative<MonoBehaviour>(self); }

        // The coroutine calls check the receiver themselves: a script component with an instance id.
        MonoBehaviour& CoroutineOwner(MonoBehaviour_Instance* self, const char* message)
        {
            MonoBehaviour* behaviour = dynamic_pptr_cast<MonoBehaviour>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObject>(self)));
            if (behaviour == nullptr || behaviour->GetInstanceID() == 0)
                ScriptingRaiseArgumentException("%s", message);
            return *behaviour;
        }

        const char* const kStartMessage = "Coroutines can only be started from a MonoBehaviour";
        const char* const kStopMessage = "Coroutines can only be stopped on a MonoBehaviour";

        Coroutine_Instance* AsHandle(ScriptingObject coroutine) { return reinterpret_cast<Coroutine_Instance*>(coroutine); }
    }

    void Invoke(MonoBehaviour_Instance* self, ManagedString* methodName, float time) { InvokeRepeating(self, methodName, time, 0.0f); }

    void InvokeRepeating(MonoBehaviour_Instance* self, ManagedString* methodName, float time, float repeatRate)
    {
        MonoBehaviour& behaviour = Self(self);
        if (!InvokeDelayed(behaviour, ScriptingStringArgument(methodName).c_str(), time, repeatRate))
            ScriptingRaiseEngineException("Invoke repeat rate has to be larger than 0.00001F)");
    }

    void CancelInvoke(MonoBehaviour_Instance* self, ManagedString* methodName)
    {
        MonoBehaviour& behaviour = Self(self);
        ::CancelInvoke(behaviour, ScriptingStringArgument(methodName).c_str());
    }

    void Internal_CancelInvokeAll(MonoBehaviour_Instance* self) { ::CancelInvoke(Self(self), nullptr); }

    ManagedBool IsInvoking(MonoBehaviour_Instance* self, ManagedString* methodName)
    {
        MonoBehaviour& behaviour = Self(self);
        return ScriptingBool(::IsInvoking(behaviour, ScriptingStringArgument(methodName).c_str()));
    }

    ManagedBool Internal_IsInvokingAll(MonoBehaviour_Instance* self) { return ScriptingBool(::IsInvoking(Self(self), nullptr)); }

    Coroutine_Instance* StartCoroutine_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine)
    {
        ScriptingCheckNotNull(routine);
        return AsHandle(CoroutineOwner(self, kStartMessage).StartCoroutineFromEnumeratorManaged(routine));
    }

    Coroutine_Instance* StartCoroutine(MonoBehaviour_Instance* self, ManagedString* methodName, ManagedObjectHeader* value)
    {
        ScriptingCheckNotNull(methodName);
        MonoBehaviour& behaviour = CoroutineOwner(self, kStartMessage);
        // A private copy: the coroutine outlives the managed string's pinning.
        const EngineString name = ScriptingStringArgument(methodName);
        return AsHandle(behaviour.StartCoroutineManaged(name.c_str(), value));
    }

    void StopCoroutine(MonoBehaviour_Instance* self, ManagedString* methodName)
    {
        MonoBehaviour& behaviour = Self(self);
        behaviour.StopCoroutineByName(ScriptingStringArgument(methodName).c_str());
    }

    void StopCoroutineViaEnumerator_Auto(MonoBehaviour_Instance* self, ManagedObjectHeader* routine)
    {
        ScriptingCheckNotNull(routine);
        CoroutineOwner(self, kStopMessage).StopCoroutineByEnumerator(routine);
    }

    void StopCoroutine_Auto(MonoBehaviour_Instance* self, Coroutine_Instance* routine)
    {
        ScriptingNativeRecordWrapper* handle = reinterpret_cast<ScriptingNativeRecordWrapper*>(ScriptingCheckNotNull(routine));
        Coroutine* coroutine = static_cast<Coroutine*>(ScriptingCheckNotNull(handle->nativeRecord));
        CoroutineOwner(self, kStopMessage).StopCoroutine(coroutine);
    }

    void StopAllCoroutines(MonoBehaviour_Instance* self) { Self(self).StopAllCoroutines(); }
    ManagedBool get_useGUILayout(MonoBehaviour_Instance* self) { return ScriptingBool(Self(self).GetUseGUILayout()); }
    void set_useGUILayout(MonoBehaviour_Instance* self, ManagedBool value) { Self(self).SetUseGUILayout(value != 0); }
}

namespace CoroutineScriptBindings
{
    void ReleaseCoroutine(VexelEngine::Coroutine_Instance* self)
    {
        ScriptingNativeRecordWrapper* handle = reinterpret_cast<ScriptingNativeRecordWrapper*>(self);
        if (handle == nullptr)
            return;
        // Cleared first: the handle holds the record once, however often its release is called.
        Coroutine* coroutine = static_cast<Coroutine*>(handle->nativeRecord);
        handle->nativeRecord = nullptr;
        Coroutine::ReleaseFromManaged(coroutine);
    }
}
