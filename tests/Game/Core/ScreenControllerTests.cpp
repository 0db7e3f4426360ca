// The screen controller on the game scene's script passes: found by its tag and told of state
// changes; the pause key through the input manager with its cooldown; application focus with the
// menu root's overlay and the session's pause; floating messages aging frame by frame and drawn as
// labels (read back from the native label control); the status text; the fade and wait routines;
// the debug free-look over the input binder; page names.
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/NameMaps.h"
#include "Game/Core/ScreenController.h"
#include "Runtime/Mono/ScriptBindings/DebugScriptBindings.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "tests/Game/Core/Input/InputBinderScene.h"
#include "tests/Game/GameTestScene.h"
#include "tests/IMGUI/ScopedDefaultSkin.h"

using namespace VexelEngine;

namespace
{
    GameObject_Instance* NewScreenTestObject(const char* name)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        return object;
    }

    class ScreenControllerTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            // Camera.main: no camera in these scenes, so the GUI scale keeps its values.
            RegisterInternalCallDouble<InternalCalls::Camera_get_main>([]() -> Camera_Instance* { return nullptr; });
            RegisterInternalCallDouble<InternalCalls::AudioListener_set_pause>([](ManagedBool) {});
            m_Input = static_cast<InputManager*>(Object::Produce(kClassID_InputManager, 0, kMemBaseObject, kRegisterLocking));
            m_Input->SetDefaultValues();
            SetManagerInContext(kInputManager, m_Input);
            m_SessionObject = NewScreenTestObject("Session");
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_SessionObject, TypeFromHandle(&GameSession_Class), nullptr));
            m_ScreenObject = NewScreenTestObject("Screen");
            GameObject_set_tag(m_ScreenObject, Game::Text(kScreenControllerTag), nullptr);
            m_Screen = static_cast<ScreenController_Instance*>(GameObject_AddComponent(m_ScreenObject, TypeFromHandle(&ScreenController_Class), nullptr));
            m_Screen->gameManager = m_Session;
        }
        void TearDown() override
        {
            for (GameObject_Instance* object : {m_SessionObject, m_ScreenObject})
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            // Update asks the binder for its buttons, which makes one; it goes with the test, so the
            // next test's binder is the only one that runs.
            if (MonoBehaviour_Instance* binder = InputBinderStatics()->instance)
                if (WidgetKit::Alive(binder))
                    Object_DestroyImmediate(nullptr, WidgetKit::GameObjectOf(binder), nullptr);
            VEXEL_ICALL(Time_set_timeScale)(1.0f);
            SetManagerInContext(kInputManager, nullptr);
            Object::DeleteObject(m_Input);
            GameSceneTest::TearDown();
        }
        // One frame with the key down (then released on the next frame of Step).
        void Step(double dt, int32_t key = 0)
        {
            m_Input->NewInputFrame();
            if (m_HeldKey != 0)
                m_Input->SetKeyState(m_HeldKey, false);
            m_HeldKey = key;
            if (key != 0)
                m_Input->SetKeyState(key, true);
            m_Input->ProcessInput();
            RunFrame(dt);
        }

        InputManager* m_Input = nullptr;
        int32_t m_HeldKey = 0;
        GameObject_Instance* m_SessionObject = nullptr;
        GameObject_Instance* m_ScreenObject = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ScreenController_Instance* m_Screen = nullptr;
    };
}

TEST_F(ScreenControllerTest, TheTaggedControllerIsFoundAndHearsTheStateChanges)
{
    EXPECT_EQ(ScreenController_GetInstance(nullptr, nullptr), m_Screen);
    m_Screen->statusText = Game::Text("status");
    Step(0.5);
    GameSession_SetState(m_Session, 1, nullptr);
    EXPECT_FLOAT_EQ(m_Screen->pauseCooldown, VEXEL_ICALL(Time_get_realtimeSinceStartup)()) << "the cooldown starts at the change";
    EXPECT_EQ(m_Screen->statusText, nullptr) << "a run clears the status text";
    m_Screen->statusText = Game::Text("status");
    GameSession_SetState(m_Session, 2, nullptr);
    EXPECT_NE(m_Screen->statusText, nullptr) << "run over keeps it";

    Object_DestroyImmediate(nullptr, m_ScreenObject, nullptr);
    EXPECT_EQ(ScreenController_GetInstance(nullptr, nullptr), nullptr) << "no tagged object: none, and no new one";
    GameSession_SetState(m_Session, 0, nullptr);
    EXPECT_EQ(m_Session->state, 0) << "the session goes on without a controller";
}

TEST_F(ScreenControllerTest, EscapeTogglesThePauseOnlyInARunAndOnlyAfterTheCooldown)
{
    GameSession_SetState(m_Session, 0, nullptr);
    Step(0.1, kScreenEscapeKey);
    EXPECT_EQ(m_Session->paused, 0) << "outside a run the key does nothing";

    Step(0.1);
    GameSession_SetState(m_Session, 1, nullptr);
    // Leaving full screen sets a cooldown of 0.1 s past now; a key inside it is ignored.
    m_Screen->pauseCooldown = VEXEL_ICALL(Time_get_realtimeSinceStartup)() + kPauseCooldownAfterWindowed;
    Step(0.05, kScreenEscapeKey);
    EXPECT_EQ(m_Session->paused, 0) << "inside the cooldown";
    Step(0.1);
    Step(0.02, kScreenEscapeKey);
    EXPECT_EQ(m_Session->paused, 1);
    Step(0.02);
    Step(0.02, kScreenEscapeKey);
    EXPECT_EQ(m_Session->paused, 0) << "the key toggles";
}

TEST_F(ScreenControllerTest, FocusOpensTheOverlayAndPausesOutsideARunAndOnlyPausesInOne)
{
    MenuHubStatics()->overlayOpen = 0;
    m_Screen->confirmHeld = 1;
    GameSession_SetState(m_Session, 0, nullptr);
    ScreenController_OnApplicationFocus(m_Screen, 0, nullptr);
    EXPECT_EQ(MenuHub_IsOverlayOpen(nullptr, nullptr), 1);
    EXPECT_EQ(m_Screen->confirmHeld, 0) << "opening the overlay clears confirm held";
    EXPECT_EQ(m_Session->paused, 1);
    ScreenController_OnApplicationFocus(m_Screen, 1, nullptr);
    EXPECT_EQ(MenuHub_IsOverlayOpen(nullptr, nullptr), 0);
    EXPECT_EQ(m_Session->paused, 0) << "outside a run the focus unpauses";

    GameSession_SetState(m_Session, 1, nullptr);
    MenuHub_OpenOverlay(nullptr, nullptr);
    ScreenController_OnApplicationFocus(m_Screen, 0, nullptr);
    EXPECT_EQ(m_Session->paused, 1);
    ScreenController_OnApplicationFocus(m_Screen, 1, nullptr);
    EXPECT_EQ(MenuHub_IsOverlayOpen(nullptr, nullptr), 1) << "an overlay open before the loss stays";
    EXPECT_EQ(m_Session->paused, 1) << "in a run the focus does not unpause";
    MenuHub_CloseOverlay(nullptr, nullptr);
}

TEST_F(ScreenControllerTest, AMessageRisesForItsLifetimeAndIsThenRemoved)
{
    Step(0.1);  // the clock's first frame
    ScreenController_AddMessage(m_Screen, Game::Text("+10"), 0.5f, 0.5f, nullptr);
    ASSERT_EQ(List_get_Count(m_Screen->messages), 1);
    for (int i = 0; i < 7; ++i)
        Step(0.1);
    auto* message = List_get_Item<ScreenMessage_Instance*>(m_Screen->messages, 0);
    EXPECT_NEAR(message->y, 0.5f - 0.07f, 1e-4f);
    EXPECT_NEAR(message->x, 0.5f, 1e-6f);
    Step(0.1);
    EXPECT_EQ(List_get_Count(m_Screen->messages), 0) << "gone once its time is up";
}

TEST_F(ScreenControllerTest, ThePageNameIsTheHostWithoutItsLastLabel)
{
    struct Case
    {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://play.example.com/game/index.html", "play.example"},
        {"example.com/x", "example"},
        {"http://localhost:8080/", "localhost:8080"},
        {"file://a/b", "a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game::Utf8(ScreenController_GetPageName(nullptr, Game::Text(c.url), nullptr)), c.name) << c.url;
}

namespace
{
    // What the native label control was handed: the GUI draw record of one label.
    struct ScreenLabelDrawn
    {
        Rect rect;
        std::string text;
        void* style;
    };
    std::vector<ScreenLabelDrawn> s_ScreenLabels;

    // A GUI pass as far as the controller's drawing sees it: inside OnGUI, the labels recorded,
    // and a skin of the test's own current (the previous current skin is put back afterwards).
    class ScreenGuiPass
    {
    public:
        ScreenGuiPass()
            : m_Depth([]() -> int32_t { return 1; })
            , m_Label([](Rect* rect, ManagedObjectHeader* content, void* style) {
                auto* text = static_cast<GUIContent_Instance*>(content)->m_Text;
                s_ScreenLabels.push_back({*rect, text != nullptr ? Game::Utf8(text) : "<null>", style});
            })
        {
            StaticConstructorGuard(&GUISkin_Class);
            m_Previous = static_cast<GUISkin_Statics*>(GUISkin_Class.staticFields)->current;
            GUISkin_MakeCurrent(m_Skin.Skin(), nullptr);
            s_ScreenLabels.clear();
        }
        ~ScreenGuiPass() { static_cast<GUISkin_Statics*>(GUISkin_Class.staticFields)->current = m_Previous; }
        void* LabelStyle() const { return GUISkin_GetBuiltinStyle(m_Skin.Skin(), kSkinStyleLabel)->m_Handle; }

    private:
        imguitest::ScopedCallDouble<InternalCalls::GUIUtility_Internal_GetGUIDepth> m_Depth;
        imguitest::ScopedCallDouble<InternalCalls::GUI_INTERNAL_CALL_DoLabel> m_Label;
        imguitest::ScopedDefaultSkin m_Skin;
        GUISkin_Instance* m_Previous = nullptr;
    };
}

TEST_F(ScreenControllerTest, MessagesAreDrawnAsLabelsAtTheirRisingFractionsOfTheGivenSize)
{
    ScreenGuiPass pass;
    Step(0.1);
    ScreenController_AddMessage(m_Screen, Game::Text("+10"), 0.5f, 0.25f, nullptr);
    ScreenController_AddMessage(m_Screen, Game::Text("Bonus"), 0.1f, 0.9f, nullptr);
    ScreenController_DrawMessages(m_Screen, 600.0f, 800.0f, nullptr);
    ASSERT_EQ(s_ScreenLabels.size(), 2u);
    struct Want
    {
        const char* text;
        Rect rect;
    };
    const Want first[] = {{"+10", {300.0f, 200.0f, 100.0f, 50.0f}}, {"Bonus", {60.0f, 720.0f, 100.0f, 50.0f}}};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(s_ScreenLabels[i].text, first[i].text) << "drawn in list order";
        EXPECT_NEAR(s_ScreenLabels[i].rect.x, first[i].rect.x, 1e-3f) << i;
        EXPECT_NEAR(s_ScreenLabels[i].rect.y, first[i].rect.y, 1e-3f) << i;
        EXPECT_EQ(s_ScreenLabels[i].rect.width, 100.0f);
        EXPECT_EQ(s_ScreenLabels[i].rect.height, 50.0f);
        EXPECT_EQ(s_ScreenLabels[i].style, pass.LabelStyle()) << "the current skin's style of the fixed name";
    }

    // Half a second later they have risen by 0.05 of the height given to the drawing.
    for (int i = 0; i < 5; ++i)
        Step(0.1);
    s_ScreenLabels.clear();
    ScreenController_DrawMessages(m_Screen, 1200.0f, 400.0f, nullptr);
    ASSERT_EQ(s_ScreenLabels.size(), 2u);
    EXPECT_NEAR(s_ScreenLabels[0].rect.x, 600.0f, 1e-3f);
    EXPECT_NEAR(s_ScreenLabels[0].rect.y, (0.25f - 0.05f) * 400.0f, 1e-2f);
    EXPECT_NEAR(s_ScreenLabels[1].rect.y, (0.9f - 0.05f) * 400.0f, 1e-2f);

    // Expired: nothing is drawn, and no style is looked up.
    for (int i = 0; i < 3; ++i)
        Step(0.1);
    s_ScreenLabels.clear();
    ScreenController_DrawMessages(m_Screen, 600.0f, 800.0f, nullptr);
    EXPECT_TRUE(s_ScreenLabels.empty());
    EXPECT_TRUE(LoggedWith("style").empty()) << "no style lookup failed";
}

TEST_F(ScreenControllerTest, TheStatusTextFollowsTheBusyFlagAndTheSessionsState)
{
    NameMaps_Instance* maps = m_Screen->nameMaps;
    ASSERT_NE(maps, nullptr) << "made with the controller";
    const std::pair<const char*, const char*> texts[] = {{kScreenStatusBusyKey, "Working"},
                                                         {"StatusMenu0", "In the menus"},
                                                         {kScreenStatusRunOverKey, "Run over"},
                                                         {kScreenStatusWindowedKey, "Windowed"}};
    for (const auto& [key, text] : texts)
        NameMaps_Register(maps, Game::Text(key), Game::Text(text), nullptr, nullptr, nullptr, nullptr);

    struct Case
    {
        bool busy;
        int32_t state;
        bool windowed;
        const char* text;  // nullptr: no status text
    };
    const Case cases[] = {
        {true, 1, true, "Working"},     {true, 0, false, "Working"},   {false, 0, true, "In the menus"}, {false, 2, true, "Run over"},
        {false, 1, true, "Windowed"},   {false, 3, true, "Windowed"},  {false, 1, false, nullptr},       {false, 3, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "busy " << c.busy << " state " << c.state << " windowed " << c.windowed);
        m_Screen->statusText = Game::Text("stale");
        m_Screen->busy = c.busy ? 1 : 0;
        m_Session->state = c.state;
        m_Screen->windowedAllowed = c.windowed ? 1 : 0;
        ScreenController_RefreshStatusText(m_Screen, nullptr);
        if (c.text == nullptr)
            EXPECT_EQ(m_Screen->statusText, nullptr);
        else
            EXPECT_EQ(Game::Utf8(m_Screen->statusText), c.text);
    }

    // A key the maps do not hold, or whose entry holds no text first, gives no text; an alias leads
    // to its entry's text; a null key clears the text without the lookup's error.
    NameMaps_Register(maps, Game::Text("NotText"), maps, nullptr, nullptr, nullptr, nullptr);
    NameMaps_SetAlias(maps, Game::Text("Elsewhere"), Game::Text(kScreenStatusRunOverKey), nullptr);
    const std::pair<const char*, const char*> keys[] = {{"Unknown", nullptr}, {"NotText", nullptr}, {"Elsewhere", "Run over"}, {nullptr, nullptr}};
    for (const auto& [key, text] : keys)
    {
        m_Screen->statusText = Game::Text("stale");
        ScreenController_SetStatusKey(m_Screen, key != nullptr ? Game::Text(key) : nullptr, nullptr);
        if (text == nullptr)
            EXPECT_EQ(m_Screen->statusText, nullptr) << (key != nullptr ? key : "null key");
        else
            EXPECT_EQ(Game::Utf8(m_Screen->statusText), text);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScreenControllerTest, FadesEaseFromWhereTheValueIsToTheTargetOneEndOfFrameAtATime)
{
    Step(0.025);  // the clock's first frame
    Step(0.025);
    m_Screen->fadeValueA = 0.0f;
    m_Screen->fadeValueB = 2.0f;
    MonoBehaviour_StartCoroutine(m_Screen, ScreenController_FadeValueA(m_Screen, 1.0f, 0.1f, nullptr), nullptr);
    MonoBehaviour_StartCoroutine(m_Screen, ScreenController_FadeValueB(m_Screen, 0.0f, 0.05f, nullptr), nullptr);
    // The first step runs as the routine starts, on the frame time at hand; then one per end of
    // frame, eased (0.25 of the time gives 0.15625 of the way), ending on the target.
    const float wantA[] = {0.15625f, 0.5f, 0.84375f, 1.0f, 1.0f};
    const float wantB[] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int frame = 0; frame < 5; ++frame)
    {
        if (frame > 0)
            Step(0.025);
        EXPECT_NEAR(m_Screen->fadeValueA, wantA[frame], 1e-4f) << "frame " << frame;
        EXPECT_NEAR(m_Screen->fadeValueB, wantB[frame], 1e-4f) << "frame " << frame;
    }
    m_Screen->fadeValueA = m_Screen->fadeValueB = 0.3f;
    Step(0.025);
    EXPECT_EQ(m_Screen->fadeValueA, 0.3f) << "ended: writes no more";
    EXPECT_EQ(m_Screen->fadeValueB, 0.3f);

    // No time to fade over: the target at once, the other value untouched.
    for (float duration : {0.0f, -1.0f})
    {
        m_Screen->fadeValueA = 0.0f;
        MonoBehaviour_StartCoroutine(m_Screen, ScreenController_FadeValueA(m_Screen, 0.7f, duration, nullptr), nullptr);
        EXPECT_EQ(m_Screen->fadeValueA, 0.7f) << duration;
        EXPECT_EQ(m_Screen->fadeValueB, 0.3f);
    }
    EXPECT_TRUE(LoggedWith("exception").empty());
}

TEST_F(ScreenControllerTest, TheWaitRoutinesRunWhileTheirFlagIsSet)
{
    auto moveNext = [](ManagedObjectHeader* routine) { return InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, routine) != 0; };
    auto current = [](ManagedObjectHeader* routine) { return InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, routine); };

    ManagedObjectHeader* release = ScreenController_WaitForRelease(m_Screen, nullptr);
    EXPECT_EQ(m_Screen->waiting, 0) << "made, not started";
    EXPECT_TRUE(moveNext(release));
    EXPECT_EQ(m_Screen->waiting, 1) << "the first step sets the flag";
    EXPECT_EQ(current(release), nullptr) << "a frame at a time";
    EXPECT_TRUE(moveNext(release));
    m_Screen->waiting = 0;
    EXPECT_FALSE(moveNext(release)) << "cleared by someone else: done";

    m_Screen->busy = 1;
    ManagedObjectHeader* busy = ScreenController_WaitWhileBusy(m_Screen, nullptr);
    EXPECT_TRUE(moveNext(busy));
    EXPECT_NE(IsInst<ManagedObjectHeader>(current(busy), &WaitForEndOfFrame_Class), nullptr);
    EXPECT_TRUE(moveNext(busy));
    m_Screen->busy = 0;
    EXPECT_FALSE(moveNext(busy));
    EXPECT_FALSE(moveNext(ScreenController_WaitWhileBusy(m_Screen, nullptr))) << "not busy: ends at once";
}

namespace
{
    constexpr int32_t kScreenLetterW = 119;
    constexpr int32_t kScreenLetterS = 115;

    // The screen controller over the input binder with the buttons its Update reads, the zoom axis
    // from W (in) and S (out) reaching full travel in one frame, and debug builds on or off.
    class ScreenControllerInputTest : public InputBinderSceneTest
    {
    protected:
        void SetUp() override
        {
            InputBinderSceneTest::SetUp();
            const std::pair<const char*, const char*> buttons[] = {{kMenuConfirmBinding, "Return"}, {kScreenPauseBinding, "LetterP"},
                                                                   {kScreenBackBinding, "Backspace"}, {kScreenshotBinding, "F12"},
                                                                   {"ZoomIn", "LetterW"},           {"ZoomOut", "LetterS"}};
            for (const auto& [name, key] : buttons)
                InputBinder_DefineButtonOneKey(nullptr, BinderText(name), BinderText(key), nullptr);
            InputBinder_DefineAxisSensitivityGravity(nullptr, BinderText(kScreenFreeLookZoomAxis), BinderText("ZoomOut"), BinderText("ZoomIn"), 1000.0f,
                                                     1000.0f, nullptr);
            StartBinder();
            m_Object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Object, BinderText("Screen"), nullptr);
            m_Screen = static_cast<ScreenController_Instance*>(GameObject_AddComponent(m_Object, TypeFromHandle(&ScreenController_Class), nullptr));
            RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>([]() -> ManagedBool { return s_ScreenDebugBuild ? 1 : 0; });
        }
        void TearDown() override
        {
            RegisterInternalCallDouble<InternalCalls::Debug_get_isDebugBuild>(&DebugScriptBindings::get_isDebugBuild);
            for (GameObject_Instance* object : m_Objects)
                if (WidgetKit::Alive(object))
                    Object_DestroyImmediate(nullptr, object, nullptr);
            if (WidgetKit::Alive(m_Object))
                Object_DestroyImmediate(nullptr, m_Object, nullptr);
            InputBinderSceneTest::TearDown();
        }
        Transform_Instance* NewNamed(const char* name, Transform_Instance* parent, Vector3 localPosition)
        {
            auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(object, BinderText(name), nullptr);
            m_Objects.push_back(object);
            Transform_Instance* transform = WidgetKit::TransformOf(object);
            if (parent != nullptr)
                Transform_set_parent(transform, parent, nullptr);
            Transform_set_localPosition(transform, localPosition, nullptr);
            return transform;
        }
        // One frame with the mouse at (x, y) in screen pixels.
        void MouseStep(float x, float y, const std::set<int32_t>& press = {}, const std::set<int32_t>& release = {})
        {
            m_Input->SetMousePosition(x, y);
            Step(0.1, press, release);
        }

        static inline bool s_ScreenDebugBuild = false;
        GameObject_Instance* m_Object = nullptr;
        std::vector<GameObject_Instance*> m_Objects;
        ScreenController_Instance* m_Screen = nullptr;
    };

    float ScreenDistance(Transform_Instance* a, Transform_Instance* b)
    {
        Vector3 d = Vector3_op_Subtraction(nullptr, Transform_get_position(a, nullptr), Transform_get_position(b, nullptr), nullptr);
        return Vector3_get_magnitude(&d, nullptr);
    }
}

TEST_F(ScreenControllerInputTest, TheDebugFreeLookTurnsThePivotWithTheCursorAndZoomsTheCameraOnItsLine)
{
    Transform_Instance* pivot = NewNamed(kScreenFreeLookPivotName, nullptr, Vector3{0.0f, 0.0f, 0.0f});
    Transform_Instance* camera = NewNamed(kScreenFreeLookCameraName, pivot, Vector3{0.0f, 0.0f, -10.0f});
    auto forward = [&] { return Transform_get_forward(pivot, nullptr); };

    s_ScreenDebugBuild = false;
    MouseStep(100.0f, 100.0f, {kScreenFreeLookKey}, {});
    MouseStep(100.0f, 100.0f, {}, {kScreenFreeLookKey});
    EXPECT_EQ(m_Screen->freeLook, 0) << "outside debug builds the key does nothing";

    s_ScreenDebugBuild = true;
    MouseStep(100.0f, 100.0f, {kScreenFreeLookKey}, {});
    ASSERT_EQ(m_Screen->freeLook, 1);
    EXPECT_EQ(m_Screen->smoothedCursorDelta.x, 0.0f) << "the toggle starts the smoothing again";
    EXPECT_EQ(m_Screen->smoothedCursorDelta.y, 0.0f);
    EXPECT_NEAR(forward().z, 1.0f, 1e-6f) << "nothing turned yet";

    // 20 to the right over a 0.1 s frame: smoothed by 0.3 to 6, half a degree each: 3 degrees about
    // the pivot's own up axis; the camera, its child, swings round at its distance.
    MouseStep(120.0f, 100.0f, {}, {kScreenFreeLookKey});
    EXPECT_NEAR(m_Screen->smoothedCursorDelta.x, 6.0f, 1e-4f);
    const float yaw = 3.0f * float(M_PI) / 180.0f;
    EXPECT_NEAR(forward().x, std::sin(yaw), 1e-4f);
    EXPECT_NEAR(forward().y, 0.0f, 1e-5f);
    EXPECT_NEAR(ScreenDistance(camera, pivot), 10.0f, 1e-4f);

    // Toggled off and on again from the same place: no turn left over; 10 up (the GUI's y runs down)
    // turns it by -1.5 degrees about its own right axis, so it looks up.
    MouseStep(120.0f, 100.0f, {kScreenFreeLookKey}, {});
    MouseStep(120.0f, 100.0f, {}, {kScreenFreeLookKey});
    MouseStep(120.0f, 100.0f, {kScreenFreeLookKey}, {});
    ASSERT_EQ(m_Screen->freeLook, 1);
    Transform_set_rotation(pivot, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
    MouseStep(120.0f, 110.0f, {}, {kScreenFreeLookKey});
    EXPECT_NEAR(m_Screen->smoothedCursorDelta.y, -3.0f, 1e-4f);
    const float pitch = 1.5f * float(M_PI) / 180.0f;
    EXPECT_NEAR(forward().y, std::sin(pitch), 1e-4f);
    EXPECT_NEAR(forward().x, 0.0f, 1e-5f);

    // The zoom axis at full travel moves the camera its value along the line to the pivot: in for
    // W, out for S.
    for (const auto& [key, change] : {std::pair{kScreenLetterW, -1.0f}, std::pair{kScreenLetterS, 1.0f}})
    {
        SCOPED_TRACE(key);
        MouseStep(120.0f, 110.0f, {key}, {});
        MouseStep(120.0f, 110.0f);
        const float before = ScreenDistance(camera, pivot);
        MouseStep(120.0f, 110.0f);
        EXPECT_NEAR(ScreenDistance(camera, pivot) - before, change, 1e-4f);
        MouseStep(120.0f, 110.0f, {}, {key});
        MouseStep(120.0f, 110.0f);
    }

    // Off: neither the cursor nor the zoom moves anything.
    MouseStep(120.0f, 110.0f, {kScreenFreeLookKey}, {});
    ASSERT_EQ(m_Screen->freeLook, 0);
    const Quaternion turned = Transform_get_rotation(pivot, nullptr);
    const float distance = ScreenDistance(camera, pivot);
    MouseStep(200.0f, 300.0f, {kScreenLetterW}, {kScreenFreeLookKey});
    MouseStep(200.0f, 300.0f);
    const Quaternion after = Transform_get_rotation(pivot, nullptr);
    EXPECT_EQ(after.x, turned.x);
    EXPECT_EQ(after.y, turned.y);
    EXPECT_NEAR(ScreenDistance(camera, pivot), distance, 1e-5f);
    for (const std::string& line : Errors())
        ADD_FAILURE() << line;
}
