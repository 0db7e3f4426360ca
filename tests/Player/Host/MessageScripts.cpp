#include "tests/Player/Host/MessageScripts.h"
#include <mutex>
#include <pthread.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "tests/Mono/TestEngineClasses.h"

namespace
{
    inline constexpr char kOnTriggerStay[] = "OnTriggerStay";
    ManagedClassRecord s_Listener_Class;

    // Constructors run on the loading thread while the main thread waits for the load.
    std::mutex s_ConstructionMutex;
    std::vector<ListenerConstruction>& Constructions()
    {
        static std::vector<ListenerConstruction> constructions;
        return constructions;
    }

    void Construct(ManagedObjectHeader*, const MethodRecord*)
    {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetThreadTempAllocator();
        StackAllocator* stack = temp != nullptr ? temp->GetCurrentAllocator() : nullptr;
        std::lock_guard<std::mutex> lock(s_ConstructionMutex);
        Constructions().push_back({name, ManagedThreadCurrent() != nullptr, stack != nullptr ? stack->GetBlockSize() : 0});
    }

    void OnLevelWasLoaded(ManagedObjectHeader* self, int32_t level, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnLevelWasLoaded " + std::to_string(level));
    }
    void OnApplicationFocus(ManagedObjectHeader* self, ManagedBool focus, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnApplicationFocus " + std::to_string(int(focus)));
    }
    void OnApplicationPause(ManagedObjectHeader* self, ManagedBool paused, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnApplicationPause " + std::to_string(int(paused)));
    }
    void OnApplicationQuit(ManagedObjectHeader* self, const MethodRecord*) { RecordScriptEvent(self, "OnApplicationQuit"); }
    void OnTriggerEnter(ManagedObjectHeader* self, ManagedObjectHeader* other, const MethodRecord*)
    {
        RecordScriptEvent(self, std::string("OnTriggerEnter ") + (other != nullptr ? other->klass->name : "null"));
    }
    // Two parameters: no engine message may have them, so the cache reports it and never calls it.
    void OnCollisionEnter(ManagedObjectHeader* self, ManagedObjectHeader*, ManagedObjectHeader*, const MethodRecord*)
    {
        RecordScriptEvent(self, "OnCollisionEnter");
    }

    MethodRecord s_Constructor = MakeMethod<&Construct>(".ctor");
    MethodRecord s_Awake = MakeMethod<&RecordScriptMessage<ScriptMessageName::kAwake>>("Awake");
    MethodRecord s_OnLevelWasLoaded = MakeMethod<&OnLevelWasLoaded>("OnLevelWasLoaded");
    MethodRecord s_OnApplicationFocus = MakeMethod<&OnApplicationFocus>("OnApplicationFocus");
    MethodRecord s_OnApplicationPause = MakeMethod<&OnApplicationPause>("OnApplicationPause");
    MethodRecord s_OnApplicationQuit = MakeMethod<&OnApplicationQuit>("OnApplicationQuit");
    MethodRecord s_OnTriggerEnter = MakeMethod<&OnTriggerEnter>("OnTriggerEnter");
    MethodRecord s_OnCollisionEnter = MakeMethod<&OnCollisionEnter>("OnCollisionEnter");
    MethodRecord s_OnTriggerStay = MakeMethod<&RecordScriptMessage<kOnTriggerStay>>("OnTriggerStay");
    ManagedClassRecord* const s_IntParameter[] = {&Int32_Class};
    ManagedClassRecord* const s_BoolParameter[] = {&Boolean_Class};
    ManagedClassRecord* const s_ObjectParameter[] = {&Object_Class};
    ManagedClassRecord* const s_TwoObjectParameters[] = {&Object_Class, &Object_Class};
}

void DefineMessageScripts(ManagedImage* image)
{
    s_OnLevelWasLoaded.parameterClasses = s_IntParameter;
    s_OnApplicationFocus.parameterClasses = s_BoolParameter;
    s_OnApplicationPause.parameterClasses = s_BoolParameter;
    s_OnTriggerEnter.parameterClasses = s_ObjectParameter;
    s_OnCollisionEnter.parameterClasses = s_TwoObjectParameters;
    ManagedClassBuilder(image, s_Listener_Class, "PlayerTests", "Listener", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper))
        .Method(s_Constructor)
        .Method(s_Awake)
        .Method(s_OnLevelWasLoaded)
        .Method(s_OnApplicationFocus)
        .Method(s_OnApplicationPause)
        .Method(s_OnApplicationQuit)
        .Method(s_OnTriggerEnter)
        .Method(s_OnCollisionEnter)
        .Method(s_OnTriggerStay);
}

std::vector<ListenerConstruction> ListenerConstructions()
{
    std::lock_guard<std::mutex> lock(s_ConstructionMutex);
    return Constructions();
}
