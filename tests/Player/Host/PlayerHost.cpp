// The player test host: stands in for the application shell and runs one scenario of the player's
// life per process (the start-up runs once per process). Usage:
//   vexel_player_host <scenario> <data folder>
// Scenarios: "run" (start-up, first scene, 100 frames with keys fed in and a native message
// posted from another thread, shutdown; the craft's native probe and its script record their
// calls; needs the data with the craft's script), "clean" (the player's own data: start-up, the
// first scene's four game objects, frames and shutdown with no error or warning logged), "startup"
// (start-up only, then shutdown), "pause" (pause and focus rules on a started player),
// "cleanup-first" (shutdown before any manager exists), "lifetime" (LifetimeScenario.h, on the
// "lifetime" data), "messages" and "level-loaded" (MessageScenario.h), "script-fields"
// (ScriptFieldScenario.h, on the "script-fields" data), "upload" (UploadScenario.h), "physics"
// (PhysicsScenario.h, on the "physics" data), "audio" (AudioScenario.h, on the "audio" data),
// "shaders" (ShaderScenario.h). Like
// the shell, a failed start-up ends the process with status 1. Checks print "FAIL: ..." and end
// with status 3; success is 0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/RuntimeInitialize.h"
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxDeviceNull.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Input/KeyCodeNames.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/NativeMessageQueue.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshFilter.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/FileSystem/FileSystem.h"
#include "Runtime/Serialization/FileSystem/FileUtilities.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "tests/Player/Host/AudioScenario.h"
#include "tests/Player/Host/LifetimeScenario.h"
#include "tests/Player/Host/MessageScenario.h"
#include "tests/Player/Host/TextCacheScenario.h"
#include "tests/Player/Host/PhysicsScenario.h"
#include "tests/Player/Host/ScriptFieldScenario.h"
#include "tests/Player/Host/ShaderScenario.h"
#include "tests/Player/Host/UploadScenario.h"
#include "tests/Player/Host/PlayerTestImage.h"
#include "tests/Common/TestClassIDs.h"
#include "ScriptApi/ScriptApiMetadataUsage.h"

namespace
{
    int s_Failures = 0;

    void Check(bool condition, const char* what)
    {
        if (!condition)
        {
            std::printf("FAIL: %s\n", what);
            ++s_Failures;
        }
    }

    // The virtual clock the time manager reads: one 60 Hz refresh per frame.
    double s_Now = 0.0;
    double VirtualClock() { return s_Now; }

    std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    // Every error, assert, warning and exception logged, in order.
    struct LoggedProblems
    {
        std::mutex mutex;
        std::vector<std::string> messages;
    };
    LoggedProblems& Problems()
    {
        static LoggedProblems problems;
        return problems;
    }

    void RecordProblem(LogType type, const char* format, va_list args)
    {
        if (type == kLogTypeLog)
            return;
        char text[1024];
        std::vsnprintf(text, sizeof(text), format, args);
        std::string message(text);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        std::lock_guard<std::mutex> lock(Problems().mutex);
        Problems().messages.push_back(message);
    }


    // A native component that records its updates and steers its transform by the "Horizontal" axis.
    class PlayerProbe : public Behaviour
    {
        VEXEL_DECLARE_OBJECT_CLASS(PlayerProbe, Behaviour, false)
    public:
        PlayerProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
        {
            m_FixedNode.owner = this;
            m_LateNode.owner = this;
        }

        static void InitializeClass()
        {
            RegisterMessageHandler(kClassID, kMsgOnApplicationQuit, &OnApplicationQuit, 0);
            RegisterMessageHandler(kClassID, kMsgOnApplicationFocus, &OnApplicationFocus, kMessageParamBool);
        }

        void AddToManager() override
        {
            GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
            GetFixedBehaviourManager().AddBehaviour(m_FixedNode, 0);
            GetLateBehaviourManager().AddBehaviour(m_LateNode, 0);
        }
        void RemoveFromManager() override
        {
            m_UpdateNode.Unlink();
            m_FixedNode.Unlink();
            m_LateNode.Unlink();
        }
        void FixedUpdate() override { Events().push_back("FixedUpdate"); }
        void Update() override
        {
            Events().push_back("Update");
            lastAxis = GetInputManager().GetAxis("Horizontal");
            maxAxis = std::max(maxAxis, lastAxis);
            Transform& transform = GetGameObject().GetTransform();
            Vector3f position = transform.GetLocalPosition();
            position.x += lastAxis * (GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetDeltaTime() : 0.0f);
            transform.SetLocalPosition(position);
        }
        void LateUpdate() override { Events().push_back("LateUpdate"); }

        float lastAxis = 0.0f;
        float maxAxis = 0.0f;

    private:
        static void OnApplicationQuit(Component*, int, MessageData&) { std::printf("probe: OnApplicationQuit\n"); }
        static void OnApplicationFocus(Component*, int, MessageData& data) { std::printf("probe: OnApplicationFocus %d\n", data.GetInt()); }

        BehaviourListNode m_FixedNode;
        BehaviourListNode m_LateNode;
    };

    void RegisterHostClasses()
    {
        RegisterClassCallbacks(PlayerProbe::kClassID, &PlayerProbe::RegisterClass, &PlayerProbe::InitializeClass, nullptr, nullptr);
    }

    GfxDevice* CreateNullDevice(int32_t renderer) { return VEXEL_NEW(GfxDeviceNull, kMemGfxDevice, GfxDeviceRenderer(renderer)); }

    int s_PauseEvents = 0;
    void CountPauseEvent(bool) { ++s_PauseEvents; }

    // The application bundle the shell runs from holds the data as its "Data" folder (where the
    // engine finds the built-in resources): a temporary one whose "Data" links to the data folder.
    std::filesystem::path s_Bundle;
    std::string ApplicationFolder(const std::string& data)
    {
        char pattern[] = "/tmp/vexel-host-bundle-XXXXXX";
        if (s_Bundle.empty() && mkdtemp(pattern) != nullptr)
        {
            s_Bundle = pattern;
            std::error_code failed;
            std::filesystem::create_directory_symlink(data, s_Bundle / "Data", failed);
        }
        return s_Bundle.string();
    }
    void RemoveBundle()
    {
        std::error_code ignored;
        if (!s_Bundle.empty())
            std::filesystem::remove_all(s_Bundle, ignored);  // removes the link, not what it links to
    }

    // What the shell does before and at start-up, up to the engine without graphics; false with
    // status 1 as the shell would.
    bool StartPlayerWithoutGraphics(const std::string& data)
    {
        // The engine's script assembly, with the script of the craft.
        RegisterManagedImage(GetPlayerTestImage());
        // The player data's metadata file holds the engine script assembly's rows.
        RegisterScriptApiMetadata();
        const std::string managed = JoinPath(data, "Managed");
        const char* arguments[] = {"vexel_player_host"};
        // Without a data folder there is no runtime to start; the engine's start-up then reports
        // what is missing.
        if (DirectoryExists(data) && !InitializeScriptingRuntime(managed.c_str(), data.c_str(), 1, arguments))
        {
            std::printf("host: the managed runtime did not start\n");
            return false;
        }
        RegisterHostClasses();
        if (!PlayerInitEngineNoGraphics(data.c_str(), ApplicationFolder(data).c_str()))
        {
            std::printf("host: engine initialization failed\n");
            return false;
        }
        return true;
    }

    // The rest of the start-up: the device (from the factory given, else the null device), then the
    // engine's graphics.
    bool StartPlayerGraphics(GfxDevice* (*factory)(int32_t renderer))
    {
        // The shell's rendering API: OpenGL ES 3, served by the null device here.
        SetGfxRenderingAPIQuery([]() -> int32_t { return 3; });
        SetGfxDeviceFactory(factory != nullptr ? factory : &CreateNullDevice);
        if (CreateGfxDevice(0) == nullptr)
        {
            std::printf("host: gfx device initialization failed\n");
            return false;
        }
        if (!PlayerInitEngineGraphics())
        {
            std::printf("host: gfx initialization failed\n");
            return false;
        }
        return true;
    }

    bool StartPlayer(const std::string& data) { return StartPlayerWithoutGraphics(data) && StartPlayerGraphics(nullptr); }

    void StopPlayer()
    {
        PlayerCleanup(true);
        DestroyGfxDeviceForTests();
        SetGfxDeviceFactory(nullptr);
        SetGfxRenderingAPIQuery(nullptr);
    }

    GameObject* FindGameObject(const char* name)
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, found, false);
        for (Object* object : found)
            if (std::strcmp(object->GetName(), name) == 0)
                return static_cast<GameObject*>(object);
        return nullptr;
    }

    void RunFrame()
    {
        s_Now += 1.0 / 60.0;
        // A rendered frame, as the shell runs it: the camera passes run on the null device.
        PlayerLoop(0, true, nullptr);
    }

    // Each frame's events in [begin, end): any fixed updates, then exactly one Update and one
    // LateUpdate.
    bool FrameOrderIsValid(const std::vector<std::string>& events, size_t begin, size_t end, int frames, int& fixedCount)
    {
        size_t i = begin;
        fixedCount = 0;
        for (int frame = 0; frame < frames; ++frame)
        {
            while (i < end && events[i] == "FixedUpdate")
            {
                ++fixedCount;
                ++i;
            }
            if (i + 1 >= end || events[i] != "Update" || events[i + 1] != "LateUpdate")
                return false;
            i += 2;
        }
        return i == end;
    }

    // The frame in which a plugin's message is posted from its own thread.
    const int kMessageFrame = 50;
    const char* const kPluginMessage = "OnPluginMessage docked";

    void PostPluginMessages()
    {
        std::thread plugin([] {
            SendMessageFromNative("Craft", "OnPluginMessage", "docked");
            SendMessageFromNative("Craft", "OnNoSuchMessage", "ignored");
        });
        plugin.join();
    }

    // The script's calls: Awake, OnEnable and Start once, then the frames as the native probe's
    // (the plugin's message after LateUpdate in its frame), then OnDisable and OnDestroy at shutdown.
    void CheckScriptCalls(const std::vector<std::string>& calls, size_t messageFrameBegin, size_t messageFrameEnd, int probeFixedCount)
    {
        const std::vector<std::string> start = {"Awake", "OnEnable", "Start"};
        const std::vector<std::string> end = {"OnDisable", "OnDestroy"};
        Check(calls.size() > start.size() + end.size() && std::equal(start.begin(), start.end(), calls.begin()), "script: Awake, OnEnable, Start first");
        Check(calls.size() > end.size() && std::equal(end.begin(), end.end(), calls.end() - 2), "script: OnDisable, OnDestroy at shutdown");
        Check(messageFrameEnd >= messageFrameBegin + 2 && messageFrameEnd <= calls.size() && calls[messageFrameEnd - 1] == kPluginMessage &&
                  calls[messageFrameEnd - 2] == "LateUpdate",
              "script: the plugin's message arrives in its frame after LateUpdate");
        std::vector<std::string> frames;
        for (const std::string& call : calls)
            if (call.rfind("OnPluginMessage", 0) != 0)
                frames.push_back(call);
        Check(frames.size() == calls.size() - 1, "script: the plugin's message arrives once");
        int fixedCount = -1;
        Check(frames.size() >= start.size() + end.size() &&
                  FrameOrderIsValid(frames, start.size(), frames.size() - end.size(), 100, fixedCount),
              "script, each frame: fixed updates, Update, LateUpdate");
        Check(fixedCount == probeFixedCount, "script and probe see the same fixed steps");
    }

    // The frames in which the render manager's passes rendered the level's "Main Camera".
    std::vector<int> s_MainCameraFrames;
    CameraPassEntry s_PlayerCameraStep = nullptr;
    void RecordMainCamera(Camera& camera, CameraPassStage stage, CullResults& results)
    {
        if (stage == kCameraPassRender && std::strcmp(camera.GetGameObject().GetName(), "Main Camera") == 0)
            s_MainCameraFrames.push_back(GetTimeManagerPtr() != nullptr ? int(GetTimeManagerPtr()->GetFrameCount()) : -1);
        if (s_PlayerCameraStep != nullptr)
            s_PlayerCameraStep(camera, stage, results);
    }

    int RunScenario(const std::string& data)
    {
        if (!StartPlayer(data))
            return 1;
        Check(GetManagerFromContext(kGraphicsSettings) != nullptr && GetManagerFromContext(kQualitySettings) != nullptr, "first managers loaded");
        Check(GetManagerFromContext(kTimeManager) != nullptr && GetManagerFromContext(kTagManager) != nullptr &&
                  GetManagerFromContext(kMonoManager) != nullptr && GetManagerFromContext(kResourceManager) != nullptr,
              "game managers loaded");
        Check(GetQualitySettingsPtr() != nullptr && GetQualitySettingsPtr()->GetLevels().size() == 6, "six quality levels");
        // The shader runtime came up with the engine: property ids, the global shader state, and the
        // time values the graphics start-up writes (the delta vector is clamped, never 0).
        Check(PropertyNameToID("_MainTex") >= 0 && GetGlobalShaderState() != nullptr, "shader property names and state");
        Check(GetCameraDepthPassFunction() != nullptr, "the render loops draw the cameras' depth textures");
        BuiltinShaderParams& builtins = GetGfxDevice()->GetBuiltinParamValues();
        Check(builtins.GetVector(74)[0] >= 0.005f && builtins.GetVector(85)[3] == 2.0f, "shader time values written");

        // Marked to outlive scene loads before the first scene: the first scene keeps it all the same.
        static const char* const kTransformOnly[] = {"Transform", nullptr};
        Check(GetRuntimeSceneManager().DontDestroyOnLoad(&CreateGameObject("Before The First Scene", kTransformOnly)), "marked to outlive loads");
        PlayerStartFirstScene();
        Check(FindGameObject("Before The First Scene") == nullptr, "the first scene keeps nothing marked before it");
        GameObject* craft = FindGameObject("Craft");
        GameObject* engine = FindGameObject("Engine");
        Check(craft != nullptr && engine != nullptr && FindGameObject("Main Camera") != nullptr, "level0 loaded");
        if (craft == nullptr || engine == nullptr)
            return 3;
        Check(engine->GetTransform().GetParent() == craft->GetTransformPtr(), "parent and child");
        Check(GetRuntimeSceneManager().GetActiveScene() != nullptr, "an active scene");
        // The loaded script component is awake and enabled; it starts with the first frame.
        Check(ScriptCalls() == std::vector<std::string>({"Awake", "OnEnable"}), "script woken and enabled by the load");

        PlayerProbe* probe = static_cast<PlayerProbe*>(AddComponent(*craft, PlayerProbe::kClassID, nullptr, nullptr));
        Check(probe != nullptr, "probe added");
        if (probe == nullptr)
            return 3;
        const float startX = craft->GetTransform().GetLocalPosition().x;
        const int rightArrow = StringToKey("right");
        float axisBeforeKeys = 1.0f;
        size_t messageFrameBegin = 0;
        size_t messageFrameEnd = 0;
        // Recorded on the way to the player's own camera step, which goes back in afterwards.
        s_PlayerCameraStep = GetCameraPassEntry();
        Check(s_PlayerCameraStep == &RunCameraPassStage, "the player culls and renders its cameras");
        SetCameraPassEntry(&RecordMainCamera);
        for (int frame = 0; frame < 100; ++frame)
        {
            if (frame == 10)
                GetInputManager().SetKeyState(rightArrow, true);
            if (frame == 60)
                GetInputManager().SetKeyState(rightArrow, false);
            if (frame == kMessageFrame)
            {
                PostPluginMessages();
                messageFrameBegin = ScriptCalls().size();
            }
            RunFrame();
            if (frame == kMessageFrame)
                messageFrameEnd = ScriptCalls().size();
            if (frame == 9)
                axisBeforeKeys = probe->lastAxis;
        }
        SetCameraPassEntry(s_PlayerCameraStep);
        bool oncePerFrame = s_MainCameraFrames.size() == 100;
        for (size_t i = 0; oncePerFrame && i < s_MainCameraFrames.size(); ++i)
            oncePerFrame = s_MainCameraFrames[i] == s_MainCameraFrames[0] + int(i);
        Check(oncePerFrame, "the main camera is rendered once per frame by the display's camera pass");
        Check(GetRenderManagerPtr() != nullptr && GetRenderManager().GetCurrentCamera() == FindGameObject("Main Camera")->QueryComponent<Camera>(),
              "the main camera is the current camera");
        Check(GetNativeMessageQueue().GetMessageCount() == 0, "the frame delivered the queued messages");
        int fixedCount = 0;
        Check(FrameOrderIsValid(Events(), 0, Events().size(), 100, fixedCount), "each frame: fixed updates, Update, LateUpdate");
        // 100 frames of 1/60 s at the default fixed step of 0.02 s.
        Check(fixedCount >= 80 && fixedCount <= 84, "fixed steps follow the virtual clock");
        Check(axisBeforeKeys == 0.0f, "axis at rest before the key");
        Check(probe->maxAxis == 1.0f, "held key drives the axis to 1");
        Check(probe->lastAxis == 0.0f, "axis back at rest after the key");
        Check(craft->GetTransform().GetLocalPosition().x > startX + 0.5f, "axis moved the craft");
        Check(GetTimeManagerPtr() != nullptr && GetTimeManagerPtr()->GetFrameCount() >= 100, "time advanced per frame");
        // The physics manager comes from the global managers and its step runs in every fixed step.
        Check(GetPhysicsManagerPtr() != nullptr && GetIRaycast() != nullptr, "the physics manager loaded and the raycast module is published");
        Check(GetPhysicsManagerPtr() != nullptr && std::fabs(GetPhysicsManagerPtr()->GetSimulatedTime() - 0.02 * fixedCount) < 1e-6,
              "the physics step ran in each fixed step");
        // The data's version is the engine's, newer than the first one with focus messages.
        SendApplicationFocus(false);
        std::printf("frames: 100, fixed updates: %d, craft x: %.3f\n", fixedCount, craft->GetTransform().GetLocalPosition().x);

        // A hide-flag 4 game object outlives the first destruction pass but not the shutdown.
        CreateGameObjectWithHideFlags("DontSave", true, 4, kTransformOnly);
        StopPlayer();
        Check(GetCameraDepthPassFunction() == nullptr, "the depth textures' passes go with the render loops");
        CheckScriptCalls(ScriptCalls(), messageFrameBegin, messageFrameEnd, fixedCount);
        Check(GetManagerFromContext(kPlayerSettings) == nullptr && GetManagerFromContext(kInputManager) == nullptr, "managers gone");
        Check(GetLiveObjectCount() == 0, "every object gone");
        Check(GetPlayerPauseState() == kPlayerPausedInBackground, "pause state stays 2");
        return s_Failures == 0 ? 0 : 3;
    }

    // The player's own data: nothing in it needs a script of the host's, so nothing may be logged
    // as a problem but the engine classes the stand-in assembly lacks, and those only at start-up.
    int CleanScenario(const std::string& data)
    {
        if (!StartPlayer(data))
            return 1;
        // The animation module came up first; each class with special animated properties
        // registered its curve binding with it at class start-up.
        const AnimationBindingCache* bindings = AnimationBindingCache::Get();
        Check(GetIAnimation() != nullptr && bindings != nullptr, "the animation module is published with its binding cache");
        if (bindings != nullptr)
        {
            const AnimationBindingCache::RegisteredClass expected[] = {{137, 20}, {25, 21}, {25, 22}, {212, 23}, {114, 24}, {108, 25}};
            for (const AnimationBindingCache::RegisteredClass& entry : expected)
            {
                bool found = false;
                for (const AnimationBindingCache::RegisteredClass& registered : bindings->GetRegisteredClasses())
                    found = found || (registered.classID == entry.classID && registered.bindingType == entry.bindingType);
                Check(found && bindings->GetBinding(entry.bindingType) != nullptr, "a class registered its curve binding");
            }
            Check(bindings->GetRegisteredClasses().size() == 6, "six curve bindings, each registered once");
        }
        // The text module came up with the engine.
        Check(GetITextRendering() != nullptr && GetPlayerLoopHooks().TextRenderingUpdate == &CollectTextMeshGenerators,
              "the text module is published with its frame hook");
        Check(GetIIMGUI() != nullptr && GetGUIManager() != nullptr && GetPlayerLoopHooks().IMGUIProcessInput == &GUIManager::ProcessQueuedEvents &&
                  GetPlayerLoopHooks().IMGUIRenderDisplay == &GUIManager::RepaintDisplay && GetPlayerLoopSteps().ClearGUIEvents != nullptr,
              "the GUI module is published with its input and repaint hooks and the end-of-frame clear");
        PlayerStartFirstScene();
        // A text laid out in the built-in font (loaded with its material from the built-in
        // resources): four vertices a character and the generator's closing quad, a cursor position
        // a character and the end. The scene load left the cache empty.
        Check(GetTextMeshGeneratorCount() == 0, "no text laid out before the first text");
        TextMeshGenerator* laidOut = GetTextMeshGenerator(UTF16String("Vexel"), nullptr, 0, TextMeshGenerator::kAlignmentFromAnchor, false, false,
                                                          ColorRGBA32(255, 255, 255, 255), 0, 0.0f, 4.0f, 1.0f, 1.0f, 0);
        Check(GetBuiltinTextFont() != nullptr && laidOut->GetMesh() != nullptr && laidOut->GetMesh()->GetVertexCount() == 24 &&
                  laidOut->GetCursorPositions().size() == 6,
              "the built-in font lays a text out");
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindAllDerivedObjects(GameObject::kClassID, gameObjects, false);
        Check(gameObjects.size() == 6, "level0 holds six game objects");
        GameObject* craft = FindGameObject("Craft");
        GameObject* engine = FindGameObject("Engine");
        GameObject* camera = FindGameObject("Main Camera");
        GameObject* light = FindGameObject("Light");
        Check(craft != nullptr && engine != nullptr && camera != nullptr && light != nullptr, "level0 loaded");
        if (craft == nullptr || engine == nullptr || camera == nullptr || light == nullptr)
            return 3;
        Check(engine->GetTransform().GetParent() == craft->GetTransformPtr(), "the engine is the craft's child");
        Check(camera->GetTransform().GetParent() == nullptr && light->GetTransform().GetParent() == nullptr, "camera and light are roots");
        for (GameObject* gameObject : {craft, engine, light})
            Check(gameObject->GetComponentCount() == 1 && gameObject->QueryComponent<Transform>() != nullptr,
                  "the craft, its engine and the light hold their transforms only");
        const Camera* mainCamera = camera->QueryComponent<Camera>();
        Check(camera->GetComponentCount() == 2 && mainCamera != nullptr && mainCamera->GetEnabled(), "the main camera holds an enabled camera");
        Check(mainCamera != nullptr && mainCamera->GetFieldOfView() == 60.0f && mainCamera->GetFarSetting() == 1000.0f &&
                  mainCamera->GetDepth() == 0.0f && mainCamera->GetCullingMask() == 0xFFFFFFFFu,
              "the main camera's stored defaults");
        Check(mainCamera != nullptr && mainCamera->GetClearFlags() == 2 && !mainCamera->GetOrthographic() &&
                  mainCamera->GetRenderingPath() == Camera::kPathForward,
              "the main camera clears to a solid colour and draws with the forward path");
        Check(GetRenderManagerPtr() != nullptr && GetRenderManager().GetOnscreenCameras().size() == 1, "the main camera is registered on screen");
        // The two cubes draw the built-in cube with their own materials; both are in the renderer
        // scene once a dirty-renderer update ran (the scene load's or the first frame's).
        for (const char* name : {"Far Cube", "Near Cube"})
        {
            GameObject* cube = FindGameObject(name);
            const MeshFilter* filter = cube != nullptr ? cube->QueryComponent<MeshFilter>() : nullptr;
            const MeshRenderer* renderer = cube != nullptr ? cube->QueryComponent<MeshRenderer>() : nullptr;
            Check(filter != nullptr && renderer != nullptr && filter->GetSharedMesh() != nullptr &&
                      std::strcmp(filter->GetSharedMesh()->GetName(), "Cube") == 0 && renderer->GetCachedMesh() == filter->GetSharedMesh(),
                  "a cube's renderer draws the built-in cube of its filter");
            const Vexel::Material* material = renderer != nullptr && renderer->GetMaterialCount() == 1
                                                  ? PPtr<Vexel::Material>(renderer->GetMaterialID(0)).Get()
                                                  : nullptr;
            Check(material != nullptr && std::strcmp(material->GetShader()->GetName(), "Unlit/Color") == 0, "a cube's material uses Unlit/Color");
            Check(renderer != nullptr && renderer->IsPendingRegistration() != renderer->IsInScene(),
                  "a cube is registered or waits for the next dirty-renderer update");
        }
        Check(craft->GetTransform().GetLocalPosition().y == 1.0f, "the craft's stored position");
        // The audio settings started the kit; the player data's clips open from their banks and play.
        AudioManager* audio = GetAudioManagerPtr();
        Check(audio != nullptr && audio->GetSoundManager() != nullptr && GetIAudio() != nullptr, "the audio manager runs the kit");
        for (int64_t pathID : {2, 3})
        {
            AudioClip* clip = dynamic_pptr_cast<AudioClip>(FindOrLoadObject(GetPersistentManager()->GetInstanceIDOfPath("sharedassets0.assets", pathID)));
            Check(clip != nullptr && clip->GetLoadState() == SoundHandle::kLoadStateLoaded, "the player data's clips load");
            Check(clip != nullptr && clip->CreateChannel(false).IsAlive(), "a clip of the player data plays");
        }
        // Behind the clips the cube map and the volume texture: loaded, uploaded, the cube clamped.
        Cubemap* cube = dynamic_pptr_cast<Cubemap>(FindOrLoadObject(GetPersistentManager()->GetInstanceIDOfPath("sharedassets0.assets", 5)));
        Check(cube != nullptr && cube->GetTextureData() != nullptr && cube->GetTextureData()->GetImageCount() == 6 &&
                  cube->GetGLWidth() == 8 && cube->GetMipLevelCount() == 4,
              "the player data's cube map loads with its six faces");
        Check(cube != nullptr && cube->IsUploaded() && cube->GetSettings().m_WrapMode == 1, "the cube map samples clamped after its upload");
        Texture3D* volume = dynamic_pptr_cast<Texture3D>(FindOrLoadObject(GetPersistentManager()->GetInstanceIDOfPath("sharedassets0.assets", 6)));
        Check(volume != nullptr && volume->GetDepth() == 4 && volume->GetDataSize() == 64 + 8 + 1 && volume->GetVoxelData()[63] == 180,
              "the player data's volume texture loads with its mip chain");
        // The graphics start made the built-in textures and the back buffer the active target.
        Check(GetWhiteTexture() != nullptr && GetDefaultTextureID(5) != 0 && GetDefaultTextureID(5) == GetDefaultTextureID(2),
              "the built-in textures exist with their default texture per dimension");
        Check(RenderTexture::GetActive() == nullptr, "the back buffer is the active render target");
        // Textures reloaded mark the sprites' texture coordinates stale and reload the procedural
        // materials with the same flags, through the hook the player installs.
        {
            Sprite* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kRegisterLocking));
            sprite->GetSpriteRenderData().m_UVDirty = false;
            ProceduralMaterial* procedural = ProceduralMaterial::CreateObject(4, kMemBaseObject);
            Texture::ReloadAll(false, true);
            Check(sprite->GetSpriteRenderData().m_UVDirty, "reloading the textures marks the sprites' coordinates stale");
            Check(procedural != nullptr && procedural->GetData().Has(kProceduralReloaded) && procedural->GetPendingGenerations() == 1,
                  "reloading the textures regenerates the procedural materials");
            Object::DeleteObject(sprite);
            if (procedural != nullptr)
                Object::DeleteObject(procedural);
        }

        const int kFrames = 30;
        for (int frame = 0; frame < kFrames; ++frame)
            RunFrame();
        Check(GetTimeManagerPtr() != nullptr && GetTimeManagerPtr()->GetFrameCount() >= kFrames, "time advanced per frame");
        for (const char* name : {"Far Cube", "Near Cube"})
        {
            const MeshRenderer* renderer = FindGameObject(name)->QueryComponent<MeshRenderer>();
            Check(renderer->IsInScene() && !renderer->IsPendingRegistration(), "the frames' dirty-renderer update put a cube in the renderer scene");
        }
        // Every frame collects the temporary render textures, which advances the pool's frame.
        const TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        Check(pool != nullptr && pool->GetFrame() >= kFrames, "the temporary render textures are collected each frame");
        std::printf("frames: %d\n", kFrames);
        StopPlayer();
        Check(GetLiveObjectCount() == 0, "every object gone");
        Check(GetTemporaryRenderTexturePool() == nullptr, "the temporary render texture pool is gone");
        Check(GetITextRendering() == nullptr, "the text module is withdrawn");
        Check(GetIIMGUI() == nullptr && GetGUIManager() == nullptr && GetPlayerLoopHooks().IMGUIProcessInput == nullptr,
              "the GUI module is withdrawn");
        Check(GetIAnimation() == nullptr && AnimationBindingCache::Get() == nullptr, "the animation module is withdrawn");

        std::lock_guard<std::mutex> lock(Problems().mutex);
        const std::vector<std::string>& messages = Problems().messages;
        for (const std::string& message : messages)
        {
            std::printf("FAIL: logged: %s\n", message.c_str());
            ++s_Failures;
        }
        return s_Failures == 0 ? 0 : 3;
    }

    int StartupScenario(const std::string& data)
    {
        if (!StartPlayer(data))
            return 1;
        StopPlayer();
        return s_Failures == 0 ? 0 : 3;
    }

    int PauseScenario(const std::string& data)
    {
        // Before the global managers: nothing changes.
        SetPlayerPause(kPlayerPausedInBackground, true);
        Check(GetPlayerPauseState() == kPlayerRunning, "no pause before the managers");
        if (!StartPlayer(data))
            return 1;
        GetEngineEventCallbacks().playerPauseChanged.Register(&CountPauseEvent);
        SetPlayerPause(kPlayerPaused, true);
        Check(GetPlayerPauseState() == kPlayerPaused && s_PauseEvents == 0, "state 1 fires nothing");
        SetPlayerPause(kPlayerPausedInBackground, true);
        SetPlayerPause(kPlayerPausedInBackground, true);
        Check(GetPlayerPauseState() == kPlayerPausedInBackground && s_PauseEvents == 1, "state 2 twice fires once");
        SetPlayerPause(kPlayerPaused, true);
        Check(GetPlayerPauseState() == kPlayerPausedInBackground, "1 does not replace 2");
        SetPlayerPause(kPlayerRunning, false);
        Check(GetPlayerPauseState() == kPlayerRunning && s_PauseEvents == 1, "resume without events");
        SetPlayerPause(kPlayerPausedInBackground, true);
        SetPlayerRunInBackground(true);
        Check(GetPlayerPauseState() == kPlayerRunning && s_PauseEvents == 3, "run in background resumes");
        GetEngineEventCallbacks().playerPauseChanged.Unregister(&CountPauseEvent);
        SendApplicationFocus(true);
        StopPlayer();
        return s_Failures == 0 ? 0 : 3;
    }

    int CleanupFirstScenario()
    {
        Check(SendApplicationQuit(true), "quit without player settings is true");
        Check(PlayerCleanup(true), "cleanup without managers is true");
        Check(GetPlayerPauseState() == kPlayerPausedInBackground, "pause state 2 after cleanup");
        return s_Failures == 0 ? 0 : 3;
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <run|clean|startup|pause|cleanup-first|lifetime|messages|level-loaded|upload|physics|audio|shaders|text-cache> <data folder>\n", argv[0]);
        return 2;
    }
    const std::string scenario = argv[1];
    // The shell hands the engine absolute folders.
    std::string data = argv[2];
    if (!data.empty() && data[0] != '/')
    {
        char* cwd = getcwd(nullptr, 0);
        data = JoinPath(cwd != nullptr ? cwd : "", data);
        std::free(cwd);
    }

    InstallPlayerRuntimeHooks();
    RuntimeInitialize();
    SetRealTimeSource(&VirtualClock);
    RegisterLogHandler(&RecordProblem);

    int status = 2;
    if (scenario == "run")
        status = RunScenario(data);
    else if (scenario == "clean")
        status = CleanScenario(data);
    else if (scenario == "startup")
        status = StartupScenario(data);
    else if (scenario == "pause")
        status = PauseScenario(data);
    else if (scenario == "cleanup-first")
        status = CleanupFirstScenario();
    else if (scenario == "lifetime" || scenario == "messages" || scenario == "level-loaded" || scenario == "script-fields" ||
             scenario == "upload" || scenario == "physics" || scenario == "audio" || scenario == "shaders" || scenario == "text-cache")
    {
        const PlayerHostServices services = {&StartPlayer, &StopPlayer, &RunFrame, &FindGameObject, &Check,
                                             &StartPlayerWithoutGraphics, &StartPlayerGraphics};
        if (scenario == "lifetime")
            status = RunLifetimeScenario(data, services);
        else if (scenario == "script-fields")
            status = RunScriptFieldScenario(data, services);
        else if (scenario == "upload")
            status = UploadScenario(data, services);
        else if (scenario == "physics")
            status = PhysicsScenario(data, services);
        else if (scenario == "audio")
            status = AudioScenario(data, services);
        else if (scenario == "shaders")
            status = ShaderScenario(data, services);
        else if (scenario == "text-cache")
            status = TextCacheScenario(data, services);
        else
            status = scenario == "messages" ? MessageScenario(data, services) : LevelLoadedScenario(data, services);
        status = status == 0 && s_Failures != 0 ? 3 : status;
    }
    else
        std::fprintf(stderr, "unknown scenario %s\n", scenario.c_str());

    // As the shell, a failed start-up ends with status 1; the shutdown still runs, so that nothing
    // is left behind either way.
    if (status == 1)
        StopPlayer();
    SetRealTimeSource(nullptr);
    RuntimeCleanup();
    RemoveBundle();
    // The runtime's clean-up clears the data folder.
    if (!GetCurrentDirectory().empty())
    {
        std::printf("FAIL: the data folder outlived the runtime\n");
        status = status == 0 ? 3 : status;
    }
    std::printf("host: exit %d\n", status);
    return status;
}
