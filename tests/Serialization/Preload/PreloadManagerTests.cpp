#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include "Runtime/Foundation/Threads/Mutex.h"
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
