// The screen controller on the game scene's script passes: found by its tag and told of state
// changes; the pause key through the input manager with its cooldown; application focus with the
// menu root's overlay and the session's pause; floating messages aging frame by frame; page names.
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/ScreenController.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"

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
