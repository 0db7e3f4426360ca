// The world's step events resumed frame by frame beside a plain loop of virtual calls doing the
// same waits (peer_ratio: the peer's time over ours). Ours: 1,000 events, each one DelayStep of
// type Distance on its own world object, started by the StepRunner and resumed by the engine's
// coroutine pass once a frame; the craft comes 10 units nearer each frame, so every event waits 30
// frames and then they end one after another, all by frame 56 of the round's 60. The peer holds one
// object per event with a virtual Resume that makes the same test on the same transforms (the
// owner's x less the craft's lead against the delay) and drops the ones that are done. Only the
// frame passes are timed. Both sides must resume as often and end their events on the same frames
// (the count of resumes and a sum of each ending's frame number), and every event must have ended.
// Each pass's collector bytes are counted, the first round's too: a pass that makes any fails the
// row (the starts, which make each event's routines, are not part of a pass).
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/DelayStep.h"
#include "Game/World/Steps/StepEvent.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/StepRunner.h"
#include "Platform/ManagedRuntime/GarbageCollector.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/DelayedCall/DelayedCallManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "ScriptApi/GameObjects/Behaviour.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"
#include "bench/Game/GameBench.h"
#include "bench/PeerComparison.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kStepEvents = 1000;
    constexpr int32_t kStepFramesPerRound = 60;
    constexpr float kStepCraftStride = 10.0f;
    constexpr float kStepDelayUnits = 5.0f;
    // Owner i stands at kStepFirstOwnerX + i * kStepOwnerSpacing (exact in float): the first ends
    // on frame 31, the last on frame 56.
    constexpr float kStepFirstOwnerX = 310.25f;
    constexpr float kStepOwnerSpacing = 0.25f;

    using StepBenchClock = std::chrono::steady_clock;

    struct StepsWork
    {
        uint64_t resumes = 0;
        uint64_t endFrameSum = 0;
        uint64_t ended = 0;
    };

    // The peer: the same wait as a plain object behind a virtual call.
    struct PlainStep
    {
        virtual ~PlainStep() = default;
        // False once done.
        virtual bool Resume() = 0;
    };

    struct PlainDistanceDelay : PlainStep
    {
        PlainDistanceDelay(Transform_Instance* owner, float delay) : m_Owner(owner), m_Delay(delay) {}
        bool Resume() override { return !(Transform_get_position(m_Owner, nullptr).x - Step_CraftLeadX(nullptr, nullptr) < m_Delay); }
        Transform_Instance* m_Owner;
        float m_Delay;
    };

    GameObject_Instance* NewStepsBenchObject(std::vector<GameObject_Instance*>& made, const char* name, float x)
    {
        auto* object = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(object, Game::Text(name), nullptr);
        Transform_set_position(WidgetKit::TransformOf(object), Vector3{x, 0.0f, 0.0f}, nullptr);
        made.push_back(object);
        return object;
    }

    MonoBehaviour* NativeBehaviour(MonoBehaviour_Instance* behaviour)
    {
        return dynamic_pptr_cast<MonoBehaviour>(IDToPointer(behaviour->m_ObjectInstanceID));
    }

    void StepEventsBesideVirtualCalls(benchmark::State& state, std::vector<GameObject_Instance*>& made, TimeManager* time, DelayedCallManager* calls)
    {
        // The session's craft: its own frame off, moved by the round; the steps read where it is.
        GameObject_Instance* sessionObject = NewStepsBenchObject(made, "StepsBenchSession", 0.0f);
        auto* session = static_cast<GameSession_Instance*>(GameObject_AddComponent(sessionObject, TypeFromHandle(&GameSession_Class), nullptr));
        Behaviour_set_enabled(session, 0, nullptr);
        GameSessionStatics()->instance = session;
        GameObject_Instance* craftObject = NewStepsBenchObject(made, "StepsBenchCraft", 0.0f);
        session->craft = GameObject_AddComponent(craftObject, TypeFromHandle(&PlayerCraft_Class), nullptr);
        Behaviour_set_enabled(static_cast<Behaviour_Instance*>(session->craft), 0, nullptr);
        Transform_Instance* craft = WidgetKit::TransformOf(craftObject);

        StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
        if (runner == nullptr)
        {
            state.SkipWithError("no step runner was made");
            return;
        }
        made.push_back(static_cast<GameObject_Instance*>(Component_get_gameObject(runner, nullptr)));

        // The collector does not see native vectors: one managed array, held by a handle, keeps
        // the events, their owners and the owners' transforms the vectors point to.
        ManagedArray* kept = NewManagedArray(ArrayClassOf(&::Object_Class), kStepEvents * 3);
        const uint32_t keptHandle = GCHandleNew(kept, false);
        struct FreeHandle
        {
            ~FreeHandle() { GCHandleFree(handle); }
            uint32_t handle;
        } freeKept{keptHandle};
        std::vector<SpawnedObject_Instance*> owners;
        std::vector<Transform_Instance*> transforms;
        std::vector<MonoBehaviour*> natives;
        std::vector<StepEvent_Instance*> events;
        for (int32_t i = 0; i < kStepEvents; ++i)
        {
            const std::string name = "StepsBenchOwner" + std::to_string(i);
            GameObject_Instance* object = NewStepsBenchObject(made, name.c_str(), kStepFirstOwnerX + float(i) * kStepOwnerSpacing);
            auto* owner = static_cast<SpawnedObject_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&SpawnedObject_Class), nullptr));
            MonoBehaviour* native = WidgetKit::Alive(owner) ? NativeBehaviour(owner) : nullptr;
            if (native == nullptr)
            {
                state.SkipWithError("a world object of the steps could not be made");
                return;
            }
            auto* delay = static_cast<DelayStep_Instance*>(NewStepRecord(&DelayStep_Class));
            delay->delayType = kDelayDistance;
            delay->delayTime = kStepDelayUnits;
            StepEvent_Instance* event = NewStepEvent("Wait");
            StepEvent_AddChild(event, delay);
            auto* transform = static_cast<Transform_Instance*>(Component_get_transform(owner, nullptr));
            ArrayStoreReference(kept, i * 3, event);
            ArrayStoreReference(kept, i * 3 + 1, owner);
            ArrayStoreReference(kept, i * 3 + 2, transform);
            owners.push_back(owner);
            transforms.push_back(transform);
            natives.push_back(native);
            events.push_back(event);
        }

        auto runningEvents = [&] {
            uint64_t running = 0;
            for (MonoBehaviour* native : natives)
                running += native->GetCoroutineCount() > 0 ? 1 : 0;
            return running;
        };
        // One frame of the clock with the craft a stride on; the pass itself is timed by the caller.
        auto nextFrame = [&](int32_t frame) {
            Transform_set_position(craft, Vector3{float(frame) * kStepCraftStride, 0.0f, 0.0f}, nullptr);
            time->Update();
        };

        std::vector<std::unique_ptr<PlainDistanceDelay>> plainSteps;
        for (Transform_Instance* transform : transforms)
            plainSteps.push_back(std::make_unique<PlainDistanceDelay>(transform, kStepDelayUnits));
        std::vector<PlainStep*> waiting;
        waiting.reserve(plainSteps.size());

        size_t passBytes = 0;
        int64_t passFrames = 0;
        std::string firstAllocating;
        double oursTotal = 0.0;
        double peerTotal = 0.0;
        uint64_t resumesTotal = 0;
        for (auto _ : state)
        {
            // Ours: every event started at the craft's start (each makes its first test at once).
            StepsWork ours;
            nextFrame(0);
            for (int32_t i = 0; i < kStepEvents; ++i)
                StepRunner_StartEvent(runner, events[size_t(i)], owners[size_t(i)], -1, nullptr);
            uint64_t running = runningEvents();
            double oursTime = 0.0;
            for (int32_t frame = 1; frame <= kStepFramesPerRound; ++frame)
            {
                nextFrame(frame);
                const size_t before = GCGetTotalAllocatedBytes();
                const StepBenchClock::time_point start = StepBenchClock::now();
                calls->Update(DelayedCallManager::kRunDynamicFrameRate);
                oursTime += std::chrono::duration<double>(StepBenchClock::now() - start).count();
                const size_t bytes = GCGetTotalAllocatedBytes() - before;
                const uint64_t after = runningEvents();
                ours.resumes += running;
                ours.ended += running - after;
                ours.endFrameSum += (running - after) * uint64_t(frame);
                running = after;
                passBytes += bytes;
                ++passFrames;
                if (bytes != 0 && firstAllocating.empty())
                    firstAllocating = "frame " + std::to_string(frame) + " of a round made " + std::to_string(bytes) + " collector bytes";
            }
            // Events a broken pass left waiting do not reach the next round.
            if (running != 0)
                for (SpawnedObject_Instance* owner : owners)
                    MonoBehaviour_StopAllCoroutines(owner, nullptr);

            // The peer: the same waits from the same start, the same frames.
            StepsWork peer;
            nextFrame(0);
            waiting.clear();
            for (auto& step : plainSteps)
                if (step->Resume())
                    waiting.push_back(step.get());
            double peerTime = 0.0;
            for (int32_t frame = 1; frame <= kStepFramesPerRound; ++frame)
            {
                nextFrame(frame);
                const uint64_t resumed = waiting.size();
                const StepBenchClock::time_point start = StepBenchClock::now();
                for (size_t i = 0; i < waiting.size();)
                {
                    if (waiting[i]->Resume())
                        ++i;
                    else
                    {
                        waiting[i] = waiting.back();
                        waiting.pop_back();
                    }
                }
                peerTime += std::chrono::duration<double>(StepBenchClock::now() - start).count();
                peer.resumes += resumed;
                peer.ended += resumed - waiting.size();
                peer.endFrameSum += (resumed - waiting.size()) * uint64_t(frame);
            }

            oursTotal += oursTime;
            peerTotal += peerTime;
            std::string why;
            if (ours.ended != uint64_t(kStepEvents))
                why = std::to_string(ours.ended) + " of " + std::to_string(kStepEvents) + " step events ended in " + std::to_string(kStepFramesPerRound) + " frames";
            else if (passBytes != 0)
                why = "a frame pass of the step events made collector bytes: " + firstAllocating;
            else if (why = vexelbench::DifferentWork("step resumes", ours.resumes, peer.resumes); why.empty())
                why = vexelbench::DifferentWork("sum of the events' end frames", ours.endFrameSum, peer.endFrameSum);
            if (!why.empty())
            {
                state.SkipWithError(why.c_str());
                return;
            }
            state.SetIterationTime(oursTime);
            resumesTotal += ours.resumes;
            state.counters["resumes_per_round"] = double(ours.resumes);
        }
        state.counters["peer_ratio"] = vexelbench::PeerRatio(peerTotal, oursTotal);
        if (resumesTotal > 0)
        {
            state.counters["ns_per_resume"] = oursTotal * 1e9 / double(resumesTotal);
            state.counters["peer_ns_per_resume"] = peerTotal * 1e9 / double(resumesTotal);
        }
        state.counters["collector_bytes_per_frame"] = passFrames > 0 ? double(passBytes) / double(passFrames) : 0.0;
    }

    // A managed exception out of the steps ends the row with its class and message.
    void BM_StepEventsBesideVirtualCalls(benchmark::State& state)
    {
        if (!StartGameBenchEngine())
        {
            state.SkipWithError("the managed runtime did not start");
            return;
        }
        TimeManager* time = GetTimeManagerPtr();
        if (time == nullptr)
        {
            state.SkipWithError("the engine has no clock");
            return;
        }
        // The coroutine pass: the binary's own delayed-call manager unless one is in place.
        DelayedCallManager* calls = GetDelayedCallManagerPtr();
        const bool ownCalls = calls == nullptr;
        if (ownCalls)
        {
            calls = static_cast<DelayedCallManager*>(::Object::Produce(DelayedCallManager::kClassID, 0, kMemManager, kRegisterLocking));
            SetManagerInContext(kDelayedCallManager, calls);
        }
        const bool wasPlaying = IsWorldPlaying;
        IsWorldPlaying = true;
        std::vector<GameObject_Instance*> made;
        try
        {
            StepEventsBesideVirtualCalls(state, made, time, calls);
        }
        catch (const KavrelExceptionWrapper& raised)
        {
            const std::string why = std::string("the steps raised ") + (raised.exception != nullptr ? raised.exception->klass->name : "?") + ": " +
                                    (raised.exception != nullptr && raised.exception->message != nullptr ? Game::Utf8(raised.exception->message) : "");
            state.SkipWithError(why.c_str());
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (WidgetKit::Alive(*it))
                Object_DestroyImmediate(nullptr, *it, nullptr);
        GameSessionStatics()->instance = nullptr;
        StepRunnerStatics()->instance = nullptr;
        IsWorldPlaying = wasPlaying;
        if (ownCalls)
        {
            SetManagerInContext(kDelayedCallManager, nullptr);
            ::Object::DeleteObject(calls);
        }
    }

    VEXEL_PEER_BENCHMARK(BM_StepEventsBesideVirtualCalls)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}
