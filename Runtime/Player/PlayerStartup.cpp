#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/PlayerScriptBindings.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimationStateScriptBindings.h"
#include "Runtime/Audio/AudioEffectDefinition.h"
#include "Runtime/Serialization/AssetBundles/AssetBundleLoadOperation.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioScriptBindings.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Foundation/Utilities/EngineVersion.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Sprites/SpriteRectTransformShape.h"
#include "Runtime/Mono/ScriptAssetLiveness.h"
#include "Runtime/Mono/ScriptInitializeOnLoad.h"
#include "Runtime/Mono/ScriptDrivenProperties.h"
#include "Runtime/Mono/ScriptNativeMessages.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Lifetime/BatchDelete.h"
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Shaders/ClientShaderServicesInstall.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Shaders/ShaderTimeValues.h"
#include "Runtime/Graphics/Shaders/ShaderVariantCollection.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureModule.h"
#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/IMGUI/GUIStyleScriptTransfer.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include "Runtime/Director/PlayableScriptBindings.h"
#include "Runtime/Network/ConnectSettingsScriptBindings.h"
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"
#include "Runtime/Network/NetworkModules.h"
#include "Runtime/Particles/ParticleSystemScriptBindings.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DInternalCalls.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Player/PlayerGIViews.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Player/AsyncUploadReads.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/PlayerLoopInstallation.h"
#include "Runtime/Player/PlayerSettingsHooksInstall.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Text/TextScriptBindings.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SceneManager/LoadSceneOperation.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Serialization/SceneManager/SceneLoadSteps.h"

namespace
{
    // Main thread only.
    bool s_GraphicsInitialized = false;
    // The device's GL version against what its level needs (empty when accepted).
    const char* CheckDeviceGPUVersion()
    {
        static std::string message;
        message = CheckGPUMinimumVersion(GetGraphicsCaps());
        return message.c_str();
    }
    GPUSupportCheck s_GPUSupportCheck = &CheckDeviceGPUVersion;

    const char* const kGlobalManagersFile = "globalgamemanagers";
    const char* const kGlobalManagersAssetsFile = "globalgamemanagers.assets";
    const char* const kFirstLevelFile = "level0";
    const char* const kFirstSharedAssetsFile = "sharedassets0.assets";

    // Why the data file at path cannot be read, or null when it can.
    const char* UnreadableReason(const std::string& path)
    {
        FileEntry entry(path);
        if (!entry.Exists())
            return "it does not exist";
        if (entry.IsDirectory())
            return "it is a folder, not a file";
        FileAccessor file;
        if (!file.Open(entry, kFileOpenRead, 0))
            return file.GetEntry().GetError() == kFileErrorAccessDenied ? "permission denied" : "it could not be opened";
        return nullptr;
    }

    // A scene may have no shared assets file, so the scene load takes one it cannot open for an
    // absent one and goes on without it. One that is there but cannot be read is named, with why.
    void ReportUnreadableSharedAssets(const char* name)
    {
        const std::string path = ToAbsolutePath(name);
        if (!FileEntry(path).Exists())
            return;
        if (const char* reason = UnreadableReason(path))
            ErrorString(FormatString("Cannot read the shared assets file '%s': %s; the first scene loads without it.", PathForLog(path).c_str(), reason).c_str());
    }

    // The statically linked engine modules, in their fixed order (Animation, Audio,
    // CloudWebServices, ParticleSystem, Physics, Physics2D, TextRendering, VexelAnalytics,
    // VexelConnect, IMGUI), of which only those built are linked: each registrar adds the module's
    // callbacks to the engine-module arrays, so it publishes its interface at engine start.
    void RegisterPlayerStaticModules(EngineModuleCallbacks& callbacks)
    {
        RegisterAnimationModule(callbacks);
        RegisterAudioModule(callbacks);
        RegisterParticleSystemModule(callbacks);
        RegisterPhysicsModule(callbacks);
        RegisterPhysics2DModule(callbacks);
        RegisterTextRenderingModule(callbacks);
        RegisterVexelAnalyticsModule(callbacks);
        RegisterVexelConnectModule(callbacks);
        RegisterIMGUIModule(callbacks);
    }

    // The audio module's native effects: those the linked native plug-ins offer.
    const AudioPluginRegistry s_AudioPluginRegistry = {&GetNativePluginCount, &GetPluginAudioEffectDefinitions};

    void BroadcastAudioSceneLoad()
    {
        if (IAudio* audio = GetIAudio())
            audio->BroadcastSceneLoad();
    }

    // Textures unloaded or uploaded again: procedural materials unload and regenerate their
    // outputs (behaviour 3 uploads them again), and the sprites' texture coordinates go stale.
    void AfterTexturesReloaded(bool unload, bool reload)
    {
        ProceduralMaterial::ReloadAll(unload, reload);
        Sprite::MarkAllSpritesDirty();
    }

    void ClearIntermediateRenderersAfterRender()
    {
        if (GetPlayerLoopSteps().ClearIntermediateRenderers != nullptr)
            GetPlayerLoopSteps().ClearIntermediateRenderers();
    }
}

namespace
{
void DestroyRuntimeFileSystem()
{
    DestroyFileSystem();
    FileSystem::SetDataFolder("");
}
}

void InstallPlayerRuntimeHooks() { SetRuntimeFileSystemHooks(&CreateFileSystem, &DestroyRuntimeFileSystem); }

void SetGPUSupportCheck(GPUSupportCheck check) { s_GPUSupportCheck = check; }

bool InitializeEngine()
{
    CurrentThread::RecordAsMainThread();
    InitializeBatchDelete();
    // Registers every class and builds the class tables.
    RegisterPlayerClasses();
    if (GetAsyncReadManager() == nullptr)
        CreateAsyncReadManager();
    InitializeMessageIdentifiers();
    ManagerTable::InitializeClassIDs(GetManagerTable());
    CreateTemporaryRenderTexturePool();
    // Reflection probes, with the release of their pooled textures when the active scene changes.
    CreateReflectionProbes();
    // Realtime GI: the kit allocator and the runtime manager as IEnlighten, stepped by the player
    // loop's GI hook.
    InitializeRealtimeGI(QueryProcessorCount());
    GetPlayerLoopHooks().RealtimeGIUpdate = &RealtimeGIUpdate;
    InstallRealtimeGIViews();
    SetRegisterStaticModules(&RegisterPlayerStaticModules);
    RunModuleInitializeCallbacks();
    InitScreenManager();
    // The player and quality settings read the capabilities, the device, the cursor images and
    // the preferences from the moment they load.
    InstallPlayerSettingsHooks();
    Object::CallInitializeClassCallbacks();
    // Messages from native plugins reach the scripts of the game objects they name.
    InstallScriptNativeMessageReceiver();
    // The unused-asset sweep keeps what scripts reach; marked script methods run at scene loads.
    InstallScriptAssetLiveness();
    InstallScriptInitializeOnLoad();
    // Rect transforms have managed layout code re-apply what it drives.
    InstallScriptDrivenProperties();
    // A rect transform reset on a sprite renderer's game object takes the sprite's size and pivot.
    InstallSpriteRectTransformShape();
    // The internal calls whose engine side lies above the scripting layer.
    RegisterCameraInternalCalls();
    RegisterGraphicsInternalCalls();
    RegisterPhysicsInternalCalls();
    RegisterPhysics2DInternalCalls();
    // Texture uploads, the device's capabilities finishing step and the quality level's texture
    // settings, before the device is made.
    InstallTextureModule();
    // Textures uploaded again reach the procedural materials and the sprites.
    Texture::SetTexturesReloadedHook(&AfterTexturesReloaded);
    RegisterTextureInternalCalls();
    RegisterAudioInternalCalls();
    SetAudioPluginRegistry(&s_AudioPluginRegistry);
    // A single-mode scene load tells the audio module it unloads everything.
    SceneLoadHooks sceneHooks = GetSceneLoadHooks();
    sceneHooks.broadcastAudioSceneLoad = &BroadcastAudioSceneLoad;
    SetSceneLoadHooks(sceneHooks);
    RegisterMeshInternalCalls();
    RegisterRendererInternalCalls();
    RegisterTextInternalCalls();
    RegisterIMGUIInternalCalls();
    RegisterLightingInternalCalls();
    RegisterParticlesInternalCalls();
    RegisterDirectorInternalCalls();
    RegisterAnimationInternalCalls();
    RegisterNetworkInternalCalls();
    // Script fields of the GUI's style class move through the GUI's native styles.
    SetScriptGUIStyleClassGetter(&GetGUIModuleStyleClass);
    SetScriptGUIStyleOperations(&GetGUIStyleScriptOperations());
    // Shaders find each other by name, share the error shader's form and queue failed passes.
    Shader::InstallShaderAssetServices();
    // A threaded device client prepares shader parameters through the shader layer.
    InstallClientShaderServices();
    RegisterShaderInternalCalls();
    RegisterMaterialInternalCalls();
    // SystemInfo's graphics capabilities, the screenshot request and the run-in-background setting.
    RegisterGraphicsCapsInternalCalls();
    RegisterPlayerInternalCalls();
    // The graphics settings warm up their preloaded shader variant collections.
    SetShaderVariantCollectionWarmUp(&WarmUpShaderVariantCollection);
    // Cameras reach their render loops and their depth textures' passes, grab passes the current
    // camera and the temporary pool, and scripts' temporary render textures the pool.
    InstallCameraRenderLoop();
    // On the deferred paths the materials say which renderers the forward loop lights.
    SetRendererNeedsForwardLightsFunction(&Vexel::RendererNeedsForwardLights);
    // Downloads whose data is an archive stream into a bundle load.
    InstallAssetBundleLoading();
    return true;
}

bool PlayerInitEngineNoGraphics(const char* dataFolder, const char* applicationFolder)
{
    // Resolved before it becomes the folder that relative names resolve against.
    const std::string data = GetFileSystem().ToAbsolutePath(dataFolder != nullptr ? dataFolder : "");
    const std::string application = applicationFolder != nullptr ? applicationFolder : "";

    // The data folder is where relative file names (the player data) resolve.
    FileSystem::SetDataFolder(data);
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr)
        persistent = CreatePathNamePersistentManager();

    // The built-in resource files, addressed by their virtual names.
    persistent->SetPathRemap("library/vexel default resources", application + "/" + "Data/vexel default resources");
    persistent->SetPathRemap("resources/vexel_builtin_extra", "Resources/vexel_builtin_extra");

    if (!InitializeEngine())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }

    GetFileSystem().MountPlayerDataArchive(data.c_str(), JoinPath(data, "data.vexel3d").c_str());

    const std::string managersPath = JoinPath(data, kGlobalManagersFile);
    if (!FileExists(managersPath))
    {
        ConsolePrintf("No GlobalGameManagers file was found, quitting player!\n");
        const char* reason = UnreadableReason(managersPath);
        ConsolePrintf("Cannot read '%s': %s.\n", PathForLog(managersPath).c_str(), reason != nullptr ? reason : "it is not a file");
        return false;
    }

    const EngineString error = LoadFirstGlobalManagers(kGlobalManagersFile);
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        ConsolePrintf("'%s': the engine settings it holds could not be loaded.\n", PathForLog(managersPath).c_str());
        return false;
    }

    InstallPlayerLoopSteps();
    GetEngineEventCallbacks().initializedEngineNoGraphics.Invoke();
    return true;
}

bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    ConsolePrintf("Initialize engine version: %s\n", GetEngineVersionString());
    InitJobSystem();
    CreatePlayerAsyncUploadManager();
    Tincture::InitGlobalMaximumLOD();
    // The game object's post-initialise callback builds the message handler tables; building
    // them a second time would start again from the registrations it has already consumed.
    Object::CallPostInitializeClassCallbacks();
    InitializeBuiltinResources();
    // The built-in shaders, then the shaders loaded before the device could parse them.
    Shader::GetDefault();
    Shader::GetClearShader();
    Shader::ParseShadersWaitingForDevice();
    CreateBuiltinTextures();
    if (GraphicsSettings* settings = GetGraphicsSettingsPtr())
        settings->WarmUpPreloadedShaders();
    GetEngineEventCallbacks().unusedEvent24.Register(&ClearIntermediateRenderersAfterRender);
    s_GraphicsInitialized = true;
    GetEngineEventCallbacks().initializedEngineGraphics.Invoke();
    return true;
}

bool IsEngineGraphicsInitialized() { return s_GraphicsInitialized; }

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        ConsolePrintf("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const char* gpuError = s_GPUSupportCheck != nullptr ? s_GPUSupportCheck() : "";
    if (gpuError != nullptr && gpuError[0] != '\0')
    {
        ConsolePrintf("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuError);
        return false;
    }
    const EngineString error = LoadGameManagers(kGlobalManagersFile, kGlobalManagersAssetsFile, 0xFFFFFFFFu);
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        // The file of the managers' assets, when it could not be read at all; one that was read
        // and refused has named itself with its reason.
        const std::string assetsPath = ToAbsolutePath(kGlobalManagersAssetsFile);
        if (const char* reason = UnreadableReason(assetsPath))
            ConsolePrintf("Cannot read '%s': %s.\n", PathForLog(assetsPath).c_str(), reason);
        return false;
    }
    // The one-time hardware report reads the player settings and the device, both there now.
    HardwareInfoReporter::SendHardwareReport();
    SetShaderTimeValues(-1.0);
    return true;
}

void CleanupEngineGraphics()
{
    if (!s_GraphicsInitialized)
        return;
    Shader::CleanupShaderModule();
    GetBuiltinResourceManager().UnloadAllResources();
    GetEngineEventCallbacks().unusedEvent24.Unregister(&ClearIntermediateRenderersAfterRender);
    DestroyPlayerAsyncUploadManager();
    s_GraphicsInitialized = false;
}

LoadSceneOperation* PlayerLoadFirstScene(bool async)
{
    // Nothing marked before the first scene is kept through it.
    GetRuntimeSceneManager().ClearDontDestroyOnLoadList();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr || build->scenes.empty())
    {
        ErrorString("There are no scenes in the build settings: no first scene to load");
        return nullptr;
    }
    const EngineString scenePath = build->scenes[0];
    ReportUnreadableSharedAssets(kFirstSharedAssetsFile);
    RuntimeSceneManager& scenes = GetRuntimeSceneManager();
    if (async)
        return scenes.LoadSceneAsync(scenePath.c_str(), kFirstLevelFile, kFirstSharedAssetsFile, nullptr, 0, kLoadSceneFirst, false, nullptr);
    scenes.LoadScene(scenePath.c_str(), kFirstLevelFile, kFirstSharedAssetsFile, nullptr, 0, kLoadSceneFirst);
    return nullptr;
}

// No stereo device interface is published in this system, so the scene is always loaded here.
void PlayerStartFirstScene() { PlayerLoadFirstScene(false); }
