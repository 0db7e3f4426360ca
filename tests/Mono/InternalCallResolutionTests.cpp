// The engine's answer to the script API: every call the script assembly's engine classes name
// has its row in the internal-call list, each row is either bound or waiting with what brings it,
// and each bound row resolves with the function type its row declares; what is not registered, or
// registered with another type, fails to resolve as such.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Animation/AnimationStateScriptBindings.h"
#include "Runtime/Audio/AudioScriptBindings.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Director/PlayableScriptBindings.h"
#include "Runtime/Graphics/GraphicsCapsScriptBindings.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/Lighting/LightingScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"
#include "Runtime/Network/ConnectSettingsScriptBindings.h"
#include "Runtime/Particles/ParticleSystemScriptBindings.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Physics2D/Physics2DInternalCalls.h"
#include "Runtime/Text/TextScriptBindings.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    using namespace VexelEngine::InternalCalls;

    // The calls of the engine classes, by class: the method names as registered.
    struct ClassCalls
    {
        const char* className;
        const char* methods;  // separated by blanks
    };
    const ClassCalls kEngineCalls[] = {
        {"VexelEngine.Object", "Internal_CloneSingle INTERNAL_CALL_Internal_InstantiateSingle Destroy DestroyImmediate FindObjectsOfType get_name set_name DontDestroyOnLoad get_hideFlags set_hideFlags DestroyObject FindSceneObjectsOfType FindObjectsOfTypeIncludingAssets ToString DoesObjectWithInstanceIDExist"},
        {"VexelEngine.Component", "get_transform get_gameObject GetComponentFastPath GetComponent GetComponentsForListInternal CompareTag SendMessageUpwards SendMessage BroadcastMessage"},
        {"VexelEngine.GameObject", "GetComponent GetComponentFastPath GetComponentByName GetComponentInChildren GetComponentInParent GetComponentsInternal get_transform get_layer set_layer SetActive get_activeSelf get_activeInHierarchy get_tag set_tag CompareTag FindGameObjectWithTag SendMessage BroadcastMessage Internal_AddComponentWithType Internal_CreateGameObject Find"},
        {"VexelEngine.Transform", "INTERNAL_get_position INTERNAL_set_position INTERNAL_get_localPosition INTERNAL_set_localPosition INTERNAL_get_localEulerAngles INTERNAL_set_localEulerAngles INTERNAL_get_rotation INTERNAL_set_rotation INTERNAL_get_localRotation INTERNAL_set_localRotation INTERNAL_get_localScale INTERNAL_set_localScale get_parentInternal set_parentInternal INTERNAL_get_worldToLocalMatrix INTERNAL_get_localToWorldMatrix INTERNAL_CALL_RotateAroundInternal INTERNAL_CALL_LookAt INTERNAL_CALL_TransformDirection INTERNAL_CALL_InverseTransformDirection INTERNAL_CALL_TransformPoint INTERNAL_CALL_InverseTransformPoint get_childCount DetachChildren Find INTERNAL_get_lossyScale IsChildOf get_hasChanged set_hasChanged GetChild"},
        {"VexelEngine.Behaviour", "get_enabled set_enabled"},
        {"VexelEngine.MonoBehaviour", "Internal_CancelInvokeAll Internal_IsInvokingAll Invoke InvokeRepeating CancelInvoke IsInvoking StartCoroutine_Auto StartCoroutine StopCoroutine StopCoroutineViaEnumerator_Auto StopCoroutine_Auto StopAllCoroutines get_useGUILayout set_useGUILayout"},
        {"VexelEngine.ScriptableObject", "Internal_CreateScriptableObject CreateInstance CreateInstanceFromType"},
        {"VexelEngine.Coroutine", "ReleaseCoroutine"},
        {"VexelEngine.Application", "Quit get_isPlaying get_isEditor get_isWebPlayer get_platform CaptureScreenshot set_runInBackground get_isHumanControllingUs get_dataPath get_streamingAssetsPath get_persistentDataPath get_absoluteURL Internal_ExternalCall get_vexelVersion get_version get_bundleIdentifier get_installMode get_cloudProjectId RequestAdvertisingIdentifierAsync OpenURL set_targetFrameRate SetLogCallbackDefined get_internetReachability"},
        {"VexelEngine.SystemInfo", "get_operatingSystem get_processorType get_systemMemorySize get_graphicsDeviceID get_graphicsDeviceVersion get_graphicsShaderLevel get_supportsRenderTextures get_supportsImageEffects get_supportsComputeShaders SupportsRenderTextureFormat get_deviceModel get_deviceType get_supports3DTextures"},
        {"VexelEngine.Cursor", "set_visible"},
        {"VexelEngine.UnhandledExceptionHandler", "NativeUnhandledExceptionHandler"},
        {"VexelEngine.DebugLogHandler", "Internal_Log"},
        {"VexelEngine.Debug", "INTERNAL_CALL_DrawLine get_isDebugBuild"},
        {"VexelEngine.Input", "GetKeyInt GetKeyUpInt GetKeyDownInt GetAxis GetAxisRaw GetButton GetJoystickNames GetMouseButton GetMouseButtonDown GetMouseButtonUp INTERNAL_get_mousePosition get_anyKeyDown get_inputString INTERNAL_CALL_GetTouch get_touchCount get_touchPressureSupported set_imeCompositionMode get_compositionString INTERNAL_set_compositionCursorPos"},
        {"VexelEngine.Time", "get_time get_timeSinceLevelLoad get_deltaTime get_unscaledTime get_unscaledDeltaTime get_fixedDeltaTime get_timeScale set_timeScale get_frameCount get_realtimeSinceStartup"},
        {"VexelEngine.LayerMask", "NameToLayer"},
        {"VexelEngine.Vector3", "INTERNAL_CALL_Slerp"},
        {"VexelEngine.Quaternion", "INTERNAL_CALL_AngleAxis INTERNAL_CALL_LookRotation INTERNAL_CALL_Slerp INTERNAL_CALL_Lerp INTERNAL_CALL_Inverse INTERNAL_CALL_Internal_ToEulerRad INTERNAL_CALL_Internal_FromEulerRad"},
        {"VexelEngine.Matrix4x4", "INTERNAL_CALL_Inverse INTERNAL_CALL_TRS"},
        {"VexelEngine.AnimationCurve", "Init Cleanup Evaluate get_length INTERNAL_CALL_GetKey_Internal GetKeys"},
        {"VexelEngine.Gradient", "Init Cleanup"},
        {"VexelEngine.GUIStyle", "Internal_CalcMinMaxWidth Internal_CalcHeight"},
        {"VexelEngine.GUIElement", "INTERNAL_CALL_HitTest"},
        {"VexelEngine.GUILayer", "INTERNAL_CALL_HitTest"},
        {"VexelEngine.GUITexture", "INTERNAL_get_color INTERNAL_set_color get_texture INTERNAL_get_pixelInset INTERNAL_set_pixelInset"},
        {"VexelEngine.Gizmos", "INTERNAL_CALL_DrawLine INTERNAL_CALL_DrawWireCube INTERNAL_set_color INTERNAL_set_matrix INTERNAL_CALL_DrawFrustum"},
        {"VexelEngine.RectOffset", "Init Cleanup get_left get_right get_top get_bottom set_left set_right set_top set_bottom get_horizontal get_vertical INTERNAL_CALL_Remove"},
        {"VexelEngine.AssetBundleCreateRequest", "get_assetBundle DisableCompatibilityChecks"},
        {"VexelEngine.AssetBundleRequest", "get_asset get_allAssets"},
        {"VexelEngine.WWW", "InitWWW DestroyWWW get_isDone get_responseHeadersString get_bytes get_error GetTexture"},
        {"VexelEngine.Resources", "Load FindObjectsOfTypeAll UnloadUnusedAssets"},
        {"VexelEngine.TextAsset", "get_text get_bytes"},
        {"VexelEngine.AsyncOperation", "InternalDestroy get_isDone get_progress get_priority set_priority get_allowSceneActivation set_allowSceneActivation"},
        {"VexelEngine.SceneManagement.SceneManager", "get_sceneCountInBuildSettings INTERNAL_CALL_GetActiveScene INTERNAL_CALL_GetSceneAt LoadSceneAsyncNameIndexInternal"},
        {"VexelEngine.SceneManagement.Scene", "GetNameInternal GetBuildIndexInternal"},
        {"VexelEngine.Random", "Range RandomRangeInt get_value INTERNAL_get_insideUnitSphere"},
        {"VexelEngine.PlayerPrefs", "TrySetInt TrySetFloat TrySetSetString GetInt GetFloat GetString HasKey DeleteKey DeleteAll Save"},
        {"VexelEngine.Screen", "get_currentResolution SetResolution get_width get_height get_dpi get_fullScreen set_fullScreen"},
        {"VexelEngine.Physics", "INTERNAL_get_gravity INTERNAL_CALL_RaycastAll IgnoreLayerCollision INTERNAL_CALL_Internal_Raycast INTERNAL_CALL_Internal_CapsuleCast INTERNAL_CALL_Internal_RaycastTest"},
        {"VexelEngine.Rigidbody", "INTERNAL_get_velocity INTERNAL_set_velocity INTERNAL_get_angularVelocity INTERNAL_set_angularVelocity get_mass set_useGravity set_isKinematic set_freezeRotation INTERNAL_CALL_AddForce set_detectCollisions"},
        {"VexelEngine.Collider", "get_enabled set_enabled get_attachedRigidbody set_isTrigger INTERNAL_get_bounds"},
        {"VexelEngine.BoxCollider", "INTERNAL_get_center INTERNAL_set_center INTERNAL_set_size INTERNAL_get_size"},
        {"VexelEngine.SphereCollider", "get_radius set_radius"},
        {"VexelEngine.MeshCollider", "set_sharedMesh set_convex"},
        {"VexelEngine.CapsuleCollider", "get_radius set_radius"},
        {"VexelEngine.Physics2D", "INTERNAL_CALL_OverlapPoint INTERNAL_CALL_OverlapPointAll"},
        {"VexelEngine.Collider2D", "set_isTrigger INTERNAL_set_offset"},
        {"VexelEngine.BoxCollider2D", "INTERNAL_set_size"},
        {"VexelEngine.CharacterController", "INTERNAL_CALL_Move INTERNAL_get_velocity get_radius set_radius get_height set_height INTERNAL_get_center set_detectCollisions"},
        {"VexelEngine.TouchScreenKeyboard", "TouchScreenKeyboard_InternalConstructorHelper Destroy get_text set_text set_hideInput get_active set_active get_done get_wasCanceled"},
        {"VexelEngine.iOS.LocalNotification", "InitWrapper GetFireDate SetFireDate get_timeZone set_timeZone get_repeatInterval set_repeatInterval get_repeatCalendar set_repeatCalendar get_alertBody set_alertBody get_alertAction set_alertAction get_hasAction set_hasAction get_alertLaunchImage set_alertLaunchImage get_applicationIconBadgeNumber set_applicationIconBadgeNumber get_soundName set_soundName get_defaultSoundName get_userInfo set_userInfo Destroy"},
        {"VexelEngine.iOS.Device", "get_generation"},
        {"VexelEngine.CrashLog.CrashReporting", "Init"},
        {"VexelEngine.iOS.RemoteNotification", "get_alertBody get_hasAction get_applicationIconBadgeNumber get_soundName get_userInfo Destroy"},
        {"VexelEngine.Shader", "Find get_isSupported EnableKeyword DisableKeyword set_maximumLOD INTERNAL_CALL_SetGlobalMatrix PropertyToID"},
        {"VexelEngine.Light", "get_type INTERNAL_get_color INTERNAL_set_color set_intensity"},
        {"VexelEngine.RenderSettings", "get_fog set_fog get_fogMode INTERNAL_get_fogColor INTERNAL_set_fogColor get_fogDensity set_fogDensity get_fogStartDistance get_fogEndDistance INTERNAL_set_ambientSkyColor get_skybox set_skybox"},
    };

    template<class Row>
    bool ResolvesWithItsType()
    {
        std::atomic<typename Row::Type> slot{nullptr};
        try
        {
            return InternalCallCode(slot, Row::kSignature) != nullptr;
        }
        catch (const KavrelExceptionWrapper&)
        {
            return false;
        }
    }

    struct ListedRow
    {
        const char* signature;
        bool (*resolves)();
    };
#define VEXEL_LISTED_ROW(Id, Signature, ...) {Id::kSignature, &ResolvesWithItsType<Id>},
    const ListedRow kRows[] = {VEXEL_INTERNAL_CALLS(VEXEL_LISTED_ROW)};
#undef VEXEL_LISTED_ROW

#define VEXEL_ROW_NAME(Id, ...) std::string(Id::kSignature),
    const std::set<std::string> kBound = {VEXEL_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_CAMERA_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_PHYSICS_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_PHYSICS2D_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_TEXTURE_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_AUDIO_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_MESH_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_SHADER_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_TEXT_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_MATERIAL_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_RENDERER_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_IMGUI_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_RENDER_LOOPS_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_LIGHTING_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_PARTICLES_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_DIRECTOR_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_ANIMATION_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                          VEXEL_GRAPHICS_CAPS_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME) VEXEL_NETWORK_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)};
    // The engine's iOS layer and the player bind these; the shell's and the player's tests resolve
    // them, in binaries that link those layers.
    const std::set<std::string> kBoundInIOSLayer = {VEXEL_PLATFORM_IOS_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)
                                                    VEXEL_PLAYER_INTERNAL_CALL_BINDINGS(VEXEL_ROW_NAME)};
    const std::set<std::string> kWaiting = {VEXEL_INTERNAL_CALLS_WAITING(VEXEL_ROW_NAME)};
#undef VEXEL_ROW_NAME

    // The core bindings and every library's binding block, as the player registers them.
    void RegisterEveryBinding()
    {
        RegisterAllInternalCalls();
        RegisterCameraInternalCalls();
        RegisterPhysicsInternalCalls();
        RegisterPhysics2DInternalCalls();
        RegisterTextureInternalCalls();
        RegisterAudioInternalCalls();
        RegisterMeshInternalCalls();
        RegisterShaderInternalCalls();
        RegisterTextInternalCalls();
        RegisterMaterialInternalCalls();
        RegisterRendererInternalCalls();
        RegisterIMGUIInternalCalls();
        RegisterGraphicsInternalCalls();
        RegisterLightingInternalCalls();
        RegisterParticlesInternalCalls();
        RegisterDirectorInternalCalls();
        RegisterAnimationInternalCalls();
        RegisterGraphicsCapsInternalCalls();
        RegisterNetworkInternalCalls();
    }

    const ListedRow* FindRow(const std::string& name)
    {
        for (const ListedRow& row : kRows)
            if (std::strncmp(row.signature, name.c_str(), name.size()) == 0 && row.signature[name.size()] == '(')
                return &row;
        return nullptr;
    }

    std::string MessageOf(ManagedException* exception)
    {
        EngineString text = ScriptingStringToUtf8(exception->message);
        return std::string(text.c_str(), text.size());
    }
}

TEST(InternalCallResolution, EveryEngineCallHasARowThatIsBoundWithItsTypeOrWaitsForItsSubsystem)
{
    RegisterEveryBinding();
    size_t walked = 0;
    for (const ClassCalls& calls : kEngineCalls)
    {
        std::istringstream methods(calls.methods);
        std::string method;
        while (methods >> method)
        {
            const std::string name = std::string(calls.className) + "::" + method;
            ++walked;
            const ListedRow* row = FindRow(name);
            if (row == nullptr)
            {
                ADD_FAILURE() << "no row for " << name;
                continue;
            }
            const bool boundHere = kBound.count(row->signature) != 0;
            const bool bound = boundHere || kBoundInIOSLayer.count(row->signature) != 0;
            const bool waiting = kWaiting.count(row->signature) != 0;
            EXPECT_NE(bound, waiting) << row->signature << (bound ? " is bound and waiting" : " is neither bound nor waiting");
            if (boundHere)
            {
                EXPECT_TRUE(row->resolves()) << row->signature << " does not resolve with its row's type";
            }
        }
    }
    EXPECT_GT(walked, 0u);
}

TEST(InternalCallResolution, EveryRowIsBoundOrWaitingAndBoundRowsResolve)
{
    RegisterEveryBinding();
    for (const ListedRow& row : kRows)
    {
        const bool boundHere = kBound.count(row.signature) != 0;
        const bool bound = boundHere || kBoundInIOSLayer.count(row.signature) != 0;
        EXPECT_NE(bound, kWaiting.count(row.signature) != 0) << row.signature;
        EXPECT_FALSE(boundHere && kBoundInIOSLayer.count(row.signature) != 0) << row.signature << " is bound twice";
        if (boundHere)
        {
            EXPECT_TRUE(row.resolves()) << row.signature;
        }
    }
}

// A waiting row names, in parentheses at the end of its reason, the header that will declare its
// provider; once that header exists the row should have been bound, so the list is stale.
TEST(InternalCallResolution, EveryWaitingRowNamesAHeaderThatDoesNotExistYet)
{
    struct WaitingRow
    {
        const char* signature;
        std::string reason;
    };
#define VEXEL_WAITING_ROW(Id, Reason) {Id::kSignature, Reason},
    const std::vector<WaitingRow> rows = {VEXEL_INTERNAL_CALLS_WAITING(VEXEL_WAITING_ROW)};
#undef VEXEL_WAITING_ROW
    for (const WaitingRow& row : rows)
    {
        const size_t open = row.reason.rfind(" (");
        ASSERT_TRUE(open != std::string::npos && row.reason.back() == ')') << row.signature << ": the reason names no header: " << row.reason;
        const std::string header = row.reason.substr(open + 2, row.reason.size() - open - 3);
        EXPECT_EQ(header.substr(header.size() - 2), ".h") << row.signature << ": " << header;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(VEXEL_SOURCE_ROOT) / header))
            << row.signature << " waits for " << header << ", which exists: bind the row and strike it off the waiting list";
    }
}

TEST(InternalCallResolution, AnUnknownNameAndAnotherFunctionTypeAreRegistrationErrors)
{
    RegisterEveryBinding();
    // A name nothing registered: the missing method, named by its signature.
    {
        std::atomic<int32_t (*)()> slot{nullptr};
        const char* signature = "VexelEngine.Transform::get_nothing()";
        ManagedException* raised = nullptr;
        try
        {
            InternalCallCode(slot, signature);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &MissingMethodException_Class);
        EXPECT_EQ(MessageOf(raised), signature);
    }
    // A bound row asked for with another function type: logged as such and never called.
    {
        ScriptingLogCapture capture;
        std::atomic<float (*)(int32_t)> slot{nullptr};
        ManagedException* raised = nullptr;
        try
        {
            InternalCallCode(slot, Time_get_deltaTime::kSignature);
        }
        catch (const KavrelExceptionWrapper& wrapper)
        {
            raised = wrapper.exception;
        }
        ASSERT_NE(raised, nullptr);
        EXPECT_EQ(raised->klass, &MissingMethodException_Class);
        EXPECT_EQ(slot.load(), nullptr);
        EXPECT_EQ(capture.Count(std::string("Internal call '") + Time_get_deltaTime::kSignature + "' is registered with a different function type"), 1);
    }
}
