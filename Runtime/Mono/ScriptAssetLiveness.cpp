#include "Runtime/Mono/ScriptAssetLiveness.h"
#include <climits>
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Serialization/ObjectLifetime/UnloadUnusedAssets.h"

namespace
{
    // One sweep at a time, on the main thread.
    LivenessState* s_State = nullptr;

    // Every reachable managed engine object carries the instance id of its native object.
    void MarkManagedObjectsCallback(ManagedObjectHeader** objects, int32_t count, void* userData)
    {
        GarbageCollector& collector = *static_cast<GarbageCollector*>(userData);
        for (int32_t i = 0; i < count; ++i)
            GarbageCollectorMark(ScriptingObjectGetInstanceID(objects[i]), collector);
    }

    void Begin(GarbageCollector& collector, size_t capacity)
    {
        // Without the engine's Object class no managed object can be told to be an engine object.
        ScriptingClassPtr objectClass = GetCommonScriptingClasses().object;
        if (objectClass == nullptr || s_State != nullptr)
            return;
        const int32_t batch = capacity == 0 ? 1 : capacity > size_t(INT32_MAX) ? INT32_MAX : int32_t(capacity);
        s_State = LivenessBegin(objectClass, batch, &MarkManagedObjectsCallback, &collector, nullptr, nullptr);
    }

    void MarkFromStatics()
    {
        if (s_State != nullptr)
            LivenessFromStatics(s_State);
    }

    void TraverseScriptBehaviour(Object& object, GarbageCollector& collector)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(object);
        GarbageCollectorMark(behaviour.GetScriptReference().GetInstanceID(), collector);
        if (s_State == nullptr)
            return;
        if (ScriptingObject instance = behaviour.GetInstance())
            LivenessFromRoot(instance, s_State);
        const ListNode<Coroutine>& head = behaviour.GetCoroutineList();
        for (const ListNode<Coroutine>* node = head.next; node != nullptr && node != &head; node = node->next)
            if (ScriptingObject enumerator = node->owner->GetEnumerator())
                LivenessFromRoot(enumerator, s_State);
    }

    void End()
    {
        if (s_State == nullptr)
            return;
        LivenessEnd(s_State);
        s_State = nullptr;
    }

    void WillUnloadScriptBehaviour(Object& behaviour)
    {
        static_cast<MonoBehaviour&>(behaviour).WillUnloadScriptableObject();
    }
}

void InstallScriptAssetLiveness()
{
    ManagedLivenessHooks hooks = {};
    hooks.begin = &Begin;
    hooks.markFromStatics = &MarkFromStatics;
    hooks.traverseScriptBehaviour = &TraverseScriptBehaviour;
    hooks.end = &End;
    hooks.willUnloadScriptBehaviour = &WillUnloadScriptBehaviour;
    SetManagedLivenessHooks(hooks);
}

void UninstallScriptAssetLiveness() { SetManagedLivenessHooks(ManagedLivenessHooks()); }
