#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Platform/Darwin/MachTime.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Memory/TLSAllocator.h"
#include "Runtime/Foundation/Threads/Mutex.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Serialization/Preload/LoadOperation.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"
#include "tests/Serialization/Persistent/PersistentTestClasses.h"

namespace
{
    Mutex s_LogMutex;
    std::string s_PerformLog;

    // Every query of the clock moves it one millisecond on.
    std::atomic<uint64_t> s_Now{0};
    uint64_t SteppingClock() { return s_Now.fetch_add(1000000, std::memory_order_relaxed); }
    uint64_t FrozenClock() { return s_Now.load(std::memory_order_relaxed); }

    class RecordingOperation : public PreloadManagerOperation
    {
    public:
        RecordingOperation(char name, int priority, bool allowActivation = true, bool integrates = true, bool performWhileIntegrating = true)
            : m_Name(name), m_Allow(allowActivation), m_Integrates(integrates), m_PerformWhileIntegrating(performWhileIntegrating) { SetPriority(priority); }
        bool CanPerformWhileIntegrating() override { return m_PerformWhileIntegrating; }
        void Perform() override
        {
            Mutex::AutoLock lock(s_LogMutex);
            s_PerformLog += m_Name;
        }
        bool IntegrateTimeSliced(int) override { return m_Integrates; }
        bool GetAllowSceneActivation() override { return m_Allow.load(); }
        void SetAllowSceneActivation(bool allow) override { m_Allow.store(allow); }

    private:
        char m_Name;
        std::atomic<bool> m_Allow;
        bool m_Integrates;
        bool m_PerformWhileIntegrating;
    };

    // Waits for the preload thread (not for time): yields until the operation was performed.
    void WaitUntilPerformed(PreloadManagerOperation& operation, PreloadManager& manager)
    {
        while (operation.GetStatus() == PreloadManagerOperation::kQueued)
        {
            manager.UpdatePreloadingSingleStep(0, 0);
            std::this_thread::yield();
        }
    }

    void CountCleanup(void* counter) { ++*static_cast<int*>(counter); }

    class PreloadManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            s_PerformLog.clear();
            SetPreloadClock(&FrozenClock);
        }
        void TearDown() override { SetPreloadClock(nullptr); }
    };
}

TEST_F(PreloadManagerTest, HigherPriorityOvertakesAndEqualPrioritiesKeepQueueOrder)
{
    PreloadManager manager;
    RecordingOperation* a = new RecordingOperation('a', 0);
    RecordingOperation* b = new RecordingOperation('b', 0);
    RecordingOperation* c = new RecordingOperation('c', 2);
    for (RecordingOperation* operation : {a, b, c})
        manager.AddToQueue(operation);
    EXPECT_FALSE(a->IsDone());
    manager.WaitForAllOperations();
    EXPECT_EQ("cab", s_PerformLog);
    for (RecordingOperation* operation : {a, b, c})
    {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(1, operation->GetRefCount());
        operation->Release();
    }
    EXPECT_EQ(kBelowNormalPriority, manager.GetThreadPriority());
}

TEST_F(PreloadManagerTest, OperationWaitingForActivationBlocksEveryLaterOne)
{
    PreloadManager manager;
    RecordingOperation* first = new RecordingOperation('1', 0, false);
    RecordingOperation* second = new RecordingOperation('2', 0);
    manager.AddToQueue(first);
    manager.AddToQueue(second);
    WaitUntilPerformed(*second, manager);
    for (int frame = 0; frame < 3; ++frame)
        manager.UpdatePreloading();
    EXPECT_EQ(PreloadManagerOperation::kPerformed, first->GetStatus());
    EXPECT_FALSE(second->IsDone());

    first->SetAllowSceneActivation(true);
    manager.UpdatePreloading();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(second->IsDone());
    first->Release();
    second->Release();
}

TEST_F(PreloadManagerTest, BudgetFollowsThreadPriority)
{
    const int expected[] = {2, 4, 10, 4, 50, 4};
    for (int priority = 0; priority < 6; ++priority)
        EXPECT_EQ(expected[priority], PreloadManager::BudgetForPriority(priority)) << priority;
}

// The budget is measured on the device clock, so under a virtual clock the work a frame integrates
// is what the clock says the work took, never what the host's clock says: integrations that move
// the device clock 3 ms each fit two to a 4 ms frame, and integrations that move it by nothing all
// fit the first frame, however long the host took.
TEST_F(PreloadManagerTest, UnderAVirtualClockTheBudgetCountsDeviceTimeNotHostTime)
{
    class TimedOperation : public RecordingOperation
    {
    public:
        TimedOperation(char name, uint64_t step, const std::atomic<bool>& open) : RecordingOperation(name, 0), m_Step(step), m_Open(open) {}
        bool IntegrateTimeSliced(int) override
        {
            if (!m_Open.load())
                return false;
            MachTimeSetVirtualNanoseconds(mach_absolute_time() + m_Step);
            return true;
        }

    private:
        uint64_t m_Step;
        const std::atomic<bool>& m_Open;
    };
    struct Case
    {
        const char* what;
        uint64_t stepNanoseconds;
        std::vector<int> doneAfterFrame;  // operations done after each frame
    };
    const Case cases[] = {
        {"3 ms each: two a frame", 3000000, {2, 4, 6}},
        {"no device time: all in the first frame", 0, {6, 6, 6}},
    };
    struct VirtualDeviceClock
    {
        VirtualDeviceClock() { MachTimeUseVirtualClock(true); }
        ~VirtualDeviceClock() { MachTimeUseVirtualClock(false); }
    } virtualClock;
    SetPreloadClock(nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PreloadManager manager;
        ASSERT_EQ(4, PreloadManager::BudgetForPriority(manager.GetThreadPriority()));
        std::atomic<bool> open{false};
        std::vector<TimedOperation*> operations;
        for (char name = 'a'; name < 'g'; ++name)
        {
            operations.push_back(new TimedOperation(name, c.stepNanoseconds, open));
            manager.AddToQueue(operations.back());
        }
        // Every operation performed (the thread starts on the first step) before any integrates.
        manager.UpdatePreloadingSingleStep(0, 0);
        for (TimedOperation* operation : operations)
            while (operation->GetStatus() == PreloadManagerOperation::kQueued)
                std::this_thread::yield();
        open.store(true);
        for (int expected : c.doneAfterFrame)
        {
            manager.UpdatePreloading();
            int done = 0;
            for (TimedOperation* operation : operations)
                done += operation->IsDone() ? 1 : 0;
            EXPECT_EQ(expected, done);
        }
        for (TimedOperation* operation : operations)
            operation->Release();
        manager.Stop();
    }
}

TEST_F(PreloadManagerTest, StopCancelsQueuedOperationsAndEndsWithOneThatNeverIntegrates)
{
    int cleanups = 0;
    PreloadManager manager;
    // It never integrates, and the thread waits for its integration before taking more work.
    RecordingOperation* stuck = new RecordingOperation('s', 0, true, false, false);
    manager.AddToQueue(stuck);
    WaitUntilPerformed(*stuck, manager);
    RecordingOperation* queued = new RecordingOperation('q', 0);
    queued->SetCoroutineCallback([](Object*, void*) {}, nullptr, &cleanups, &CountCleanup);
    stuck->SetCoroutineCallback([](Object*, void*) {}, nullptr, &cleanups, &CountCleanup);
    // The thread is held by the stuck operation: Stop must cancel this one without performing it.
    manager.AddToQueue(queued);
    manager.Stop();
    EXPECT_EQ(2, cleanups);
    EXPECT_FALSE(manager.IsLoadingOrIntegrating());
    EXPECT_FALSE(queued->IsDone());
    EXPECT_EQ("s", s_PerformLog);
    EXPECT_EQ(1, queued->GetRefCount());
    EXPECT_EQ(1, stuck->GetRefCount());
    queued->Release();
    stuck->Release();
}

namespace
{
    // Doubles of the layers above: the domain handed over, and what the preload thread saw.
    int s_Domain;
    int s_AttachedThread;
    thread_local bool t_Attached = false;
    std::atomic<int> s_DomainQueries{0}, s_Attaches{0}, s_Detaches{0}, s_UploadLimits{0}, s_LoadingTurns{0};
    std::atomic<bool> s_AttachGotDomain{false}, s_DetachGotThread{false};

    void* QueryDomain()
    {
        ++s_DomainQueries;
        return &s_Domain;
    }
    void* Attach(void* domain)
    {
        s_AttachGotDomain = domain == &s_Domain;
        t_Attached = true;
        ++s_Attaches;
        return &s_AttachedThread;
    }
    void Detach(void* thread)
    {
        s_DetachGotThread = thread == &s_AttachedThread && t_Attached;
        t_Attached = false;
        ++s_Detaches;
    }
    void ApplyUploadLimits() { ++s_UploadLimits; }
    void CountLoadingTurn() { ++s_LoadingTurns; }

    // Records, while it is performed, whether its thread is attached and its temporary allocator size.
    class ThreadCheckOperation : public PreloadManagerOperation
    {
    public:
        void Perform() override
        {
            attached = t_Attached;
            TLSAllocator<StackAllocator>* temp = GetMemoryManager().GetThreadTempAllocator();
            tempBlockSize = temp != nullptr && temp->GetCurrentAllocator() != nullptr ? temp->GetCurrentAllocator()->GetBlockSize() : 0;
        }
        bool attached = false;
        size_t tempBlockSize = 0;
    };
}

// The thread is attached with the domain of the thread that started it, before its first
// operation, and detached by itself when it stops; every turn of its loop runs engine event 4, and
// every integration step hands the device its upload limits.
TEST_F(PreloadManagerTest, ThreadIsAttachedForItsLifeAndRunsTheLoadingThreadEvent)
{
    PreloadManagerHooks hooks;
    hooks.getCurrentDomain = &QueryDomain;
    hooks.attachThread = &Attach;
    hooks.detachThread = &Detach;
    hooks.applyAsyncUploadLimits = &ApplyUploadLimits;
    const PreloadManagerHooks previous = GetPreloadManagerHooks();
    SetPreloadManagerHooks(hooks);
    GetEngineEventCallbacks().loadingThreadTurn.Register(&CountLoadingTurn);
    {
        PreloadManager manager;
        ThreadCheckOperation* first = new ThreadCheckOperation();
        ThreadCheckOperation* second = new ThreadCheckOperation();
        manager.AddToQueue(first);
        manager.AddToQueue(second);
        manager.WaitForAllOperations();
        EXPECT_TRUE(first->attached && second->attached);
        EXPECT_EQ(size_t(0x40000), first->tempBlockSize);
        EXPECT_EQ(1, s_DomainQueries.load());
        EXPECT_EQ(1, s_Attaches.load());
        EXPECT_TRUE(s_AttachGotDomain.load());
        EXPECT_EQ(0, s_Detaches.load());
        EXPECT_GE(s_LoadingTurns.load(), 2);
        EXPECT_GE(s_UploadLimits.load(), 1);
        EXPECT_FALSE(t_Attached); // the main thread itself never is
        manager.Stop();
        EXPECT_EQ(1, s_Detaches.load());
        EXPECT_TRUE(s_DetachGotThread.load());
        EXPECT_EQ(3, s_LoadingTurns.load()); // two operations and the stop
        first->Release();
        second->Release();
    }
    GetEngineEventCallbacks().loadingThreadTurn.Unregister(&CountLoadingTurn);
    SetPreloadManagerHooks(previous);
}

namespace
{
    // Reads a whole file on the preload thread and hands every object to the early queue.
    class FileLoadOperation : public LoadOperation
    {
    public:
        explicit FileLoadOperation(const std::string& path) : m_Path(path) {}
        void Perform() override
        {
            LoadProgress progress;
            float value = 0;
            progress.progressOut = &value;
            progress.perObjectCallbacks.push_back({[](Object* object, void* self) { static_cast<FileLoadOperation*>(self)->QueueInstanceID(object->GetInstanceID()); }, this});
            GetPersistentManager()->LoadFileCompletelyThreaded(m_Path, nullptr, nullptr, -1, false, progress);
            SetProgress(value);
        }

    private:
        std::string m_Path;
    };

    class PreloadIntegrationTest : public PersistentManagerTest
    {
    protected:
        void TearDown() override
        {
            SetPreloadClock(nullptr);
            PersistentManagerTest::TearDown();
        }
    };
}

TEST_F(PreloadIntegrationTest, ThreadLoadedObjectsIntegrateWithinTheBudgetEachFrame)
{
    std::vector<FixtureObject> objects;
    for (int i = 1; i <= 40; ++i)
        objects.emplace_back(i, i);
    WriteFiles({{"assets.dat", objects}});
    InstallManager();
    SetPreloadClock(&SteppingClock);

    PreloadManager manager;
    FileLoadOperation* operation = new FileLoadOperation(PathOf("assets.dat"));
    manager.AddToQueue(operation);
    WaitUntilPerformed(*operation, manager);
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());

    const int budget = PreloadManager::BudgetForPriority(manager.GetThreadPriority());
    size_t previous = WakeLog().size();
    int frames = 0;
    while (!operation->IsDone() && frames < 1000)
    {
        manager.UpdatePreloading();
        const size_t now = WakeLog().size();
        EXPECT_LE(now - previous, size_t(budget)) << "frame " << frames;
        previous = now;
        ++frames;
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(40u, WakeLog().size());
    EXPECT_GE(frames, 40 / budget);
    for (const WakeRecord& record : WakeLog())
        EXPECT_NE(nullptr, IDToPointer(record.id));
    operation->Release();
    manager.Stop();
}
