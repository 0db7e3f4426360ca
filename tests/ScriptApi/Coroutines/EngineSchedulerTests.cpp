// The real yield instructions under the engine's coroutine scheduler: a script component of a
// class deriving from VexelEngine.MonoBehaviour starts a coroutine from its Start message; the
// engine steps it through SetupCoroutine.InvokeMoveNext and resumes it as each yielded value says,
// on the test clock.
#include <gtest/gtest.h>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Objects/GameObjects/BehaviourManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Lifetime/AsyncOperation.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "ScriptApi/Coroutines/AsyncOperation.h"
#include "ScriptApi/Coroutines/Coroutine.h"
#include "ScriptApi/Coroutines/SetupCoroutine.h"
#include "tests/Objects/Time/ManualClock.h"
#include "tests/ScriptApi/Coroutines/CoroutineTestClasses.h"
#include "tests/ScriptApi/GameObjects/TestGameObject.h"

using namespace CoroutineTests;
using namespace VexelEngine;

namespace
{
    typedef std::vector<std::string> Texts;

    // The pass of the frame the scheduler is running, recorded with every step.
    const char* g_Phase = "";
    // Static storage, so the collector sees the yielded handles.
    ManagedObjectHeader* g_Yielded = nullptr;

    class TestOperation : public ::AsyncOperation
    {
    public:
        bool done = false;
        bool IsDone() override { return done; }
        float GetProgress() override { return done ? 1.0f : 0.0f; }
    };

    ManagedObjectHeader* NewWaitForSeconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        WaitForSeconds_ctor(wait, seconds, nullptr);
        return wait;
    }

    ManagedObjectHeader* NewWait(ManagedClassRecord& klass, void (*ctor)(YieldInstruction_Instance*, const MethodRecord*))
    {
        auto* wait = static_cast<YieldInstruction_Instance*>(NewManagedObject(&klass));
        ctor(wait, nullptr);
        return wait;
    }

    // A routine program that records "<label> <step> @<pass>" and yields yields[step - 1] until
    // they run out.
    int Program(std::string label, std::vector<std::function<ManagedObjectHeader*()>> yields)
    {
        return AddRoutineProgram([label, yields](int step, bool& more) -> ManagedObjectHeader* {
            Events().push_back(label + " " + std::to_string(step) + " @" + g_Phase);
            more = step <= static_cast<int>(yields.size());
            return more ? yields[static_cast<size_t>(step - 1)]() : nullptr;
        });
    }

    class EngineSchedulerTest : public ClockFixture
    {
    protected:
        void SetUp() override
        {
            ClockFixture::SetUp();
            m_WasPlaying = IsWorldPlaying;
            IsWorldPlaying = true;
            ClearRoutinePrograms();
            // The first frame only takes the clock's start, the second is a nominal step.
            RunFrame(0.0);
            RunFrame(0.02);
            TakeEvents();
        }
        void TearDown() override
        {
            for (auto it = m_Owned.rbegin(); it != m_Owned.rend(); ++it)
                if (Object* object = IDToPointer(*it))
                {
                    if (object->GetClassID() == GameObject::kClassID)
                        DestroyObjectHighLevel(object);
                    else
                        Object::DeleteObject(object);
                }
            g_Yielded = nullptr;
            ClearRoutinePrograms();
            IsWorldPlaying = m_WasPlaying;
            ClockFixture::TearDown();
        }

        MonoBehaviour* AddRunner(ManagedClassRecord& klass = Runner_Class)
        {
            GameObject& gameObject = CreateGameObjectWithTransform("Runner");
            m_Owned.push_back(gameObject.GetInstanceID());
            MonoScript* script = static_cast<MonoScript*>(Object::Produce(MonoScript::kClassID, 0, kMemBaseObject, kRegisterLocking));
            script->Init(EngineString(), EngineString(klass.name), EngineString(klass.namespaze), EngineString("CoroutinesTests.dll"), false);
            script->Rebuild();
            m_Owned.push_back(script->GetInstanceID());
            MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::kClassID, 0, kMemBaseObject, kRegisterLocking));
            behaviour->SetScript(PPtr<MonoScript>(script));
            gameObject.AddComponentInternal(behaviour);
            return behaviour;
        }

        // One frame of the player loop's script passes: the fixed steps, Update with the frame's
        // delayed calls, LateUpdate, then the end of the frame.
        void RunFrame(double seconds = 0.02)
        {
            Frame(seconds);
            g_Phase = "fixed";
            while (time->StepFixedFrame())
            {
                GetFixedBehaviourManager().Update();
                calls->Update(DelayedCallManager::kRunFixedFrameRate);
            }
            g_Phase = "update";
            GetBehaviourManager().Update();
            calls->Update(DelayedCallManager::kRunDynamicFrameRate);
            g_Phase = "late";
            GetLateBehaviourManager().Update();
            g_Phase = "end";
            calls->Update(DelayedCallManager::kEndOfFrame);
            g_Phase = "";
        }

        std::vector<InstanceID> m_Owned;
        bool m_WasPlaying = false;
    };
}

TEST_F(EngineSchedulerTest, TheEngineFindsTheYieldClassesAndSetupCoroutineByName)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    EXPECT_EQ(&WaitForSeconds_Class, common.waitForSeconds);
    EXPECT_EQ(&WaitForFixedUpdate_Class, common.waitForFixedUpdate);
    EXPECT_EQ(&WaitForEndOfFrame_Class, common.waitForEndOfFrame);
    EXPECT_EQ(&Coroutine_Class, common.coroutine);
    EXPECT_EQ(&AsyncOperation_Class, common.asyncOperation);
    EXPECT_EQ(&AssetBundleCreateRequest_Class, common.assetBundleCreateRequest);
    EXPECT_EQ(&AssetBundleRequest_Class, common.assetBundleRequest);
    EXPECT_EQ(&ResourceRequest_Class, common.resourceRequest);
    EXPECT_EQ(&SetupCoroutine_Class, common.setupCoroutine);
    // The scheduler invokes them with two and three arguments.
    ASSERT_NE(nullptr, common.setupCoroutine_InvokeMoveNext);
    EXPECT_EQ(2, common.setupCoroutine_InvokeMoveNext->parameterCount);
    EXPECT_EQ(reinterpret_cast<void*>(&SetupCoroutine_InvokeMoveNext), common.setupCoroutine_InvokeMoveNext->code);
    ASSERT_NE(nullptr, common.setupCoroutine_InvokeMember);
    EXPECT_EQ(3, common.setupCoroutine_InvokeMember->parameterCount);
    EXPECT_EQ(reinterpret_cast<void*>(&SetupCoroutine_InvokeMember), common.setupCoroutine_InvokeMember->code);
}

TEST_F(EngineSchedulerTest, StartCoroutineResumesAfterTheSecondsTheNextFrameAtTheEndOfTheFrameAndInTheFixedStep)
{
    g_StartProgram = Program("run", {
                                        [] { return NewWaitForSeconds(0.1f); },
                                        [] { return static_cast<ManagedObjectHeader*>(nullptr); },
                                        [] { return NewWait(WaitForEndOfFrame_Class, &WaitForEndOfFrame_ctor); },
                                        [] { return NewWait(WaitForFixedUpdate_Class, &WaitForFixedUpdate_ctor); },
                                    });
    MonoBehaviour* behaviour = AddRunner();
    RunFrame();
    // Start is the coroutine: its first step runs inside the Start message, which the first
    // fixed step of the frame sends.
    EXPECT_EQ((Texts{"Start", "run 1 @fixed"}), TakeEvents());
    EXPECT_EQ(1u, behaviour->GetCoroutineCount());

    // 0.1 seconds on the test clock: not after 0.05 + 0.04, but after 0.02 more.
    RunFrame(0.05);
    RunFrame(0.04);
    EXPECT_EQ(Texts{}, TakeEvents());
    RunFrame(0.02);
    EXPECT_EQ((Texts{"run 2 @update"}), TakeEvents());
    // null: the next frame's update; the end-of-frame wait resumes after LateUpdate of that frame.
    RunFrame();
    EXPECT_EQ((Texts{"run 3 @update", "run 4 @end"}), TakeEvents());
    // WaitForFixedUpdate: the next fixed step, which ends the routine.
    RunFrame();
    EXPECT_EQ((Texts{"run 5 @fixed"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(EngineSchedulerTest, ZeroSecondsAndASubclassedRunnerResumeInTheNextFrame)
{
    g_StartProgram = Program("zero", {[] { return NewWaitForSeconds(0.0f); }});
    MonoBehaviour* behaviour = AddRunner(LateRunner_Class);
    RunFrame();
    EXPECT_EQ((Texts{"Start", "zero 1 @fixed"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"zero 2 @update"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
}

TEST_F(EngineSchedulerTest, AYieldedOperationResumesWhenItCompletesAndAYieldedHandleWhenItsCoroutineEnds)
{
    TestOperation* operation = new TestOperation();
    auto* wrapper = static_cast<AsyncOperation_Instance*>(NewManagedObject(&AsyncOperation_Class));
    wrapper->m_NativePtr = operation;
    g_Yielded = wrapper;
    g_StartProgram = Program("wait", {[] { return g_Yielded; }});
    MonoBehaviour* behaviour = AddRunner();
    RunFrame();
    EXPECT_EQ((Texts{"Start", "wait 1 @fixed"}), TakeEvents());
    // The engine found the operation behind m_NativePtr.
    EXPECT_TRUE(operation->HasCoroutineCallback());
    RunFrame();
    EXPECT_EQ(Texts{}, TakeEvents());
    operation->done = true;
    operation->InvokeCoroutine();
    EXPECT_EQ((Texts{"wait 2 @"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    operation->Release();

    // A coroutine handle of the real class: the waiter resumes in the step in which the other ends.
    const int target = Program("target", {[] { return static_cast<ManagedObjectHeader*>(nullptr); }});
    ::Coroutine* running = behaviour->CreateCoroutine(NewRoutine(target), nullptr);
    ASSERT_NE(nullptr, running);
    g_Yielded = WrapCoroutine(running);
    ASSERT_NE(nullptr, g_Yielded);
    EXPECT_EQ(&Coroutine_Class, g_Yielded->klass);
    EXPECT_EQ(running, static_cast<Coroutine_Instance*>(g_Yielded)->m_NativePtr);
    const int waiter = Program("waiter", {[] { return g_Yielded; }});
    ASSERT_NE(nullptr, behaviour->CreateCoroutine(NewRoutine(waiter), nullptr));
    RunFrame();
    EXPECT_EQ((Texts{"target 1 @", "waiter 1 @", "target 2 @update", "waiter 2 @update"}), TakeEvents());
    EXPECT_EQ(0u, behaviour->GetCoroutineCount());
    ::Coroutine::ReleaseFromManaged(running);
}

TEST_F(EngineSchedulerTest, AStartMethodByNameWithAnArgumentTheEngineCannotPassGoesThroughInvokeMember)
{
    MonoBehaviour* behaviour = AddRunner();
    RunFrame();
    EXPECT_EQ((Texts{"Start"}), TakeEvents());
    g_StartProgram = Program("counted", {[] { return static_cast<ManagedObjectHeader*>(nullptr); }});
    // An int[] is neither a primitive, a string, a structure nor a class to the engine's own
    // conversion, so the engine hands the call to SetupCoroutine.InvokeMember.
    ManagedArray* values = NewManagedArray(ArrayClassOf(&Int32_Class), 3);
    ASSERT_NE(nullptr, behaviour->StartCoroutineByName("Counted", values));
    EXPECT_EQ((Texts{"Counted 3", "counted 1 @"}), TakeEvents());
    RunFrame();
    EXPECT_EQ((Texts{"counted 2 @update"}), TakeEvents());
}
