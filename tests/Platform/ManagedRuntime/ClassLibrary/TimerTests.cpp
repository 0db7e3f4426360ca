// The one-shot Timer on the class library's worker thread, on a clock the test moves: it fires
// once there, its callback takes the state's monitor (and may allocate and collect, the worker
// being attached to the collector), and a timer disposed first never runs.
// Run under ThreadSanitizer too (scripts/test --tsan).
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/ProcessEnvironment.h"
#include "Platform/ManagedRuntime/ClassLibrary/Threading.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    std::atomic<int64_t> s_Now{0};
    int64_t TestClock() { return s_Now.load(); }

    // What the callbacks saw; guarded by the state object's monitor, as a script's task guards
    // its own fields.
    struct SharedState : ManagedObjectHeader
    {
        int32_t runs;
        int32_t valueSeen;
        int32_t value;
        ManagedArray* made;  // the texts the collecting callback made
    };
    std::atomic<std::thread::id> s_CallbackThread;

    void OnTimer(void*, ManagedObjectHeader* state, const MethodRecord*)
    {
        Monitor_Enter(nullptr, state, nullptr);
        SharedState* shared = static_cast<SharedState*>(state);
        ++shared->runs;
        shared->valueSeen = shared->value;
        s_CallbackThread.store(std::this_thread::get_id());
        Monitor_Exit(nullptr, state, nullptr);
    }
    MethodRecord s_OnTimer = MakeMethod<&OnTimer>("OnTimer", kMethodStatic);

    constexpr int32_t kMadeTexts = 200;
    std::string MadeText(int32_t i) { return "made on the worker " + std::to_string(i); }

    // Under the state's monitor: texts only this thread's stack reaches, garbage, a collection
    // (GC.Collect as a script calls it), then more allocation that would reuse the texts' memory
    // had the collection not seen this thread.
    void OnTimerCollecting(void*, ManagedObjectHeader* state, const MethodRecord*)
    {
        Monitor_Enter(nullptr, state, nullptr);
        ManagedArray* made = NewManagedArray(ArrayClassOf(&String_Class), kMadeTexts);
        for (int32_t i = 0; i < kMadeTexts; ++i)
        {
            made->At<ManagedString*>(uint32_t(i)) = StringFromUtf8(MadeText(i).c_str());
            NewManagedArray(ArrayClassOf(&Byte_Class), 4096);
        }
        ManagedException* exception = nullptr;
        InvokeMethod(FindMethod(&GC_Class, "Collect", 0), nullptr, nullptr, &exception);
        for (int32_t i = 0; i < kMadeTexts; ++i)
            StringFromUtf8("filler text of the same length!!");
        SharedState* shared = static_cast<SharedState*>(state);
        shared->made = exception == nullptr ? made : nullptr;
        ++shared->runs;
        s_CallbackThread.store(std::this_thread::get_id());
        Monitor_Exit(nullptr, state, nullptr);
    }
    MethodRecord s_OnTimerCollecting = MakeMethod<&OnTimerCollecting>("OnTimerCollecting", kMethodStatic);

    ManagedClassRecord s_SharedState_Class;
    void DefineClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, s_SharedState_Class, "TimerTests", "SharedState", &Object_Class, sizeof(SharedState))
            .Field("runs", offsetof(SharedState, runs), kTypeI4, &Int32_Class)
            .Field("valueSeen", offsetof(SharedState, valueSeen), kTypeI4, &Int32_Class)
            .Field("value", offsetof(SharedState, value), kTypeI4, &Int32_Class)
            .Field("made", offsetof(SharedState, made), kTypeSzArray, ArrayClassOf(&String_Class));
    }
    ManagedImage s_Image = {"TimerTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Registered = (RegisterManagedImage(&s_Image), true);

    SharedState* NewState() { return static_cast<SharedState*>(NewManagedObject(&s_SharedState_Class)); }

    ManagedTimer* NewTimer(ManagedObjectHeader* state, int32_t dueTime, MethodRecord* callback = &s_OnTimer)
    {
        ManagedTimer* timer = static_cast<ManagedTimer*>(NewManagedObject(&Timer_Class));
        Timer_ctor(timer, NewDelegate(&TimerCallback_Class, nullptr, callback), state, dueTime, -1, nullptr);
        return timer;
    }

    class TimerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_Now.store(1000);
            SetTimerClock(&TestClock);
            m_State = NewState();
            // The fixture lives outside the collector's view: a handle keeps the state.
            m_StateHandle = GCHandleNew(m_State, false);
        }
        void TearDown() override
        {
            SetTimerClock(nullptr);
            GCHandleFree(m_StateHandle);
        }

        ManagedTimer* NewTimer(int32_t dueTime, MethodRecord* callback = &s_OnTimer) { return ::NewTimer(m_State, dueTime, callback); }

        void MoveClockTo(int64_t now)
        {
            s_Now.store(now);
            TimerClockAdvanced();
            WaitForDueTimers();
        }

        int32_t Runs()
        {
            Monitor_Enter(nullptr, m_State, nullptr);
            const int32_t runs = m_State->runs;
            Monitor_Exit(nullptr, m_State, nullptr);
            return runs;
        }

        SharedState* m_State = nullptr;
        uint32_t m_StateHandle = 0;
    };
}

TEST_F(TimerTest, FiresOnceOnItsWorkerThreadAtItsDueTime)
{
    NewTimer(250);
    MoveClockTo(1249);
    EXPECT_EQ(Runs(), 0);
    MoveClockTo(1250);
    EXPECT_EQ(Runs(), 1);
    EXPECT_NE(s_CallbackThread.load(), std::this_thread::get_id());
    MoveClockTo(100000);
    EXPECT_EQ(Runs(), 1) << "one shot";
}

TEST_F(TimerTest, TheCallbackWaitsForTheMonitorItsStateIsHeldBy)
{
    NewTimer(10);
    Monitor_Enter(nullptr, m_State, nullptr);
    s_Now.store(2000);
    TimerClockAdvanced();
    // The callback is due now; it cannot read the value before the monitor is let go.
    m_State->value = 42;
    Monitor_Exit(nullptr, m_State, nullptr);
    WaitForDueTimers();
    EXPECT_EQ(Runs(), 1);
    Monitor_Enter(nullptr, m_State, nullptr);
    EXPECT_EQ(m_State->valueSeen, 42);
    Monitor_Exit(nullptr, m_State, nullptr);
}

TEST_F(TimerTest, ItsCallbackAllocatesAndCollectsOnTheAttachedWorker)
{
    NewTimer(10, &s_OnTimerCollecting);
    MoveClockTo(1010);
    EXPECT_EQ(Runs(), 1);
    EXPECT_NE(s_CallbackThread.load(), std::this_thread::get_id());
    Monitor_Enter(nullptr, m_State, nullptr);
    ManagedArray* made = m_State->made;
    ASSERT_NE(made, nullptr) << "GC.Collect raised on the worker";
    ASSERT_EQ(made->GetLength(), kMadeTexts);
    int32_t intact = 0;
    for (int32_t i = 0; i < kMadeTexts; ++i)
        intact += Utf8(made->At<ManagedString*>(uint32_t(i))) == MadeText(i) ? 1 : 0;
    Monitor_Exit(nullptr, m_State, nullptr);
    EXPECT_EQ(intact, kMadeTexts) << "what the worker's stack held survived its collection";
}

TEST_F(TimerTest, ADisposedTimerNeverRunsAndChangeReschedules)
{
    ManagedTimer* disposed = NewTimer(100);
    Timer_Dispose(disposed, nullptr);
    EXPECT_EQ(Timer_Change(disposed, 10, -1, nullptr), 0);
    ManagedTimer* moved = NewTimer(100);
    EXPECT_EQ(Timer_Change(moved, 500, 0, nullptr), 1);
    ManagedTimer* never = NewTimer(-1);
    MoveClockTo(1200);
    EXPECT_EQ(Runs(), 0);
    MoveClockTo(1500);
    EXPECT_EQ(Runs(), 1) << "the changed timer, once";
    Timer_Dispose(never, nullptr);
    MoveClockTo(5000);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(TimerTest, RefusesBadArguments)
{
    ManagedTimer* timer = static_cast<ManagedTimer*>(NewManagedObject(&Timer_Class));
    ManagedDelegate* callback = NewDelegate(&TimerCallback_Class, nullptr, &s_OnTimer);
    EXPECT_EQ(ClassName(Catch([&] { Timer_ctor(timer, nullptr, nullptr, 0, -1, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([&] { Timer_ctor(timer, callback, nullptr, -2, -1, nullptr); })), "System.ArgumentOutOfRangeException");
    EXPECT_EQ(ClassName(Catch([&] { Timer_ctor(timer, callback, nullptr, 0, 1000, nullptr); })), "System.NotSupportedException");
    EXPECT_EQ(ClassName(Catch([] { Monitor_Exit(nullptr, nullptr, nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([] { Monitor_Exit(nullptr, NewManagedObject(&Object_Class), nullptr); })), "System.InvalidOperationException");
}

TEST(TimerOnTheSystemClock, ADueTimeOfZeroRunsWithoutATestClock)
{
    SharedState* state = NewState();
    NewTimer(state, 0);
    WaitForDueTimers();
    Monitor_Enter(nullptr, state, nullptr);
    EXPECT_EQ(state->runs, 1);
    Monitor_Exit(nullptr, state, nullptr);
}
