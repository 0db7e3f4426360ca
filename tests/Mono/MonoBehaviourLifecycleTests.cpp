// Script components: lifecycle messages in order, their guards, and exceptions in messages.
#include <gtest/gtest.h>
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"

namespace
{
    typedef std::vector<std::string> Texts;
}

TEST_F(MonoBehaviourTest, LifecycleRunsAwakeEnableStartThenUpdatesInOrderAndDisableDestroyOnce)
{
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, LifecycleScript_Class);
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(behaviour, ScriptingObjectGetCachedPtr(behaviour->GetInstance()));
    EXPECT_EQ((Texts{"Awake", "OnEnable"}), TakeEvents());

    RunFrame();
    EXPECT_EQ((Texts{"Start", "FixedUpdate", "Update", "LateUpdate"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"FixedUpdate", "Update", "LateUpdate"}), TakeEvents());

    // Disabling and enabling again repeats neither Awake nor Start.
    behaviour->SetEnabled(false);
    RunFrame();
    behaviour->SetEnabled(true);
    RunFrame();
    EXPECT_EQ((Texts{"OnDisable", "OnEnable", "FixedUpdate", "Update", "LateUpdate"}), TakeEvents());

    DestroyObjectHighLevel(&gameObject);
    EXPECT_EQ((Texts{"OnDisable", "OnDestroy"}), TakeEvents());
    RunFrame();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MonoBehaviourTest, DisabledAndInactiveBehavioursWaitForTheirTurn)
{
    // Disabled on an active game object: Awake at once, OnEnable and Start only when enabled.
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, LifecycleScript_Class, false);
    RunFrame();
    EXPECT_EQ((Texts{"Awake"}), TakeEvents());
    behaviour->SetEnabled(true);
    EXPECT_EQ((Texts{"OnEnable"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"Start", "FixedUpdate", "Update", "LateUpdate"}), TakeEvents());

    // On an inactive game object nothing runs, and destroying it before it woke sends nothing.
    GameObject& inactive = MakeGameObject("Inactive");
    inactive.SetActive(false);
    MonoBehaviour* sleeping = AddScript(inactive, LifecycleScript_Class);
    sleeping->Update();
    RunFrame();
    ScriptEvents().clear();
    sleeping->Update();
    EXPECT_TRUE(TakeEvents().empty());
    DestroyObjectHighLevel(&inactive);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(MonoBehaviourTest, ThrowingAwakeDisablesTheBehaviourAndCancelsItsStart)
{
    ScriptingLogCapture capture;
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, ThrowingAwakeScript_Class);
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(1, capture.Count("awake failed"));
    RunFrame();
    RunFrame();
    EXPECT_EQ((Texts{"Awake", "OnDisable"}), TakeEvents());
    EXPECT_EQ(0u, calls->GetCallCount());
}

TEST_F(MonoBehaviourTest, ExceptionInUpdateIsLoggedWithItsTraceAndTheNextBehaviourStillUpdates)
{
    GameObject& first = MakeGameObject("First");
    GameObject& second = MakeGameObject("Second");
    MonoBehaviour* thrower = AddScript(first, ThrowingUpdateScript_Class);
    AddScript(second, LifecycleScript_Class);
    ScriptEvents().clear();
    ScriptingLogCapture capture;
    RunFrame();
    RunFrame();
    std::vector<ScriptEvent> events = ScriptEvents();
    int throwerUpdates = 0;
    int steadyUpdates = 0;
    for (const ScriptEvent& event : events)
        if (event.text == "Update")
            (event.instanceID == thrower->GetInstanceID() ? throwerUpdates : steadyUpdates) += 1;
    EXPECT_EQ(2, throwerUpdates);
    EXPECT_EQ(2, steadyUpdates);
    ASSERT_EQ(2, capture.Count("update failed"));
    for (const ScriptingLogCapture::Entry& entry : capture.entries)
        if (entry.message.find("update failed") != std::string::npos)
        {
            EXPECT_EQ(kLogTypeException, entry.type);
            EXPECT_FALSE(entry.stackTrace.empty());
        }
    EXPECT_TRUE(thrower->GetEnabled());
}

TEST_F(MonoBehaviourTest, StartAsCoroutineRunsItsFirstStepBeforeTheFirstUpdate)
{
    g_StartProgram = AddRoutineProgram([](int step, bool& more) -> ScriptingObject {
        ScriptEvents().push_back({"step " + std::to_string(step), 0});
        more = step < 3;
        return nullptr;
    });
    GameObject& gameObject = MakeGameObject();
    MonoBehaviour* behaviour = AddScript(gameObject, CoroutineStartScript_Class);
    EXPECT_EQ(1u, calls->GetCallCount()); // the delayed start
    // The delayed start runs in the fixed-step pass; a yield of null there resumes after the
    // next frame's updates.
    RunFrame();
    EXPECT_EQ((Texts{"Start", "step 1", "Update"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"Update", "step 2"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"Update", "step 3"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(MonoBehaviourTest, BindingToInvalidOrMissingScriptsGivesNoInstanceAndAWarning)
{
    ScriptingLogCapture capture;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    m_Owned.push_back(behaviour->GetInstanceID());
    behaviour->SetScriptClass(&TestBase_Class); // not a script class
    EXPECT_EQ(nullptr, behaviour->GetInstance());
    EXPECT_EQ(kScriptTypeNothingDerived, behaviour->GetScriptType());
    EXPECT_EQ(1, capture.Count("is not derived from MonoBehaviour or ScriptableObject"));

    GameObject& gameObject = MakeGameObject("Holder");
    gameObject.AddComponentInternal(behaviour);
    MonoBehaviour* missing = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
    gameObject.AddComponentInternal(missing);
    missing->CheckMissingScript();
    EXPECT_EQ(1, capture.Count("The referenced script on this Behaviour (Game Object 'Holder') is missing!"));

    // Binding a class that has a script asset goes through the asset.
    MonoScript* script = MakeScript(LifecycleScript_Class);
    behaviour->SetScriptClass(&LifecycleScript_Class);
    EXPECT_EQ(script->GetInstanceID(), behaviour->GetScriptReference().GetInstanceID());
    ASSERT_NE(nullptr, behaviour->GetInstance());
    EXPECT_EQ(std::string("LifecycleScript"), behaviour->GetScriptClassName().c_str());
    EXPECT_EQ(std::string("ScriptTests.LifecycleScript"), behaviour->GetScriptFullName().c_str());
}
