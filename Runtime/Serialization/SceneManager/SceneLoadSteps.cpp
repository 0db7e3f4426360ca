#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"

namespace
{
    SceneLoadHooks s_Hooks;

    // Hide-flag value 4 keeps an object through scene changes; bit 16 of the header.
    const int kHideFlagDontUnload = 4;
    // The delayed calls that wait for a level load.
    const int kDelayedCallLevelLoadedPass = 16;

    bool IsKeptThroughSceneChange(const Object& object)
    {
        return (object.GetHideFlags() & kHideFlagDontUnload) != 0 || object.IsPersistent();
    }
}

void SetSceneLoadHooks(const SceneLoadHooks& hooks) { s_Hooks = hooks; }
const SceneLoadHooks& GetSceneLoadHooks() { return s_Hooks; }

void PostLevelLoad()
{
    GetEngineEventCallbacks().sceneLoadCompleted.Invoke();
    if (s_Hooks.garbageCollectTemporaryRenderTextures != nullptr)
        s_Hooks.garbageCollectTemporaryRenderTextures(0);
    if (s_Hooks.invalidateGraphicsState != nullptr)
        s_Hooks.invalidateGraphicsState();
    ClearLogMessagesOnce();
    if (s_Hooks.collectManagedGarbage != nullptr)
        s_Hooks.collectManagedGarbage();
    if (s_Hooks.updateDirtyRenderers != nullptr)
        s_Hooks.updateDirtyRenderers();
    if (GameManager* physics = GetManagerFromContext(kPhysicsManager))
        physics->AwakeAfterLoad(0);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(kDelayedCallLevelLoadedPass);
    if (s_Hooks.reapplyQualityLevel != nullptr)
        s_Hooks.reapplyQualityLevel();
}

void CollectSceneGameObjects(dynamic_array<InstanceID>& out)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjects(GameObject::kClassID, gameObjects, false);
    for (Object* object : gameObjects)
        if (!IsKeptThroughSceneChange(*object))
            out.push_back(object->GetInstanceID());
}

void UnloadPreviousSceneObjects()
{
    // On the device clock, which a virtual clock holds still within a frame.
    const uint64_t start = mach_absolute_time();
    dynamic_array<InstanceID> ids(kMemTempAlloc);
    CollectSceneGameObjects(ids);
    for (InstanceID id : ids)
    {
        GameObject* gameObject = dynamic_pptr_cast<GameObject>(IDToPointer(id));
        if (gameObject == nullptr)
            continue;
        Transform* transform = gameObject->GetTransformPtr();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectHighLevel(gameObject, 0);
    }
    // Children of the roots are gone by now; what is left had no reachable root.
    for (InstanceID id : ids)
        if (Object* object = IDToPointer(id))
            DestroyObjectHighLevel(object, 0);

    GetRuntimeSceneManager().UnloadAllScenes();
    GetEngineEventCallbacks().afterPreviousSceneDestroyed.Invoke();

    const double seconds = MachTimeTicksToSeconds(mach_absolute_time() - start);
    ConsolePrintf("UnloadTime: %f ms\n", double(float(seconds) * 1000.0f));
}
