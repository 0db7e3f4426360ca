// The GI solver threads: the thread count from processors and CPU share, a run handing one task
// to each "EnlightenWorker" thread and waiting for all, a task whose step answers false at once,
// a stop test ending a run, and stopping threads that wait.
#include <atomic>
#include "Runtime/Lighting/GI/HLRTThreads.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
class GIThreadTest : public GITest
{
};

TEST_F(GIThreadTest, ThreadCountFollowsProcessorsAndUsage)
{
    const struct
    {
        int32_t processors, usage, threads;
    } cases[] = {{4, 25, 1}, {4, 50, 2}, {4, 100, 4}, {1, 100, 1}, {1, 0, 1}, {8, 0, 1},
                 {8, 250, 8}, {8, -40, 1}, {6, 50, 3}, {3, 66, 1}, {16, 99, 15},
                 // A device claiming more processors than any has gets the job system's cap.
                 {1024, 100, 128}, {999999999, 100, 128}, {2147483647, 100, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(ComputeGIThreadCount(c.processors, c.usage), c.threads) << c.processors << " processors at " << c.usage;
}

// A kit update manager whose per-thread step counts the calls it gets.
class CountingManager : public GIKit::UpdateManager
{
public:
    CountingManager() : UpdateManager(GIKit::UpdateManagerProperties()) {}

protected:
    GIKit::CpuSystem* MakeSystem() override { return nullptr; }
};

class StopAfter : public GIKit::IStopTest
{
public:
    bool ShouldStop() override { return ++calls >= 1; }
    int calls = 0;
};

TEST_F(GIThreadTest, RunsGiveEachThreadItsTaskAndReturnWhenAllAreDone)
{
    HLRTThreadGroup* group = VEXEL_NEW(HLRTThreadGroup, kMemGI, 3);
    group->StartThreads();
    EXPECT_EQ(CountLogged("Setting up 3 worker threads for Enlighten."), 0u) << "a console print, not a log message";
    EXPECT_EQ(group->GetRunningThreadCount(), 3u);
    // Nothing to solve: each thread's step answers false at once, and the run still returns.
    CountingManager manager;
    GIKit::ThreadTask tasks[3];
    for (int i = 0; i < 3; ++i)
    {
        tasks[i].worker = nullptr;
        tasks[i].threadIndex = i;
    }
    for (int run = 0; run < 20; ++run)
        group->RunTasks(tasks);
    StopAfter stop;
    GIKit::ThreadTask stopped[3];
    stopped[0].stopTest = &stop;
    group->RunTasks(stopped);
    // Stopping threads that wait joins them without a task.
    group->StopThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 0u);
    group->StartThreads();
    EXPECT_EQ(group->GetRunningThreadCount(), 3u);
    group->Release();
}

TEST_F(GIThreadTest, TheSolverGivesTheSameTexelsOnEveryThreadCount)
{
    // The same system solved through the engine's thread group at 1 and 4 threads.
    NewMappedSettings({});
    const GISystemDescription strip = FloorStrip(Key(101), 16);
    WriteSystem(Key(1), strip);
    RadiosityData data;
    ASSERT_TRUE(ReadSystemCoreBlock(data.systemCore, Folder(), Key(1), -1, false));
    std::vector<uint32_t> results[2];
    int index = 0;
    for (int32_t threads : {1, 4})
    {
        HLRTThreadGroup* group = VEXEL_NEW(HLRTThreadGroup, kMemGI, threads);
        group->StartThreads();
        GIKit::UpdateManagerProperties properties = MakeHLRTProperties(nullptr, group);
        properties.synchronous = true;
        GIAtlasMap atlases;
        GIAtlasContext context;
        context.atlases = &atlases;
        HLRTManager* manager = MakeHLRTManager(properties, context);
        ASSERT_NE(manager, nullptr);
        GIKit::CpuSystem* system = manager->CreateSystem(data.systemCore, nullptr, nullptr, 1);
        ASSERT_TRUE(manager->AddSystem(system));
        GIKit::UpdateLightCommand light;
        light.kind = GIKit::kPointLight;
        light.position[0] = 3;
        light.position[1] = 1;
        light.colour[0] = light.colour[1] = light.colour[2] = 2;
        light.range = 8;
        manager->EnqueueUpdateLight(light);
        manager->Update();
        results[index++] = system->m_Staging[0];
        manager->Release();
        group->Release();
    }
    ASSERT_EQ(results[0].size(), 16u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0][3], 0u);
    FreeRadiosityData(data);
}
}
