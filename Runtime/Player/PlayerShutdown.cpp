#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Serialization/AssetBundles/AssetBundle.h"
#include "Runtime/Serialization/AssetBundles/BackgroundWorkers.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/Screenshot/Screenshot.h"
#include "Runtime/Mono/ScriptAssetLiveness.h"
#include "Runtime/Mono/ScriptInitializeOnLoad.h"
#include "Runtime/Mono/ScriptDrivenProperties.h"
#include "Runtime/Mono/ScriptNativeMessages.h"
#include "Runtime/Mono/ScriptSerialization/ScriptGUIStyleValue.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectQueries.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerSettingsHooksInstall.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Player/PlayerGIViews.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Player/PlayerLoopInstallation.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"

namespace
{
    PlayerShutdownHooks s_Hooks = {}; // main thread only

    // Hide-flag value 4: the object is kept out of the scene's own destruction.
    constexpr int kHideFlagDontSave = 4;

    // In memory only: an object deleted by an earlier step is never loaded again.
    Object* FindInMemory(InstanceID id) { return FindObjectIncludingThreadLoaded(id, 1); }

    template<class Keep>
    void DestroyGameObjects(Keep keep)
    {
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        Object::FindAllDerivedObjectIDs(GameObject::kClassID, ids, false);
        for (InstanceID id : ids)
        {
            Object* object = FindInMemory(id);
            if (object != nullptr && !keep(*object))
                DestroyObjectHighLevel(object, 0);
        }
    }

    // Lock held by the caller.
    template<class Keep>
    void DeleteObjects(Keep keep)
    {
        dynamic_array<InstanceID> ids(kMemTempAlloc);
        Object::FindAllDerivedObjectIDs(Object::kClassID, ids, false);
        for (InstanceID id : ids)
        {
            Object* object = FindInMemory(id);
            if (object != nullptr && !keep(*object))
                Object::DeleteObjectInternal(object);
        }
    }

    bool IsManager(const Object& object) { return object.IsDerivedFrom(GameManager::kClassID); }
    bool IsDontSave(const Object& object) { return (object.GetHideFlags() & kHideFlagDontSave) != 0; }
}

void SetPlayerShutdownHooks(const PlayerShutdownHooks& hooks) { s_Hooks = hooks; }

bool SendApplicationQuit(bool force)
{
    (void)force; // no script can cancel the quit
    if (!IsManagerContextSlotFilled(kPlayerSettings))
        return true;
    if (InputManager* input = GetInputManagerPtr())
        input->SetQuitRequested();
    MessageData data;
    SendMessageToAllActiveGameObjects(kMsgOnApplicationQuit, data);
    if (IAudio* audio = GetIAudio())
        audio->BroadcastQuit();
    for (int slot : {int(kNetworkManager), int(kMasterServerInterface)})
        if (GameManager* manager = GetManagerFromContext(slot))
            manager->OnQuit();
    if (ScreenManager* screen = GetScreenManager())
    {
        screen->SetShowCursor(true);
        screen->SetCursorInsideWindow(false);
        screen->SetCursorLockMode(kCursorLockNone);
        screen->SetAllowCursorLock(false);
    }
    GetPreloadManager().Stop();
    return true;
}

void CleanupAllObjects()
{
    GetEngineEventCallbacks().startCleanupAllObjects.Invoke();

    // Cached text layouts go before the scene's objects (their meshes are objects too).
    if (ITextRendering* text = GetITextRendering())
        text->FlushTextMeshGenerators();
    // Scene objects first, through the high-level destruction (messages, hierarchy).
    DestroyGameObjects([](const Object& object) { return object.IsPersistent() || IsDontSave(object); });
    DestroyGameObjects([](const Object& object) { return object.IsPersistent(); });
    // Materials let go of their sheets' contents while the device still exists.
    Vexel::Material::ClearAllMaterialProperties();

    // Loading takes the persistent manager's file lock before the object lock; the managers are
    // made unpersistent below under both, so the file lock is taken first here too.
    struct FileLock
    {
        explicit FileLock(PersistentManager* files) : manager(files)
        {
            if (manager != nullptr)
                manager->Lock();
        }
        ~FileLock()
        {
            if (manager != nullptr)
                manager->Unlock();
        }
        PersistentManager* manager;
    } fileLock(GetPersistentManager());
    ObjectMapAutoLock lock;
    DestroyAllTemporaryRenderTextures();
    DeleteObjects([](const Object& object) { return IsManager(object) || IsDontSave(object); });
    GetEngineEventCallbacks().beforeDeleteNonManagerObjects.Invoke();
    DeleteObjects([](const Object& object) { return IsManager(object); });

    // Managers in reverse slot order; the player settings (slot 0) go with the rest.
    IPersistentManager* persistent = GetIPersistentManager();
    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        Object::DeleteObjectInternal(manager);
        SetManagerInContext(slot, nullptr);
    }
    DeleteObjects([](const Object&) { return false; });
    // A screenshot still being written is finished before the process can end.
    WaitForScreenshotThread();
}

void CleanupEngine()
{
    if (IsGfxDeviceCreated())
        GetGfxDevice()->FlushCommands();
    // Transfers still running stop first: their callbacks feed downloads and bundle streams.
    WWW::CancelAllInFlight();
    // Bundles still loaded give their archives and stored data back before every object goes.
    UnloadAllAssetBundles();
    // The probes' pool lets go of its textures, which the object clean-up deletes.
    DestroyReflectionProbes();
    // Realtime GI lets go of its systems and deletes its atlas textures while they exist.
    GetPlayerLoopHooks().RealtimeGIUpdate = nullptr;
    RemoveRealtimeGIViews();
    CleanupRealtimeGI();
    CleanupAllObjects();
    Object::CleanupAllClasses();
    RunModuleCleanupCallbacks();
    SetAudioPluginRegistry(nullptr);
    ReleaseSkyboxBuffers();
    ForgetGrabTextures();
    DestroyTemporaryRenderTexturePool();
    CleanupEngineGraphics();
    CleanupBatchDelete();
    StopBackgroundWorkers();
    CleanupJobSystem();
    ReleaseScreenManager();
    UninstallPlayerLoopSteps();
    UninstallScriptNativeMessageReceiver();
    UninstallScriptAssetLiveness();
    UninstallScriptInitializeOnLoad();
    UninstallScriptDrivenProperties();
    SetScriptGUIStyleClassGetter(nullptr);
    SetScriptGUIStyleOperations(nullptr);
    UninstallCameraRenderLoop();
    SetRendererNeedsForwardLightsFunction(nullptr);
    Texture::SetTexturesReloadedHook(nullptr);
    SetShaderVariantCollectionWarmUp(nullptr);
    UninstallPlayerSettingsHooks();
}

bool PlayerCleanup(bool force)
{
    ForcePlayerPauseState(kPlayerPausedInBackground);
    SendApplicationQuit(force);
    GetEngineEventCallbacks().beforePlayerCleanup.Invoke();
    HardwareInfoReporter::Cleanup();
    DestroyPreloadManager();
    if (s_Hooks.syncPlayerPrefs != nullptr)
        s_Hooks.syncPlayerPrefs();
    CleanupEngine();
    CleanupScriptingRuntime();
    if (s_Hooks.cleanupPlatformInput != nullptr)
        s_Hooks.cleanupPlatformInput();
    // Destroys the asynchronous read manager as well.
    CleanupPersistentManager();
    if (GetAsyncReadManager() != nullptr)
        DestroyAsyncReadManager();
    return true;
}
