#include "tests/Platform/WidgetKit/KitTestScene.h"
#include <map>
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitTestDriver.h"
#include "Platform/WidgetKit/UICamera.h"
#include "Platform/WidgetKit/UITools.h"
#include "Platform/WidgetKit/WidgetKitImage.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraInternalCalls.h"
#include "Runtime/Camera/CameraTransfer.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/GraphicsSettingsTransfer.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/QualitySettingsTransfer.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Physics/PhysicsClassList.h"
#include "Runtime/Physics/PhysicsInternalCalls.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Graphics/Materials/MaterialClassList.h"
#include "Runtime/Graphics/Materials/MaterialInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshInternalCalls.h"
#include "Runtime/Graphics/Mesh/MeshTransfer.h"
#include "Runtime/Graphics/Renderers/RendererClassList.h"
#include "Runtime/Graphics/Renderers/RendererScriptBindings.h"
#include "Runtime/Graphics/Shaders/ShaderClassList.h"
#include "Runtime/Graphics/Shaders/ShaderInternalCalls.h"
#include "Runtime/Graphics/Texture/TextureClassList.h"
#include "Runtime/Graphics/Texture/TextureInternalCalls.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Misc/PlayerPrefs.h"
#include "ScriptApi/Input/Touch.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ObjectClassRegistration.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

using namespace VexelEngine;

ManagedClassRecord KitRecorder_Class;

namespace
{
    std::vector<std::string>& Events()
    {
        static std::vector<std::string> events;
        return events;
    }

    std::string NameOf(GameObject_Instance* gameObject)
    {
        if (gameObject == nullptr)
            return "null";
        char* name = StringToUtf8(Object_get_name(gameObject, nullptr));
        std::string text = name;
        FreeNative(name);
        return text;
    }

    void Recorder_Tick(MonoBehaviour_Instance*, const MethodRecord*) { Events().push_back("tick"); }
    void Recorder_ClickA(MonoBehaviour_Instance*, GameObject_Instance* clicked, const MethodRecord*) { Events().push_back("clickA " + NameOf(clicked)); }
    void Recorder_ClickB(MonoBehaviour_Instance*, GameObject_Instance* clicked, const MethodRecord*) { Events().push_back("clickB " + NameOf(clicked)); }
    void Recorder_Press(MonoBehaviour_Instance*, GameObject_Instance* pressed, ManagedBool down, const MethodRecord*)
    {
        Events().push_back("press " + NameOf(pressed) + (down != 0 ? " 1" : " 0"));
    }
    void Recorder_Chain(MonoBehaviour_Instance*, const MethodRecord*)
    {
        Events().push_back("chain");
        if (g_KitRecorderChainAction)
            g_KitRecorderChainAction();
    }
    float Recorder_Axis(MonoBehaviour_Instance*, ManagedString* name, const MethodRecord*)
    {
        char* text = StringToUtf8(name);
        const bool vertical = std::string(text) == "Vertical";
        FreeNative(text);
        return vertical ? g_KitRecorderVertical : 0.0f;
    }
    void Recorder_OnClick(MonoBehaviour_Instance* self, const MethodRecord*)
    {
        Events().push_back("message click " + NameOf(Component_get_gameObject(self, nullptr)));
    }
    void Recorder_OnPress(MonoBehaviour_Instance* self, ManagedBool down, const MethodRecord*)
    {
        Events().push_back("message press " + NameOf(Component_get_gameObject(self, nullptr)) + (down != 0 ? " 1" : " 0"));
    }

    ManagedClassRecord* const s_GameObject[] = {&GameObject_Class};
    ManagedClassRecord* const s_Press[] = {&GameObject_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    ManagedClassRecord* const s_String[] = {&::String_Class};
    MethodRecord s_OnClick = MakeMethod<&Recorder_OnClick>(WidgetKit::kClickMessage);
    MethodRecord s_OnPress = WithParameterClasses(MakeMethod<&Recorder_OnPress>(WidgetKit::kPressMessage), s_Bool);

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, KitRecorder_Class, "KitTests", "Recorder", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance))
            .Method(g_KitRecorderTick)
            .Method(g_KitRecorderClickA)
            .Method(g_KitRecorderClickB)
            .Method(g_KitRecorderPress)
            .Method(g_KitRecorderChain)
            .Method(g_KitRecorderAxis)
            .Method(s_OnClick)
            .Method(s_OnPress);
    }

    ManagedImage s_Image = {"WidgetKitTests.dll", &DefineClasses, nullptr, nullptr};

    // The preferences store of the tests: in memory, counting the writes.
    std::map<std::string, PlayerPrefsRawValue>& StoredPrefs()
    {
        static std::map<std::string, PlayerPrefsRawValue> values;
        return values;
    }
    int s_PrefsWrites = 0;
    const PlayerPrefsStore s_PrefsStore = {
        [](const std::string& key, PlayerPrefsRawValue& value) {
            auto found = StoredPrefs().find(key);
            if (found == StoredPrefs().end())
                return false;
            value = found->second;
            return true;
        },
        [](const std::string& key, const PlayerPrefsRawValue& value) {
            ++s_PrefsWrites;
            StoredPrefs()[key] = value;
        },
        [](const std::string& key) { StoredPrefs().erase(key); },
        [] {
            std::vector<std::string> keys;
            for (const auto& entry : StoredPrefs())
                keys.push_back(entry.first);
            return keys;
        },
        [] { return true; },
    };

    // The screen the tests' cameras see.
    class KitTestScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return kKitTestScreenWidth; }
        int GetHeight() const override { return kKitTestScreenHeight; }
    };

    // The object registry, then the engine's script assembly, the kit's and the tests' over the
    // managed runtime with the engine's internal calls, as the player starts them.
    class KitTestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            CurrentThread::RecordAsMainThread();
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterObjectClassesWithTransfers();
            // Panels draw through a mesh of their own, its filter and renderer, with a material.
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Mesh, nullptr, nullptr, nullptr)
            VEXEL_TEXTURE_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_SHADER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_MATERIAL_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            VEXEL_RENDERER_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            // The event camera's rays: a camera over a screen of the tests' size, and the physics
            // module's colliders they meet.
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(GraphicsSettings, &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass)
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(QualitySettings, nullptr, nullptr, nullptr)
            VEXEL_REGISTER_CLASS_WITH_TRANSFERS(Camera, &Camera::InitializeClass, nullptr, nullptr)
            VEXEL_PHYSICS_CLASS_LIST(VEXEL_REGISTER_CLASS_WITH_TRANSFERS)
            RegisterMonoBehaviourClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {GetWidgetKitImage(), &s_Image}));
            RegisterShaderInternalCalls();
            RegisterMaterialInternalCalls();
            RegisterMeshInternalCalls();
            RegisterRendererInternalCalls();
            RegisterTextureInternalCalls();
            RegisterCameraInternalCalls();
            RegisterGraphicsInternalCalls();
            RegisterPhysicsInternalCalls();
            RegisterPhysicsModule(m_Modules);
            m_Modules.moduleStart.Invoke();
            SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(KitTestScreen, kMemManager); });
            InitScreenManager();
            SetPlayerPrefsStore(&s_PrefsStore);
            // The device's touches come from the iOS layer, which this binary does not link: none down.
            RegisterInternalCallDouble<InternalCalls::Input_get_touchCount>(+[]() -> int32_t { return int32_t(KitTouchesDown().size()); });
            RegisterInternalCallDouble<InternalCalls::Input_INTERNAL_CALL_GetTouch>(+[](int32_t index, Touch* touch) {
                *touch = index >= 0 && size_t(index) < KitTouchesDown().size() ? KitTouchesDown()[size_t(index)] : Touch{};
            });
            // Keys from the tests' own set: this binary has no input manager.
            RegisterInternalCallDouble<InternalCalls::Input_GetKeyDownInt>(+[](int32_t key) -> ManagedBool { return KitKeysDown().count(key) != 0 ? 1 : 0; });
        }
        void TearDown() override
        {
            SetPlayerPrefsStore(nullptr);
            ReleaseScreenManager();
            SetScreenManagerFactory(nullptr);
            m_Modules.moduleStop.Invoke();
            ManagedRuntimeShutdown();
        }

    private:
        EngineModuleCallbacks m_Modules;
    };

    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new KitTestEnvironment);
}

MethodRecord g_KitRecorderTick = MakeMethod<&Recorder_Tick>("Tick");
MethodRecord g_KitRecorderClickA = WithParameterClasses(MakeMethod<&Recorder_ClickA>("ClickA"), s_GameObject);
MethodRecord g_KitRecorderClickB = WithParameterClasses(MakeMethod<&Recorder_ClickB>("ClickB"), s_GameObject);
MethodRecord g_KitRecorderPress = WithParameterClasses(MakeMethod<&Recorder_Press>("Press"), s_Press);
MethodRecord g_KitRecorderChain = MakeMethod<&Recorder_Chain>("Chain");
std::function<void()> g_KitRecorderChainAction;
MethodRecord g_KitRecorderAxis = WithParameterClasses(MakeMethod<&Recorder_Axis>("Axis", 0, &::Single_Class), s_String);
float g_KitRecorderVertical = 0.0f;

int KitPrefsWrites() { return s_PrefsWrites; }

std::vector<Touch>& KitTouchesDown()
{
    static std::vector<Touch> touches;
    return touches;
}

std::set<int32_t>& KitKeysDown()
{
    static std::set<int32_t> keys;
    return keys;
}

std::vector<std::string> TakeKitEvents()
{
    std::vector<std::string> taken;
    taken.swap(Events());
    return taken;
}

void KitSceneTest::SetUp()
{
    m_WasPlaying = IsWorldPlaying;
    IsWorldPlaying = true;
    TakeKitEvents();
}

void KitSceneTest::TearDown()
{
    for (int32_t id : m_Owned)
        if (Object* object = IDToPointer(id))
            DestroyObjectHighLevel(object);
    m_Owned.clear();
    // The kit's statics as a fresh run has them.
    UICamera_Statics* camera = UICameraStatics();
    camera->controlScheme = 0;
    camera->inputBlocked = 0;
    camera->inputHasFocus = 0;
    camera->selectedObject = nullptr;
    camera->currentObject = nullptr;
    camera->onSelectionChange = nullptr;
    camera->getAxis = nullptr;
    UITools_Statics* tools = UIToolsStatics();
    tools->volumeLoaded = 0;
    KitTestDriver::ReleaseClock();
    g_KitRecorderChainAction = nullptr;
    g_KitRecorderVertical = 0.0f;
    KitKeysDown().clear();
    KitTouchesDown().clear();
    camera->eventHandler = nullptr;
    WidgetKit::StaticsOf<UIInput_Statics>(UIInput_Class)->selection = nullptr;
    IsWorldPlaying = m_WasPlaying;
    TakeKitEvents();
}

std::string DescribeManagedException(const KavrelExceptionWrapper& wrapper)
{
    ManagedException* exception = wrapper.exception;
    if (exception == nullptr)
        return "a managed exception";
    std::string text = ClassFullName(exception->klass);
    if (exception->message != nullptr)
    {
        char* message = StringToUtf8(exception->message);
        text += std::string(": ") + message;
        FreeNative(message);
    }
    return text;
}

GameObject_Instance* KitSceneTest::MakeObject(const char* name, GameObject_Instance* parent)
{
    auto* gameObject = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    try
    {
        GameObject_ctor_Name(gameObject, StringFromUtf8(name), nullptr);
    }
    catch (const KavrelExceptionWrapper& wrapper)
    {
        ADD_FAILURE() << "making " << name << " raised " << DescribeManagedException(wrapper);
        throw;
    }
    m_Owned.push_back(gameObject->m_ObjectInstanceID);
    if (parent != nullptr)
    {
        // At the parent's origin, whatever the parent's own place.
        Transform_set_parent(WidgetKit::TransformOf(gameObject), WidgetKit::TransformOf(parent), nullptr);
        Transform_set_localPosition(WidgetKit::TransformOf(gameObject), Vector3{0.0f, 0.0f, 0.0f}, nullptr);
    }
    return gameObject;
}

ManagedObjectHeader* KitSceneTest::AddComponentOfClass(GameObject_Instance* gameObject, ManagedClassRecord* klass)
{
    Component_Instance* component = GameObject_AddComponent(gameObject, TypeFromHandle(klass), nullptr);
    EXPECT_NE(nullptr, component) << "the engine refused a " << klass->name;
    return component;
}
