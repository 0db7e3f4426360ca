// The director's stage over 100 bound graphs without script nodes, prepared on the job system,
// against a serial loop walking the same graphs with the same preparation on one thread (both must
// prepare the same number of nodes); and connection records taken from and given back to the pool
// against new and delete of the same records (both must hand out the same number).
#include <benchmark/benchmark.h>
#include <atomic>
#include <chrono>
#include <vector>
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayableConnectionPool.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/GameObjects/GameObjectTransfer.h"
#include "Runtime/Objects/GameObjects/GameObjectUtility.h"
#include "Runtime/Objects/Lifetime/DestroyObject.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "bench/PeerComparison.h"
#include "tests/Director/TestDirectorPlayer.h"

namespace director_bench
{
    using Clock = std::chrono::steady_clock;
    constexpr size_t kGraphs = 100;
    constexpr size_t kInputsPerRoot = 7;

    std::atomic<uint64_t> s_Prepared{0};

    // A native node whose preparation does a little arithmetic and counts itself.
    class CountingPlayable : public Playable
    {
    public:
        void PrepareFrame(const FrameData& frameData) override
        {
            double x = frameData.time;
            for (int i = 0; i < 200; ++i)
                x = x * 0.999 + 0.5;
            m_Value = x;
            s_Prepared.fetch_add(1, std::memory_order_relaxed);
        }

    private:
        double m_Value = 0.0;
    };

    void EnsureClasses()
    {
        static const bool registered = (RegisterClassWithTransfers<TestDirectorPlayer>(nullptr, nullptr, nullptr), RegisterPlayerClasses(),
                                        Object::CallInitializeClassCallbacks(), Object::CallPostInitializeClassCallbacks(), true);
        (void)registered;
    }

    Playable* NewGraph(std::vector<Playable*>& nodes)
    {
        Playable* root = VEXEL_NEW(CountingPlayable, kMemDirector);
        nodes.push_back(root);
        for (size_t i = 0; i < kInputsPerRoot; ++i)
        {
            Playable* input = VEXEL_NEW(CountingPlayable, kMemDirector);
            nodes.push_back(input);
            Playable::Connect(input, root, -1, -1);
        }
        return root;
    }

    void StageOnJobsAgainstSerialLoop(benchmark::State& state)
    {
        EnsureClasses();
        const bool ownJobs = !JobSystemExists();
        if (ownJobs)
            InitJobSystem();
        DirectorManager& manager = DirectorManager::Get();
        std::vector<GameObject*> objects;
        std::vector<Playable*> nodes;
        std::vector<Playable*> peerRoots;
        static const char* const kComponents[] = {"Transform", "TestDirectorPlayer", nullptr};
        for (size_t i = 0; i < kGraphs; ++i)
        {
            GameObject& gameObject = CreateGameObjectWithHideFlags("Bench", true, 0, kComponents);
            objects.push_back(&gameObject);
            gameObject.QueryComponent<TestDirectorPlayer>()->BindPlayable(NewGraph(nodes), nullptr);
            peerRoots.push_back(NewGraph(nodes));
        }
        manager.RunStage(2);
        if (manager.GetStageJobRecords(2).size() != kGraphs)
            state.SkipWithError("the graphs are not on the stage's job list");

        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursPrepared = 0, peerPrepared = 0;
        FrameData frameData;
        for (auto _ : state)
        {
            s_Prepared.store(0);
            Clock::time_point start = Clock::now();
            manager.RunStage(2);
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            oursPrepared += s_Prepared.exchange(0);

            start = Clock::now();
            for (Playable* root : peerRoots)
            {
                GraphVisitor visitor;
                visitor.callback = &Playable::CallPrepareFrame;
                visitor.visitPlayingInputs = true;
                Playable::Traverse(visitor, frameData, root, nullptr, nullptr, 0, 0, 1.0f);
                benchmark::DoNotOptimize(visitor.topologyHash);
            }
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
            peerPrepared += s_Prepared.exchange(0);
        }
        const std::string different = vexelbench::DifferentWork("nodes prepared", oursPrepared, peerPrepared);
        if (!different.empty())
            state.SkipWithError(different.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);

        for (GameObject* gameObject : objects)
            DestroyObjectHighLevel(gameObject);
        manager.RunStage(2);
        for (Playable* node : nodes)
            VEXEL_DELETE(node, kMemDirector);
        if (ownJobs)
            CleanupJobSystem();
    }
    VEXEL_PEER_BENCHMARK(StageOnJobsAgainstSerialLoop)->Unit(benchmark::kMicrosecond);

    void PoolAgainstNewAndDelete(benchmark::State& state)
    {
        EnsureClasses();
        constexpr size_t kRecords = 1000;
        PlayableConnectionPool pool;
        std::vector<PlayableConnections*> held(kRecords);
        // The pool holds its spares after the first round, as it does after a frame's refill.
        for (PlayableConnections*& record : held)
            record = pool.Acquire(0);
        for (PlayableConnections* record : held)
            pool.Release(record);

        double oursSeconds = 0.0, peerSeconds = 0.0;
        uint64_t oursRecords = 0, peerRecords = 0;
        for (auto _ : state)
        {
            Clock::time_point start = Clock::now();
            for (PlayableConnections*& record : held)
            {
                record = pool.Acquire(0);
                record->outputs.push_back(PlayableConnection{0.0f, nullptr});
            }
            for (PlayableConnections* record : held)
            {
                oursRecords += record->outputs.size();
                pool.Release(record);
            }
            oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();

            start = Clock::now();
            for (PlayableConnections*& record : held)
            {
                record = new PlayableConnections(0);
                record->outputs.push_back(PlayableConnection{0.0f, nullptr});
            }
            for (PlayableConnections* record : held)
            {
                peerRecords += record->outputs.size();
                delete record;
            }
            peerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        const std::string different = vexelbench::DifferentWork("records handed out", oursRecords, peerRecords);
        if (!different.empty())
            state.SkipWithError(different.c_str());
        else
            state.counters["peer_ratio"] = vexelbench::PeerRatio(peerSeconds, oursSeconds);
    }
    VEXEL_PEER_BENCHMARK(PoolAgainstNewAndDelete)->Unit(benchmark::kMicrosecond);
}
