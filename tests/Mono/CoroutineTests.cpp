// Coroutines: every kind of wait, nesting, waiting on another coroutine or an operation, stopping,
// the owner going away while they wait, and a managed handle released on another thread.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <thread>
#include "Runtime/Mono/ScriptBindings/MonoBehaviourScriptBindings.h"
#include "Runtime/Objects/Lifetime/AsyncOperation.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"

namespace
{
    typedef std::vector<std::string> Texts;

    class CoroutineTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            MonoBehaviourTest::SetUp();
            gameObject = &MakeGameObject();
            behaviour = AddScript(*gameObject, LifecycleScript_Class);
            RunFrame();
            ScriptEvents().clear();
        }
        // Starts a routine that records its steps and yields what make answers for each step
        // before the last.
        Coroutine* Start(const char* name, int steps, std::function<ScriptingObject(int)> make)
        {
            std::string label = name;
            int program = AddRoutineProgram([label, steps, make](int step, bool& more) -> ScriptingObject {
                ScriptEvents().push_back({label + " " + std::to_string(step), 0});
                more = step < steps;
                return more ? make(step) : nullptr;
            });
            return behaviour->CreateCoroutine(NewTestRoutine(program), nullptr);
        }
        GameObject* gameObject = nullptr;
        MonoBehaviour* behaviour = nullptr;
    };

    class TestOperation : public AsyncOperation
    {
    public:
        bool done = false;
        bool IsDone() override { return done; }
        float GetProgress() override { return done ? 1.0f : 0.0f; }
    };

    // Runs a hook when its last reference goes.
    class HookedOperation : public TestOperation
    {
    public:
        std::function<void()> onDestroy;
        bool* destroyed = nullptr;
        ~HookedOperation() override
        {
            if (onDestroy)
                onDestroy();
            *destroyed = true;
        }
    };

    // The texts of the routines' steps, without the behaviour's own messages.
    Texts Steps(const Texts& events)
    {
        Texts steps;
        for (const std::string& text : events)
            if (text.find(' ') != std::string::npos)
                steps.push_back(text);
        return steps;
    }

    ScriptingObject WrapOperation(TestOperation* operation)
    {
        ScriptingObject wrapper = ScriptingObjectNew(&EngineAsyncOperation_Class);
        static_cast<ScriptingNativeRecordWrapper*>(wrapper)->nativeRecord = operation;
        return wrapper;
    }
}

TEST_F(CoroutineTest, NullAndOtherValuesResumeAfterTheNextFramesUpdates)
{
    struct Row
    {
        const char* name;
        std::function<ScriptingObject(int)> make;
    };
    const Row rows[] = {
        {"null", [](int) { return ScriptingObject(nullptr); }},
        {"five", [](int) { return BoxInt(5); }},
        {"zero seconds", [](int) { return NewWaitForSeconds(0.0f); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Coroutine* coroutine = Start(row.name, 2, row.make);
        ASSERT_NE(nullptr, coroutine);
        EXPECT_EQ((Texts{std::string(row.name) + " 1"}), TakeEvents());
        RunFrame();
        EXPECT_EQ((Texts{"FixedUpdate", "Update", std::string(row.name) + " 2", "LateUpdate"}), TakeEvents());
        EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    }
}

TEST_F(CoroutineTest, WaitsForSecondsOnTheTestClockForTheFixedStepAndForTheEndOfTheFrame)
{
    Start("seconds", 2, [](int) { return NewWaitForSeconds(0.1f); });
    TakeEvents();
    RunFrame(0.05);
    RunFrame(0.04);
    for (const std::string& text : TakeEvents())
        EXPECT_NE("seconds 2", text);
    RunFrame(0.02);
    EXPECT_EQ((Texts{"FixedUpdate", "Update", "seconds 2", "LateUpdate"}), TakeEvents());

    Start("fixed", 2, [](int) { return NewYieldInstruction(WaitForFixedUpdate_Class); });
    Start("end", 2, [](int) { return NewYieldInstruction(WaitForEndOfFrame_Class); });
    TakeEvents();
    RunFrame(0.02);
    EXPECT_EQ((Texts{"FixedUpdate", "fixed 2", "Update", "LateUpdate", "end 2"}), TakeEvents());
}

TEST_F(CoroutineTest, FinishedInTheFirstStepGivesNullAndNestedRoutinesResumeInTheSameStep)
{
    EXPECT_EQ(nullptr, Start("once", 1, [](int) { return ScriptingObject(nullptr); }));
    EXPECT_EQ(nullptr, WrapCoroutine(nullptr));
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    TakeEvents();

    const int inner = AddRoutineProgram([](int step, bool& more) -> ScriptingObject {
        ScriptEvents().push_back({"inner " + std::to_string(step), 0});
        more = step < 2;
        return nullptr;
    });
    const int outer = AddRoutineProgram([inner](int step, bool& more) -> ScriptingObject {
        ScriptEvents().push_back({"outer " + std::to_string(step), 0});
        more = step < 2;
        return more ? NewTestRoutine(inner) : nullptr;
    });
    ASSERT_NE(nullptr, behaviour->CreateCoroutine(NewTestRoutine(outer), nullptr));
    EXPECT_EQ((Texts{"outer 1", "inner 1"}), TakeEvents());
    RunFrame();
    // The outer routine continues in the step in which the inner one ends, not a frame later.
    EXPECT_EQ((Texts{"FixedUpdate", "Update", "inner 2", "outer 2", "LateUpdate"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(CoroutineTest, OnlyOneCoroutineMayWaitForAnother)
{
    ScriptingLogCapture capture;
    Coroutine* target = Start("target", 3, [](int) { return ScriptingObject(nullptr); });
    ASSERT_NE(nullptr, target);
    ScriptingObject handle = WrapCoroutine(target);
    uint32_t pin = ScriptingGCHandleNew(handle);
    Start("first", 2, [pin](int) { return ScriptingGCHandleGetTarget(pin); });
    EXPECT_EQ(nullptr, Start("second", 2, [pin](int) { return ScriptingGCHandleGetTarget(pin); }));
    EXPECT_EQ(1, capture.Count("Another coroutine is already waiting for this coroutine!"));
    TakeEvents();
    RunFrame();
    RunFrame();
    EXPECT_EQ((Texts{"target 2", "target 3", "first 2"}), Steps(TakeEvents()));
    ScriptingGCHandleFree(pin);
    Coroutine::ReleaseFromManaged(target);
}

TEST_F(CoroutineTest, StopByNameStopsEveryCoroutineOfThatNameAndDeactivationStopsAll)
{
    g_StartProgram = AddRoutineProgram([](int step, bool& more) -> ScriptingObject {
        ScriptEvents().push_back({"run " + std::to_string(step), 0});
        more = true;
        return nullptr;
    });
    GameObject& other = MakeGameObject("Other");
    MonoBehaviour* script = AddScript(other, MessageScript_Class);
    ASSERT_NE(nullptr, script->StartCoroutineByName("RunRoutine", BoxInt(1)));
    ASSERT_NE(nullptr, script->StartCoroutineByName("RunRoutine", BoxInt(2)));
    EXPECT_EQ(2u, script->GetCoroutineCount());
    RunFrame();
    script->StopCoroutineByName("RunRoutine");
    EXPECT_EQ(0u, script->GetCoroutineCount());
    TakeEvents();
    RunFrame();
    for (const std::string& text : TakeEvents())
        EXPECT_EQ(std::string::npos, text.find("run")) << text;

    // Disabling the behaviour keeps its coroutines; deactivating its game object stops them.
    ASSERT_NE(nullptr, script->StartCoroutineByName("RunRoutine", BoxInt(2)));
    script->SetEnabled(false);
    RunFrame();
    EXPECT_EQ(1u, script->GetCoroutineCount());
    script->SetEnabled(true);
    other.SetActive(false);
    EXPECT_EQ(0u, script->GetCoroutineCount());
    ScriptingLogCapture capture;
    EXPECT_EQ(nullptr, script->StartCoroutineByName("RunRoutine", BoxInt(2)));
    EXPECT_EQ(1, capture.Count("Coroutine 'RunRoutine' couldn't be started because the the game object 'Other' is inactive!"));
    other.SetActive(true);
    EXPECT_EQ(nullptr, script->StartCoroutineByName("Missing", BoxInt(2)));
    EXPECT_EQ(1, capture.Count("Coroutine 'Missing' couldn't be started!"));
}

TEST_F(CoroutineTest, AsyncOperationResumesWhenDoneAndAStoppedWaiterIsReleasedOnce)
{
    TestOperation* operation = new TestOperation();
    ScriptingObject wrapper = WrapOperation(operation);
    uint32_t pin = ScriptingGCHandleNew(wrapper);
    Coroutine* waiting = Start("wait", 2, [pin](int) { return ScriptingGCHandleGetTarget(pin); });
    ASSERT_NE(nullptr, waiting);
    EXPECT_TRUE(operation->HasCoroutineCallback());
    EXPECT_EQ(2, operation->GetRefCount());

    ScriptingLogCapture capture;
    Start("second", 2, [pin](int) { return ScriptingGCHandleGetTarget(pin); });
    EXPECT_EQ(1, capture.Count("This asynchronous operation is already being yielded from another coroutine."));
    TakeEvents();
    RunFrame();
    RunFrame();
    Texts events = TakeEvents();
    EXPECT_EQ(1, std::count(events.begin(), events.end(), "second 2"));
    EXPECT_EQ(0, std::count(events.begin(), events.end(), "wait 2"));

    operation->done = true;
    operation->InvokeCoroutine();
    EXPECT_EQ((Texts{"wait 2"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    EXPECT_EQ(1, operation->GetRefCount());

    // Stopped while waiting: the operation's callback is unbound, so completing it later neither
    // resumes nor releases the record a second time.
    operation->done = false;
    ASSERT_NE(nullptr, Start("stopped", 2, [pin](int) { return ScriptingGCHandleGetTarget(pin); }));
    behaviour->StopAllCoroutines();
    EXPECT_FALSE(operation->HasCoroutineCallback());
    EXPECT_EQ(1, operation->GetRefCount());
    operation->done = true;
    operation->InvokeCoroutine();
    EXPECT_EQ((Texts{"stopped 1"}), TakeEvents());
    ScriptingGCHandleFree(pin);
    operation->Release();
}

TEST_F(CoroutineTest, DestroyingTheOwnerDetachesItsWaitingCoroutines)
{
    GameObject& other = MakeGameObject("Doomed");
    MonoBehaviour* doomed = AddScript(other, LifecycleScript_Class);
    Coroutine* target = Start("target", 4, [](int) { return ScriptingObject(nullptr); });
    ScriptingObject handle = WrapCoroutine(target);
    uint32_t pin = ScriptingGCHandleNew(handle);
    int program = AddRoutineProgram([pin](int step, bool& more) -> ScriptingObject {
        ScriptEvents().push_back({"doomed " + std::to_string(step), 0});
        more = step < 2;
        return step == 1 ? ScriptingGCHandleGetTarget(pin) : NewWaitForSeconds(0.5f);
    });
    ASSERT_NE(nullptr, doomed->CreateCoroutine(NewTestRoutine(program), nullptr));
    int waiting = AddRoutineProgram([](int, bool& more) -> ScriptingObject {
        more = true;
        return NewWaitForSeconds(1.0f);
    });
    ASSERT_NE(nullptr, doomed->CreateCoroutine(NewTestRoutine(waiting), nullptr));
    DestroyObjectHighLevel(&other);
    TakeEvents();
    for (int i = 0; i < 5; ++i)
        RunFrame(0.5);
    Texts events = TakeEvents();
    EXPECT_EQ(0, std::count(events.begin(), events.end(), "doomed 2"));
    EXPECT_EQ(1, std::count(events.begin(), events.end(), "target 4"));
    EXPECT_EQ(0u, calls->GetCallCount());
    ScriptingGCHandleFree(pin);
    Coroutine::ReleaseFromManaged(target);
}

// The handle's finalizer runs on the finalizer thread whenever the collector finds the handle
// unreachable, also while the main thread is in the middle of releasing the record's last
// reference. The record is freed by whichever side lets go last, in every order.
TEST_F(CoroutineTest, AHandleReleasedOnTheFinalizerThreadFreesTheRecordOnlyAfterTheEngineLetGo)
{
    enum When
    {
        kWhileItWaits,
        kDuringItsLastRelease,
        kAfterItEnded
    };
    const struct
    {
        const char* name;
        When when;
    } rows[] = {
        {"while it waits", kWhileItWaits},
        {"during its last release", kDuringItsLastRelease},
        {"after it ended", kAfterItEnded},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        bool destroyed = false;
        HookedOperation* operation = new HookedOperation();
        operation->destroyed = &destroyed;
        const uint32_t operationPin = ScriptingGCHandleNew(WrapOperation(operation));
        // Waits for the operation, then a frame (its last reference goes in the delayed-call pass).
        Coroutine* record = Start("held", 3, [operationPin](int step) {
            return step == 1 ? ScriptingGCHandleGetTarget(operationPin) : ScriptingObject(nullptr);
        });
        ASSERT_NE(nullptr, record);
        const uint32_t handlePin = ScriptingGCHandleNew(WrapCoroutine(record));
        auto releaseOnFinalizerThread = [handlePin] {
            auto* handle = reinterpret_cast<VexelEngine::Coroutine_Instance*>(ScriptingGCHandleGetTarget(handlePin));
            std::thread([handle] { CoroutineScriptBindings::ReleaseCoroutine(handle); }).join();
        };
        // The coroutine's reference to the operation is its last, dropped in the record's clean-up.
        operation->Release();
        if (row.when == kWhileItWaits)
            releaseOnFinalizerThread();
        if (row.when == kDuringItsLastRelease)
            operation->onDestroy = releaseOnFinalizerThread;

        operation->done = true;
        operation->InvokeCoroutine();
        RunFrame();
        EXPECT_EQ((Texts{"held 1", "held 2", "held 3"}), Steps(TakeEvents()));
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(0u, behaviour->GetCoroutineCount());
        EXPECT_EQ(0u, calls->GetCallCount());

        if (row.when == kAfterItEnded)
        {
            // The handle still holds the ended record: a routine that yields it goes on at once.
            Start("after", 2, [handlePin](int) { return ScriptingGCHandleGetTarget(handlePin); });
            EXPECT_EQ((Texts{"after 1", "after 2"}), Steps(TakeEvents()));
            releaseOnFinalizerThread();
        }
        // The handle held the record once: a second release of it changes nothing.
        releaseOnFinalizerThread();
        EXPECT_EQ(nullptr, static_cast<ScriptingNativeRecordWrapper*>(ScriptingGCHandleGetTarget(handlePin))->nativeRecord);
        ScriptingGCHandleFree(handlePin);
        ScriptingGCHandleFree(operationPin);
    }
}
