#include "tests/Player/Host/LifetimeScripts.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/ResourceManager.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "tests/Mono/TestEngineClasses.h"

namespace
{
    ManagedClassRecord s_AssetKeeper_Class;
    ManagedClassRecord s_KeeperRoutine_Class;
    ManagedClassRecord s_EarlyWaker_Class;
    ManagedClassRecord s_LateWaker_Class;
    ManagedClassRecord s_LoadHooks_Class;

    struct AssetKeeperObject : ScriptingObjectWrapper
    {
        ManagedObjectHeader* kept;
    };
    struct KeeperRoutineObject : ManagedObjectHeader
    {
        ManagedObjectHeader* kept;
    };

    // What a script reaches through the resources: the asset's managed wrapper.
    ManagedObjectHeader* LoadResource(const char* path) { return GetManagedWrapper(FindResourceByPath(path, kClassID_TextAsset)); }

    void Keeper_Awake(AssetKeeperObject* self, const MethodRecord*)
    {
        RecordScriptEvent(self, "AssetKeeper.Awake");
        self->kept = LoadResource("lifetime/keptbyfield");
        if (Component* component = dynamic_pptr_cast<Component>(ScriptingObjectGetCachedPtr(self)))
            GetRuntimeSceneManager().DontDestroyOnLoad(component->GetGameObjectPtr());
    }
    ManagedObjectHeader* Keeper_Start(AssetKeeperObject* self, const MethodRecord*)
    {
        RecordScriptEvent(self, "AssetKeeper.Start");
        KeeperRoutineObject* routine = static_cast<KeeperRoutineObject*>(NewManagedObject(&s_KeeperRoutine_Class));
        routine->kept = LoadResource("lifetime/keptbycoroutine");
        return routine;
    }
    // Waits a frame at every step, for ever.
    ManagedBool Routine_MoveNext(KeeperRoutineObject*, const MethodRecord*) { return 1; }
    ManagedObjectHeader* Routine_get_Current(KeeperRoutineObject*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(KeeperRoutineObject*, const MethodRecord*) {}

    template<const char* Text>
    void Record(ManagedObjectHeader* self, const MethodRecord*) { RecordScriptEvent(self, Text); }
    template<const char* Text>
    void RecordStatic(void*, const MethodRecord*) { RecordScriptEvent(nullptr, Text); }
    void WithParameter(void*, int32_t, const MethodRecord*) { RecordScriptEvent(nullptr, "LoadHooks.WithParameter"); }

    constexpr char kEarlyAwake[] = "EarlyWaker.Awake";
    constexpr char kLateAwake[] = "LateWaker.Awake";
    constexpr char kBefore[] = "LoadHooks.BeforeSceneLoad";
    constexpr char kAfter[] = "LoadHooks.AfterSceneLoad";

    MethodRecord s_KeeperAwake = MakeMethod<&Keeper_Awake>("Awake");
    MethodRecord s_KeeperStart = MakeMethod<&Keeper_Start>("Start", 0, &IEnumerator_Class);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", 0, &Boolean_Class);
    MethodRecord s_GetCurrent = MakeMethod<&Routine_get_Current>("get_Current", 0, &Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset");
    MethodRecord s_EarlyAwake = MakeMethod<&Record<kEarlyAwake>>("Awake");
    MethodRecord s_LateAwake = MakeMethod<&Record<kLateAwake>>("Awake");
    MethodRecord s_BeforeSceneLoad = MakeMethod<&RecordStatic<kBefore>>("BeforeSceneLoad", kMethodStatic);
    MethodRecord s_AfterSceneLoad = MakeMethod<&RecordStatic<kAfter>>("AfterSceneLoad", kMethodStatic);
    MethodRecord s_WithParameter = MakeMethod<&WithParameter>("WithParameter", kMethodStatic);
    ManagedClassRecord* const s_IntParameter[] = {&Int32_Class};
}

void DefineLifetimeScripts(ManagedImage* image)
{
    s_WithParameter.parameterClasses = s_IntParameter;
    const char* ns = "PlayerTests";
    ManagedClassBuilder(image, s_AssetKeeper_Class, ns, "AssetKeeper", &EngineMonoBehaviour_Class, sizeof(AssetKeeperObject))
        .Field("kept", offsetof(AssetKeeperObject, kept), kTypeClass, &EngineTextAsset_Class, kFieldAttrPrivate)
        .Method(s_KeeperAwake)
        .Method(s_KeeperStart);
    ManagedClassBuilder(image, s_KeeperRoutine_Class, ns, "KeeperRoutine", &Object_Class, sizeof(KeeperRoutineObject))
        .Field("kept", offsetof(KeeperRoutineObject, kept), kTypeClass, &EngineTextAsset_Class, kFieldAttrPrivate)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorMoveNext), s_MoveNext)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorGetCurrent), s_GetCurrent)
        .Virtual(int(kObjectVirtualSlotCount) + int(kEnumeratorReset), s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_EarlyWaker_Class, ns, "EarlyWaker", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper)).Method(s_EarlyAwake);
    ManagedClassBuilder(image, s_LateWaker_Class, ns, "LateWaker", &EngineMonoBehaviour_Class, sizeof(ScriptingObjectWrapper)).Method(s_LateAwake);
    ManagedClassBuilder(image, s_LoadHooks_Class, ns, "LoadHooks", &Object_Class, sizeof(ManagedObjectHeader))
        .Method(s_BeforeSceneLoad)
        .Method(s_AfterSceneLoad)
        .Method(s_WithParameter);
}

void ClearAssetKeeperField(ScriptingObject keeper)
{
    if (keeper != nullptr && ScriptingObjectGetClass(keeper) == &s_AssetKeeper_Class)
        static_cast<AssetKeeperObject*>(keeper)->kept = nullptr;
}
