// The cost of one player-loop frame with nothing installed, and with 1,000 behaviours in the
// script, fixed and late update managers.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "Runtime/Objects/GameObjects/Behaviour.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoop.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopSteps.h"

namespace
{
    // Joins the managers through its nodes only; never registered as an object.
    class CountingBehaviour : public Behaviour
    {
    public:
        CountingBehaviour() : Behaviour(kMemBaseObject, kNoRegistration)
        {
            fixedNode.owner = this;
            lateNode.owner = this;
            AddToManager();
        }
        ~CountingBehaviour() override { RemoveFromManager(); }
        void AddToManager() override
        {
            GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
            GetFixedBehaviourManager().AddBehaviour(fixedNode, 0);
            GetLateBehaviourManager().AddBehaviour(lateNode, 0);
        }
        void RemoveFromManager() override
        {
            m_UpdateNode.Unlink();
            fixedNode.Unlink();
            lateNode.Unlink();
        }
        void Update() override { benchmark::DoNotOptimize(++count); }
        void FixedUpdate() override { benchmark::DoNotOptimize(++count); }
        void LateUpdate() override { benchmark::DoNotOptimize(++count); }

        BehaviourListNode fixedNode;
        BehaviourListNode lateNode;
        int count = 0;
    };

    void EmptyTables()
    {
        std::memset(&GetPlayerLoopHooks(), 0, sizeof(PlayerLoopHooks));
        std::memset(&GetPlayerLoopSteps(), 0, sizeof(PlayerLoopSteps));
    }

    void BM_PlayerLoopEmptyFrame(benchmark::State& state)
    {
        EmptyTables();
        CreateBehaviourManagers();
        for (auto _ : state)
            PlayerLoop(0, true, nullptr);
    }
    BENCHMARK(BM_PlayerLoopEmptyFrame);

    void BM_PlayerLoop1000Behaviours(benchmark::State& state)
    {
        EmptyTables();
        CreateBehaviourManagers();
        std::vector<CountingBehaviour*> behaviours;
        for (int i = 0; i < 1000; ++i)
            behaviours.push_back(VEXEL_NEW(CountingBehaviour, kMemBaseObject));
        for (auto _ : state)
            PlayerLoop(0, true, nullptr);
        for (CountingBehaviour* behaviour : behaviours)
            VEXEL_DELETE(behaviour, kMemBaseObject);
        state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
    }
    BENCHMARK(BM_PlayerLoop1000Behaviours);
}
