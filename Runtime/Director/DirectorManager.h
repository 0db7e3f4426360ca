// DirectorManager: drives every playable graph bound to a player. It advances the player clocks
// once per frame (or per fixed step) and, at seven points of the player loop (stages 0 to 6),
// applies the requests queued since the last stage, prepares the bound graphs ("PrepareFrame";
// graphs without script nodes on jobs, the others on the main thread), detects topology changes
// and calls the stage functions the players registered. It owns the live list of script playables
// and the cache of their classes' frame methods.
//
// Lists, maps and the live list change only on the main thread outside the stage jobs; requests
// made while a stage runs wait on lock-free pending stacks and take effect at the next stage start.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Director/ScriptPlayableMethods.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

class DirectorPlayer;
class LockFreeStack;
class Playable;
class PlayerClock;

struct PlayerStageRecord
{
    PlayerClock* clock;
    DirectorPlayer* player;
    int32_t port;
    Playable* root;
    uint64_t lastHash;
};

// A player's work at one stage, called with the records of every graph that registered it.
typedef void (*StageFunction)(const dynamic_array<PlayerStageRecord>& records);

struct StageCallback
{
    StageFunction function = nullptr;
    dynamic_array<PlayerStageRecord> records;
};

// What a player asks for when its clock joins: one function at one stage.
struct StageFunctionRequest
{
    StageFunction function;
    int32_t stage;
};

class DirectorManager
{
public:
    enum { kStageCount = 7 };

    DirectorManager();
    virtual ~DirectorManager();
    DirectorManager(const DirectorManager&) = delete;
    DirectorManager& operator=(const DirectorManager&) = delete;

    // The manager, made with its hooks when missing.
    static DirectorManager& Get();
    static DirectorManager* GetPtr();

    // Fills the director's nine player-loop hooks.
    void InstallPlayerLoopHooks();
    void RemovePlayerLoopHooks();

    void AdvanceClocks();
    void AdvanceFixedClocks();
    void RunStage(int32_t stage);

    void RequestAddClock(PlayerClock* clock);
    void RequestRemoveClock(PlayerClock* clock);
    void AddClock(PlayerClock* clock);
    void RemoveClock(PlayerClock* clock);
    void UnregisterPlayer(DirectorPlayer* player);

    void QueueAddPlayable(Playable* playable);
    void QueueDestroyPlayable(Playable* playable);

    // The method-cache entry of a 1-based index; null outside the cache.
    const ScriptPlayableMethods* GetScriptMethods(int32_t index) const;
    int16_t CacheScriptPlayableMethods(ScriptingClassPtr klass);

    // Empties the method cache and destroys every script playable.
    void Reset();
    void OnEngineCleanup();

    void DrainPendingClockAdds();
    void DrainPendingClockRemovals();
    void DrainPendingPlayables();
    // Only the queued additions join the live list.
    void DrainPendingPlayableAdds();

    const dynamic_array<PlayerClock*>& GetPerFrameClocks() const { return m_PerFrameClocks; }
    const dynamic_array<PlayerClock*>& GetFixedClocks() const { return m_FixedClocks; }
    const dynamic_array<PlayerStageRecord>& GetStageJobRecords(int32_t stage) const { return m_StageJobRecords[stage]; }
    const dynamic_array<PlayerStageRecord>& GetStageMainThreadRecords(int32_t stage) const { return m_StageMainThreadRecords[stage]; }
    const std::vector<StageCallback>& GetStageCallbacks(int32_t stage) const { return m_StageCallbacks[stage]; }
    const dynamic_array<Playable*>& GetLivePlayables() const { return m_LivePlayables; }
    size_t GetMethodCacheSize() const { return m_MethodCache.size(); }
    bool IsInStage() const { return m_InStage != 0; }

private:
    static void RunStageRecord(PlayerStageRecord& record);
    static void RunStageRecordJob(void* userData, uint32_t index);
    static void AdvanceClockJob(void* userData, uint32_t index);
    // One job per clock with the steps stored beside them.
    void AdvanceClockList(const dynamic_array<PlayerClock*>& clocks, bool fixedStep);
    void FreeClock(PlayerClock* clock);

    dynamic_array<PlayerStageRecord> m_StageJobRecords[kStageCount];
    dynamic_array<PlayerStageRecord> m_StageMainThreadRecords[kStageCount];
    std::vector<StageCallback> m_StageCallbacks[kStageCount];
    dynamic_array<PlayerClock*> m_PerFrameClocks;
    dynamic_array<PlayerClock*> m_FixedClocks;
    std::map<ScriptingClassPtr, int16_t> m_ClassMap;
    dynamic_array<ScriptPlayableMethods> m_MethodCache;
    uint8_t m_InStage = 0;
    dynamic_array<Playable*> m_LivePlayables;

    LockFreeStack* m_PendingClockAdds = nullptr;
    LockFreeStack* m_PendingClockRemovals = nullptr;
    LockFreeStack* m_PendingPlayableDestructions = nullptr;
    LockFreeStack* m_PendingPlayableAdds = nullptr;

    // The advance jobs' inputs, stored before they are scheduled.
    dynamic_array<PlayerClock*> m_AdvanceClocks;
    dynamic_array<float> m_AdvanceSteps;
};

// The manager's creation at start-up (hooks and engine events with it) and its teardown.
void CreateDirectorManager();
void DestroyDirectorManager();
