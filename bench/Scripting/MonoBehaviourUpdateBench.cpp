// The cost of one script Update call through the update manager, over 1,000 script components.
#include <benchmark/benchmark.h>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"

namespace
{
    ManagedClassRecord s_EngineObject;
    ManagedClassRecord s_Component;
    ManagedClassRecord s_MonoBehaviour;
    ManagedClassRecord s_Counter;
    int64_t s_Updates = 0;

    void CounterUpdate(ManagedObjectHeader*, const MethodRecord*) { ++s_Updates; }
    MethodRecord s_Update = MakeMethod<&CounterUpdate>("Update");

    void DefineClasses(ManagedImage* image)
    {
        const uint32_t size = sizeof(ScriptingObjectWrapper);
        ManagedClassBuilder(image, s_EngineObject, "VexelEngine", "Object", &Object_Class, size);
        ManagedClassBuilder(image, s_Component, "VexelEngine", "Component", &s_EngineObject, size);
        ManagedClassBuilder(image, s_MonoBehaviour, "VexelEngine", "MonoBehaviour", &s_Component, size);
        ManagedClassBuilder(image, s_Counter, "Bench", "Counter", &s_MonoBehaviour, size).Method(s_Update);
    }
    ManagedImage s_Image = {"VexelEngine.dll", &DefineClasses, nullptr, nullptr};

    void StartEngine()
    {
        static bool started = false;
        if (started)
            return;
        started = true;
        StaticCallbackRegistry::RunInitCallbacks();
        RegisterObjectClassesWithTransfers();
        RegisterMonoBehaviourClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        ManagerTable::InitializeClassIDs(GetManagerTable());
        RegisterMonoScriptClasses();
        RegisterManagedImage(&s_Image);
        // The program's metadata file also holds the engine script assembly's rows.
        RegisterScriptApiMetadata();
        ManagedRuntimeStart(VEXEL_MANAGED_METADATA_FILE);
        ManagedImage* images[] = {&s_Image};
        ScriptingSetAssemblyImages(images, 1);
        InstallScriptingWrapperHooks();
        GetCommonScriptingClasses();
        FillBuiltinScriptingClasses();
        GetScriptingManager().RebuildClassIDToScriptingClass();
    }

    void BM_MonoBehaviourUpdate(benchmark::State& state)
    {
        StartEngine();
        const int count = static_cast<int>(state.range(0));
        GameObject* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kRegisterLocking));
        gameObject->Activate();
        std::vector<MonoBehaviour*> behaviours;
        for (int i = 0; i < count; ++i)
        {
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
            behaviour->SetScriptClass(&s_Counter);
            gameObject->AddComponentInternal(behaviour);
            behaviours.push_back(behaviour);
        }
        s_Updates = 0;
        for (auto _ : state)
            GetBehaviourManager().Update();
        state.SetItemsProcessed(s_Updates);
        state.counters["ns_per_update"] =
            benchmark::Counter(static_cast<double>(s_Updates), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        for (MonoBehaviour* behaviour : behaviours)
            Object::DeleteObject(behaviour);
        Object::DeleteObject(gameObject);
    }
    BENCHMARK(BM_MonoBehaviourUpdate)->Arg(1000);
}

BENCHMARK_MAIN();
