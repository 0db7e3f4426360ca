#include "tests/IMGUI/IMGUITestSupport.h"
#include <map>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/IMGUI/GUIStyleScriptTransfer.h"
#include "Runtime/Mono/ScriptSerialization/ScriptTransferBuilder.h"
#include "Runtime/IMGUI/IMGUIInternalCalls.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUITargetAttribute.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Classes/UI/VexelView.h"
#include "Platform/UIKit/UITouch.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Camera/Effects/GraphicsDraw.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/TouchInput.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/Common/ScriptRuntimeTestSupport.h"

namespace imguitest
{
namespace
{
    std::vector<std::string> s_Log;
    std::map<MonoBehaviour*, OnGUIFunction> s_Functions;
    WindowFunction s_WindowFunction;

    enum { kBehaviourCount = 4 };
    ManagedClassRecord s_Behaviour_Class[kBehaviourCount];
    ManagedClassRecord s_FunctionObject_Class;
    ManagedClassRecord s_NativeRecord_Class;
    ManagedClassRecord s_TargetedBehaviour_Class;
    int s_NextBehaviourClass = 0;

    void OnGUI(VexelEngine::Object_Instance* self, const MethodRecord*)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(self->m_NativeObjectPtr);
        std::map<MonoBehaviour*, OnGUIFunction>::iterator it = s_Functions.find(behaviour);
        if (it != s_Functions.end())
            it->second(*behaviour);
    }
    MethodRecord s_OnGUI = MakeMethod<&OnGUI>("OnGUI");
    MethodRecord s_TargetedOnGUI = MakeMethod<&OnGUI>("OnGUI");

    // The static method behind every window function the tests declare.
    void RunWindowFunction(void*, int32_t id, const MethodRecord*)
    {
        if (s_WindowFunction)
            s_WindowFunction(id);
    }
    ManagedClassRecord* const s_WindowParameters[] = {&::Int32_Class};
    MethodRecord s_RunWindowFunction = WithParameterClasses(MakeMethod<&RunWindowFunction>("RunWindowFunction", kMethodStatic), s_WindowParameters);

    // A script component that records each mouse message its game object gets.
    ManagedClassRecord s_MouseReceiver_Class;
    std::vector<std::string> s_MouseEvents;
    template<int N>
    void RecordMouseEvent(VexelEngine::Object_Instance* self, const MethodRecord*)
    {
        static const char* const kNames[] = {"OnMouseDown", "OnMouseDrag", "OnMouseUp", "OnMouseUpAsButton", "OnMouseEnter", "OnMouseOver", "OnMouseExit"};
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(self->m_NativeObjectPtr);
        s_MouseEvents.push_back(std::string(kNames[N]) + ":" + (behaviour != nullptr ? behaviour->GetGameObject().GetName() : "?"));
    }
    MethodRecord s_MouseMethods[] = {
        MakeMethod<&RecordMouseEvent<0>>("OnMouseDown"),       MakeMethod<&RecordMouseEvent<1>>("OnMouseDrag"),
        MakeMethod<&RecordMouseEvent<2>>("OnMouseUp"),         MakeMethod<&RecordMouseEvent<3>>("OnMouseUpAsButton"),
        MakeMethod<&RecordMouseEvent<4>>("OnMouseEnter"),      MakeMethod<&RecordMouseEvent<5>>("OnMouseOver"),
        MakeMethod<&RecordMouseEvent<6>>("OnMouseExit"),
    };

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder mouse(image, s_MouseReceiver_Class, "IMGUITests", "MouseReceiver", &VexelEngine::MonoBehaviour_Class,
                                  sizeof(VexelEngine::Object_Instance));
        for (MethodRecord& method : s_MouseMethods)
            mouse.Method(method);
        const uint32_t size = sizeof(VexelEngine::Object_Instance);
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            static std::string names[kBehaviourCount];
            names[i] = "GUIBehaviour" + std::to_string(i);
            ManagedClassBuilder(image, s_Behaviour_Class[i], "IMGUITests", names[i].c_str(), &VexelEngine::MonoBehaviour_Class, size).Method(s_OnGUI);
        }
        ManagedClassBuilder(image, s_FunctionObject_Class, "IMGUITests", "WindowFunctions", &::Object_Class, sizeof(ManagedObjectHeader))
            .Method(s_RunWindowFunction);
        ManagedClassBuilder(image, s_TargetedBehaviour_Class, "IMGUITests", "TargetedGUIBehaviour", &VexelEngine::MonoBehaviour_Class, size)
            .Method(s_TargetedOnGUI)
            .MethodAttribute(&VexelEngine::GUITargetAttribute_Class, {}, {AttributeField("displayMask", AttributeInt32(6))});
        ManagedClassBuilder(image, s_NativeRecord_Class, "IMGUITests", "NativeRecord", &::Object_Class, sizeof(ScriptingNativeRecordWrapper));
    }
    ManagedImage s_Image = {"IMGUITests.dll", &DefineClasses, nullptr, nullptr};

    void CaptureMessage(const std::string& message, const std::string&, LogType, bool) { s_Log.push_back(message); }

    class GUITestEnvironment : public testing::Environment
    {
    public:
        void SetUp() override
        {
            CurrentThread::RecordAsMainThread();
            StaticCallbackRegistry::RunInitCallbacks();
            RegisterPlayerClasses();
            Object::CallInitializeClassCallbacks();
            Object::CallPostInitializeClassCallbacks();
            ManagerTable::InitializeClassIDs(GetManagerTable());
            ASSERT_TRUE(StartScriptRuntimeForTests(VEXEL_MANAGED_METADATA_FILE, {&s_Image}));
            RegisterIMGUIInternalCalls();
            // Script fields of the style class move as the player moves them.
            SetScriptGUIStyleClassGetter(&GetGUIModuleStyleClass);
            SetScriptGUIStyleOperations(&GetGUIStyleScriptOperations());
            GetLogMessageCallbacks().Register(&CaptureMessage);
        }
        void TearDown() override
        {
            SetScriptGUIStyleOperations(nullptr);
            SetScriptGUIStyleClassGetter(nullptr);
            ManagedRuntimeShutdown();
        }
    };
    testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GUITestEnvironment);
}

std::vector<std::string>& Log() { return s_Log; }
ManagedClassRecord& MouseReceiverClass() { return s_MouseReceiver_Class; }
std::vector<std::string>& MouseEventLog() { return s_MouseEvents; }

int CountLogged(const std::string& part)
{
    int count = 0;
    for (const std::string& message : s_Log)
        count += message.find(part) != std::string::npos;
    return count;
}

void GUITest::SetUp()
{
    s_Log.clear();
    s_NextBehaviourClass = 0;
    GetGUIEventManager().Clear();
    CreateIMGUIModule();
}

void GUITest::TearDown()
{
    DestroyOnGUIBehaviours(m_Objects);
    s_WindowFunction = nullptr;
    if (m_FunctionHandle != 0)
        ScriptingGCHandleFree(m_FunctionHandle);
    m_FunctionHandle = 0;
    DestroyIMGUIModule();
    GetGUIEventManager().Clear();
}

MonoBehaviour& AddOnGUIBehaviour(std::vector<GameObject*>& objects, const char* name, OnGUIFunction function, bool useGUILayout)
{
    const char* names[] = {"Transform", nullptr};
    GameObject& gameObject = CreateGameObject(name, names);
    objects.push_back(&gameObject);
    gameObject.SetActive(false);
    ManagedClassRecord& klass = s_Behaviour_Class[s_NextBehaviourClass++ % kBehaviourCount];
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponent(gameObject, MonoBehaviour::kClassID, &klass, nullptr));
    EXPECT_NE(behaviour, nullptr);
    behaviour->SetUseGUILayout(useGUILayout);
    s_Functions[behaviour] = std::move(function);
    gameObject.SetActive(true);
    return *behaviour;
}

void DestroyOnGUIBehaviours(std::vector<GameObject*>& objects)
{
    for (GameObject* gameObject : objects)
        DestroyObjectHighLevel(gameObject);
    objects.clear();
    s_Functions.clear();
}

MonoBehaviour& GUITest::AddGUIBehaviour(const char* name, OnGUIFunction function, bool useGUILayout)
{
    return AddOnGUIBehaviour(m_Objects, name, std::move(function), useGUILayout);
}

void GUITest::SetWindowFunction(WindowFunction function) { s_WindowFunction = std::move(function); }

ScriptingObject GUITest::FunctionObject()
{
    if (m_FunctionHandle == 0)
        m_FunctionHandle = ScriptingGCHandleNew(NewDelegate(&VexelEngine::WindowFunction_Class, nullptr, &s_RunWindowFunction));
    return ScriptingGCHandleGetTarget(m_FunctionHandle);
}

ManagedClassRecord& TargetedBehaviourClass() { return s_TargetedBehaviour_Class; }

ScriptingObject NewNativeRecordObject() { return ScriptingObjectNew(&s_NativeRecord_Class); }

InputEvent GUITest::MakeEvent(int64_t type, float x, float y, int display)
{
    InputEvent event(display);
    event.type = type;
    event.mousePosition = Vector2f(x, y);
    return event;
}

namespace
{
    class MouseScreen : public ScreenManager
    {
    public:
        int GetWidth() const override { return MouseEventsScene::kScreenWidth; }
        int GetHeight() const override { return MouseEventsScene::kScreenHeight; }
    };
}

const Vector2f MouseEventsScene::kCentre(kScreenWidth / 2, kScreenHeight / 2);
const Vector2f MouseEventsScene::kCorner(4, 4);

void MouseEventsScene::SetUpTestSuite() { RegisterGraphicsInternalCalls(); }

void MouseEventsScene::SetUp()
{
    MouseEventLog().clear();
    SetScreenManagerFactory([]() -> ScreenManager* { return VEXEL_NEW(MouseScreen, kMemManager); });
    InitScreenManager();
    m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
    m_Input->SetDefaultValues();
    SetManagerInContext(kInputManager, m_Input);
    m_Physics = static_cast<PhysicsManager*>(Object::Produce(kClassID_PhysicsManager, 0, kMemBaseObject, kRegisterLocking));
    m_Physics->SetDefaultValues();
    SetManagerInContext(kPhysicsManager, m_Physics);
    // Nothing from an earlier test: no hover and no press is remembered.
    VexelEngine::SendMouseEvents_Statics* statics = VexelEngine::SendMouseEventsStatics();
    for (ManagedArray* hits : {statics->s_LastHits, statics->s_PressHits, statics->s_CurrentHits})
        for (int32_t i = 0; i < hits->GetLength(); ++i)
            hits->At<VexelEngine::HitInfo>(uint32_t(i)) = VexelEngine::HitInfo{};
    statics->s_SkipHitTest = 0;

    static const char* const kCamera[] = {"Transform", "Camera", "GUILayer", nullptr};
    GameObject& camera = CreateGameObjectWithHideFlags("Camera", true, 0, kCamera);
    m_Objects.push_back(&camera);
    m_Camera = camera.QueryComponent<Camera>();
    GetRenderManager().ApplyPendingCameraChanges();
}

void MouseEventsScene::TearDown()
{
    for (GameObject* go : m_Objects)
        DestroyObjectHighLevel(go);
    m_Objects.clear();
    ApplyGUIElementChanges();
    GetRenderManager().ApplyPendingCameraChanges();
    SetManagerInContext(kPhysicsManager, nullptr);
    Object::DeleteObject(m_Physics);
    SetManagerInContext(kInputManager, nullptr);
    Object::DeleteObject(m_Input);
    ReleaseScreenManager();
    SetScreenManagerFactory(nullptr);
}

GameObject& MouseEventsScene::AddReceiver(const char* name, const char* const* components)
{
    GameObject& go = CreateGameObjectWithHideFlags(name, true, 0, components);
    m_Objects.push_back(&go);
    go.SetActive(false);
    EXPECT_NE(AddComponent(go, MonoBehaviour::kClassID, &MouseReceiverClass(), nullptr), nullptr);
    go.SetActive(true);
    return go;
}

GameObject& MouseEventsScene::AddCube()
{
    static const char* const kCube[] = {"Transform", "BoxCollider", nullptr};
    GameObject& cube = AddReceiver("Cube", kCube);
    cube.GetTransform().SetPosition(Vector3f(0, 0, 5));
    return cube;
}

GameObject& MouseEventsScene::AddGUIElement()
{
    static const char* const kElement[] = {"Transform", "GUITexture", nullptr};
    GameObject& element = AddReceiver("Element", kElement);
    element.GetTransform().SetLocalPosition(Vector3f(0.5f, 0.5f, 1));
    element.GetTransform().SetLocalScale(Vector3f(0.5f, 0.5f, 1));
    m_Camera->GetGameObject().QueryComponent<GUILayer>()->Render();  // elements join at a render
    return element;
}

TouchScreenForTests::TouchScreenForTests(int width, int height)
{
    ResetScreenStateIPhone();
    GetScreenStateIPhone().screenWidth = width;
    GetScreenStateIPhone().screenHeight = height;
    ResetTouchInputForTests();
    StartTouchInput();
    // The shell's main view, which hands its touches to the engine's touch layer.
    m_View.reset(new VexelView(CGRectMake(0, 0, width, height)));
    m_Injector.reset(new UITouchInjector());
}

TouchScreenForTests::~TouchScreenForTests()
{
    m_Injector.reset();
    m_View.reset();
    StopTouchInput();
    ResetTouchInputForTests();
    ResetScreenStateIPhone();
}
}
