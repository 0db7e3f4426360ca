#include "Runtime/Director/DirectorManager.h"
#include <algorithm>
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayableConnectionPool.h"
#include "Runtime/Director/PlayerClock.h"
#include "Runtime/Foundation/Concurrency/LockFreeStack.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    DirectorManager* s_Manager = nullptr;  // main thread

    // A pending-stack node: one pointer.
    struct PendingNode
    {
        LockFreeNode link;
        void* value;
    };

    void Push(LockFreeStack* stack, void* value)
    {
        PendingNode* node = static_cast<PendingNode*>(VEXEL_MALLOC(kMemDirector, sizeof(PendingNode)));
        node->link.next = nullptr;
        node->value = value;
        stack->Push(&node->link);
    }

    // Everything queued, in the order it was queued, each value once.
    template<class T>
    std::vector<T*> TakeAll(LockFreeStack* stack)
    {
        std::vector<T*> values;
        for (LockFreeNode* node = stack->PopAll(); node != nullptr;)
        {
            LockFreeNode* next = LoadNodeLink(node);
            values.push_back(static_cast<T*>(reinterpret_cast<PendingNode*>(node)->value));
            VEXEL_FREE(kMemDirector, node);
            node = next;
        }
        std::reverse(values.begin(), values.end());
        std::vector<T*> unique;
        for (T* value : values)
            if (std::find(unique.begin(), unique.end(), value) == unique.end())
                unique.push_back(value);
        return unique;
    }

    void FreeStack(LockFreeStack*& stack)
    {
        if (stack == nullptr)
            return;
        for (LockFreeNode* node = stack->PopAll(); node != nullptr;)
        {
            LockFreeNode* next = LoadNodeLink(node);
            VEXEL_FREE(kMemDirector, node);
            node = next;
        }
        DestroyLockFreeStack(stack);
        stack = nullptr;
    }

    template<class T, class Predicate>
    void SwapRemoveIf(dynamic_array<T>& list, Predicate predicate)
    {
        for (size_t i = 0; i < list.size();)
        {
            if (predicate(list[i]))
            {
                list[i] = list.back();
                list.pop_back();
            }
            else
                ++i;
        }
    }

    template<class T>
    bool SwapRemove(dynamic_array<T>& list, const T& value)
    {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == value)
            {
                list[i] = list.back();
                list.pop_back();
                return true;
            }
        return false;
    }

    void AdvanceClocksHook() { DirectorManager::Get().AdvanceClocks(); }
    void AdvanceFixedClocksHook() { DirectorManager::Get().AdvanceFixedClocks(); }
    template<int Stage>
    void StageHook() { DirectorManager::Get().RunStage(Stage); }
    void ResetManager()
    {
        if (s_Manager != nullptr)
            s_Manager->Reset();
    }
    void EngineCleanup()
    {
        if (s_Manager != nullptr)
            s_Manager->OnEngineCleanup();
    }

    // Jobs when the job system runs, else the same work in order on this thread.
    void ForEach(JobForEachFunction job, void* userData, uint32_t count, JobSyncPoint& fence)
    {
        if (count == 0)
            return;
        if (JobSystemExists())
        {
            ScheduleJobForEach(fence, job, userData, count, nullptr, kJobSubmitImmediate);
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            job(userData, i);
    }
    void Wait(JobSyncPoint& fence)
    {
        if (JobSystemExists())
            SyncFence(fence);
    }
}

DirectorManager::DirectorManager()
{
    m_PendingClockAdds = CreateLockFreeStack();
    m_PendingClockRemovals = CreateLockFreeStack();
    m_PendingPlayableDestructions = CreateLockFreeStack();
    m_PendingPlayableAdds = CreateLockFreeStack();
    GetPlayableConnectionPool().SetGrowthFactor(1.0f);
}

DirectorManager::~DirectorManager()
{
    DrainPendingClockRemovals();
    Reset();
    FreeStack(m_PendingClockAdds);
    FreeStack(m_PendingClockRemovals);
    FreeStack(m_PendingPlayableDestructions);
    FreeStack(m_PendingPlayableAdds);
}

DirectorManager& DirectorManager::Get()
{
    if (s_Manager == nullptr)
        CreateDirectorManager();
    return *s_Manager;
}

DirectorManager* DirectorManager::GetPtr() { return s_Manager; }

void DirectorManager::InstallPlayerLoopHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.DirectorAdvanceClocks = &AdvanceClocksHook;
    hooks.DirectorAdvanceFixedClocks = &AdvanceFixedClocksHook;
    hooks.DirectorUpdateStage0 = &StageHook<0>;
    hooks.DirectorUpdateStage1 = &StageHook<1>;
    hooks.DirectorUpdateStage2 = &StageHook<2>;
    hooks.DirectorUpdateStage3 = &StageHook<3>;
    hooks.DirectorUpdateStage4 = &StageHook<4>;
    hooks.DirectorUpdateStage5 = &StageHook<5>;
    hooks.DirectorUpdateStage6 = &StageHook<6>;
}

void DirectorManager::RemovePlayerLoopHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    auto clear = [](PlayerLoopHook& slot, PlayerLoopHook mine) {
        if (slot == mine)
            slot = nullptr;
    };
    clear(hooks.DirectorAdvanceClocks, &AdvanceClocksHook);
    clear(hooks.DirectorAdvanceFixedClocks, &AdvanceFixedClocksHook);
    clear(hooks.DirectorUpdateStage0, &StageHook<0>);
    clear(hooks.DirectorUpdateStage1, &StageHook<1>);
    clear(hooks.DirectorUpdateStage2, &StageHook<2>);
    clear(hooks.DirectorUpdateStage3, &StageHook<3>);
    clear(hooks.DirectorUpdateStage4, &StageHook<4>);
    clear(hooks.DirectorUpdateStage5, &StageHook<5>);
    clear(hooks.DirectorUpdateStage6, &StageHook<6>);
}

void DirectorManager::AdvanceClockJob(void* userData, uint32_t index)
{
    DirectorManager& manager = *static_cast<DirectorManager*>(userData);
    manager.m_AdvanceClocks[index]->Advance(manager.m_AdvanceSteps[index]);
}

void DirectorManager::AdvanceClockList(const dynamic_array<PlayerClock*>& clocks, bool fixedStep)
{
    const TimeManager* time = GetTimeManagerPtr();
    m_AdvanceClocks.assign(clocks.begin(), clocks.end());
    m_AdvanceSteps.clear();
    for (PlayerClock* clock : m_AdvanceClocks)
    {
        float step = 0.0f;
        if (time != nullptr)
        {
            if (fixedStep)
                step = time->GetFixedDeltaTime();
            else if (clock->GetTimeMode() == kClockUnscaledTime)
                step = float(time->GetUnscaledDeltaTime());
            else if (clock->GetTimeMode() != kClockManual)
                step = time->GetDeltaTime();
        }
        m_AdvanceSteps.push_back(step);
    }
    JobSyncPoint fence;
    ForEach(&AdvanceClockJob, this, uint32_t(m_AdvanceClocks.size()), fence);
    Wait(fence);
}

void DirectorManager::AdvanceClocks()
{
    GetPlayableConnectionPool().Refill();
    if (m_PerFrameClocks.empty())
        return;
    AdvanceClockList(m_PerFrameClocks, false);
}

void DirectorManager::AdvanceFixedClocks()
{
    if (m_FixedClocks.empty())
        return;
    AdvanceClockList(m_FixedClocks, true);
}

void DirectorManager::RunStageRecord(PlayerStageRecord& record)
{
    const uint64_t hash = record.clock->ComputeTopologyHash(record.root, record.player, record.port);
    if (hash == record.lastHash)
        return;
    FrameData& frameData = *record.clock->GetFrameCountPtr();
    __atomic_fetch_or(&frameData.frameFlags, uint32_t(kFrameFlagTopologyChanged), __ATOMIC_RELAXED);
    record.player->OnGraphTopologyChanged(frameData, record.root, record.port);
    record.lastHash = hash;
}

void DirectorManager::RunStageRecordJob(void* userData, uint32_t index)
{
    RunStageRecord((*static_cast<dynamic_array<PlayerStageRecord>*>(userData))[index]);
}

void DirectorManager::RunStage(int32_t stage)
{
    if (stage < 0 || stage >= kStageCount)
        return;
    DrainPendingClockAdds();
    DrainPendingClockRemovals();
    DrainPendingPlayables();
    m_InStage = 1;
    dynamic_array<PlayerStageRecord>& jobRecords = m_StageJobRecords[stage];
    JobSyncPoint fence;
    ForEach(&RunStageRecordJob, &jobRecords, uint32_t(jobRecords.size()), fence);
    for (PlayerStageRecord& record : m_StageMainThreadRecords[stage])
        RunStageRecord(record);
    Wait(fence);
    // A callback may add callbacks (through a bind that waits for the next stage, so not here) or
    // ask for removals, which are deferred: the list is stable while it is walked.
    for (const StageCallback& callback : m_StageCallbacks[stage])
        callback.function(callback.records);
    m_InStage = 0;
}

void DirectorManager::RequestAddClock(PlayerClock* clock)
{
    if (m_InStage)
        Push(m_PendingClockAdds, clock);
    else
        AddClock(clock);
}

void DirectorManager::RequestRemoveClock(PlayerClock* clock) { Push(m_PendingClockRemovals, clock); }

void DirectorManager::AddClock(PlayerClock* clock)
{
    const int32_t stage = clock->GetUpdateStage();
    if (stage == 0)
        m_FixedClocks.push_back(clock);
    else
        m_PerFrameClocks.push_back(clock);
    const bool scriptFree = clock->GetFrameData().scriptFree != 0;
    for (size_t i = 0; i < clock->GetBindingCount(); ++i)
    {
        DirectorPlayer* player = clock->GetPlayer(i);
        const PlayerStageRecord record = {clock, player, clock->GetPort(i), clock->GetRoot(i), clock->GetHash(i)};
        (scriptFree ? m_StageJobRecords[stage] : m_StageMainThreadRecords[stage]).push_back(record);

        dynamic_array<StageFunctionRequest> requests(kMemDirector);
        player->RegisterStageCallbacks(requests);
        for (const StageFunctionRequest& request : requests)
        {
            if (request.stage < 0 || request.stage >= kStageCount || request.function == nullptr)
                continue;
            std::vector<StageCallback>& callbacks = m_StageCallbacks[request.stage];
            StageCallback* entry = nullptr;
            for (StageCallback& callback : callbacks)
                if (callback.function == request.function)
                    entry = &callback;
            if (entry == nullptr)
            {
                callbacks.emplace_back();
                entry = &callbacks.back();
                entry->function = request.function;
            }
            entry->records.push_back(record);
        }
    }
}

void DirectorManager::RemoveClock(PlayerClock* clock)
{
    const bool perFrame = SwapRemove(m_PerFrameClocks, clock);
    const bool fixed = SwapRemove(m_FixedClocks, clock);
    if (!perFrame && !fixed)
        return;
    auto ofClock = [clock](const PlayerStageRecord& record) { return record.clock == clock; };
    const int32_t stage = clock->GetUpdateStage();
    SwapRemoveIf(m_StageMainThreadRecords[stage], ofClock);
    SwapRemoveIf(m_StageJobRecords[stage], ofClock);
    for (std::vector<StageCallback>& callbacks : m_StageCallbacks)
        for (StageCallback& callback : callbacks)
            SwapRemoveIf(callback.records, ofClock);
}

void DirectorManager::UnregisterPlayer(DirectorPlayer* player)
{
    std::vector<PlayerClock*> clocks;
    for (PlayerClock* clock : m_PerFrameClocks)
        if (clock->GetBindingCount() == 1 && clock->GetPlayer(0) == player)
            clocks.push_back(clock);
    for (PlayerClock* clock : clocks)
        RemoveClock(clock);
}

void DirectorManager::FreeClock(PlayerClock* clock) { VEXEL_DELETE(clock, kMemDirector); }

void DirectorManager::DrainPendingClockAdds()
{
    for (PlayerClock* clock : TakeAll<PlayerClock>(m_PendingClockAdds))
        AddClock(clock);
}

void DirectorManager::DrainPendingClockRemovals()
{
    // Each clock once: a clock set to manual time and then released is queued twice.
    for (PlayerClock* clock : TakeAll<PlayerClock>(m_PendingClockRemovals))
    {
        RemoveClock(clock);
        if (clock->IsReleased())
            FreeClock(clock);
    }
}

void DirectorManager::QueueAddPlayable(Playable* playable) { Push(m_PendingPlayableAdds, playable); }

void DirectorManager::QueueDestroyPlayable(Playable* playable)
{
    if (playable == nullptr)
        return;
    if (ScriptingObject managed = playable->GetManagedObject())
        static_cast<ScriptingNativeRecordWrapper*>(managed)->nativeRecord = nullptr;
    Push(m_PendingPlayableDestructions, playable);
}

void DirectorManager::DrainPendingPlayableAdds()
{
    for (Playable* playable : TakeAll<Playable>(m_PendingPlayableAdds))
        m_LivePlayables.push_back(playable);
}

void DirectorManager::DrainPendingPlayables()
{
    DrainPendingPlayableAdds();
    // Each playable once, however often it was queued (a release during a reset queues it twice).
    for (Playable* playable : TakeAll<Playable>(m_PendingPlayableDestructions))
    {
        SwapRemove(m_LivePlayables, playable);
        playable->ReleaseManagedHandle();
        VEXEL_DELETE(playable, kMemDirector);
    }
}

const ScriptPlayableMethods* DirectorManager::GetScriptMethods(int32_t index) const
{
    if (index < 1 || size_t(index) > m_MethodCache.size())
        return nullptr;
    return &m_MethodCache[size_t(index) - 1];
}

int16_t DirectorManager::CacheScriptPlayableMethods(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return -1;
    auto found = m_ClassMap.find(klass);
    if (found != m_ClassMap.end())
        return found->second;
    ScriptingClassPtr stopClass = GetCommonScriptingClasses().director_playable;
    ScriptingClassPtr lookup = SkipGenericClassesUntil(klass, stopClass);
    if (lookup == nullptr)
        lookup = klass;
    found = m_ClassMap.find(lookup);
    if (found != m_ClassMap.end())
        return found->second;
    ScriptPlayableMethods methods;
    methods.prepareFrame = FindMethodInHierarchyUntil("PrepareFrame", lookup, stopClass);
    methods.processFrame = FindMethodInHierarchyUntil("ProcessFrame", lookup, stopClass);
    methods.onSetTime = FindMethodInHierarchyUntil("OnSetTime", lookup, stopClass);
    methods.onSetPlayState = FindMethodInHierarchyUntil("OnSetPlayState", lookup, stopClass);
    const bool any = methods.prepareFrame != nullptr || methods.processFrame != nullptr || methods.onSetTime != nullptr || methods.onSetPlayState != nullptr;
    int16_t index = -1;
    if (any && m_MethodCache.size() < size_t(INT16_MAX))
    {
        m_MethodCache.push_back(methods);
        index = int16_t(m_MethodCache.size());
    }
    m_ClassMap[klass] = index;
    if (lookup != klass)
        m_ClassMap[lookup] = index;
    return index;
}

void DirectorManager::Reset()
{
    m_ClassMap.clear();
    m_MethodCache.clear();
    // A playable made since the last stage (in a script's OnDestroy during the unload, say) is
    // destroyed with the others: kept, its method index would name an entry of the next cache.
    DrainPendingPlayableAdds();
    const dynamic_array<Playable*> live = m_LivePlayables;
    for (Playable* playable : live)
        QueueDestroyPlayable(playable);
    DrainPendingPlayables();
}

void DirectorManager::OnEngineCleanup()
{
    DrainPendingClockRemovals();
    for (const dynamic_array<PlayerClock*>* clocks : {&m_PerFrameClocks, &m_FixedClocks})
        for (PlayerClock* clock : *clocks)
            for (size_t i = 0; i < clock->GetBindingCount(); ++i)
                clock->GetPlayer(i)->BeforeEngineCleanup();
    Reset();
}

void CreateDirectorManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VEXEL_NEW(DirectorManager, kMemDirector);
    s_Manager->InstallPlayerLoopHooks();
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    events.afterPreviousSceneDestroyed.Register(&ResetManager);
    events.unusedEvent24.Register(&ResetManager);
    events.startCleanupAllObjects.Register(&EngineCleanup);
}

void DestroyDirectorManager()
{
    if (s_Manager == nullptr)
        return;
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    events.startCleanupAllObjects.Unregister(&EngineCleanup);
    events.unusedEvent24.Unregister(&ResetManager);
    events.afterPreviousSceneDestroyed.Unregister(&ResetManager);
    s_Manager->RemovePlayerLoopHooks();
    VEXEL_DELETE(s_Manager, kMemDirector);
    s_Manager = nullptr;
    DestroyPlayableConnectionPool();
}
