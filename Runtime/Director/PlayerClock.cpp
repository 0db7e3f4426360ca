#include "Runtime/Director/PlayerClock.h"
#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Objects/Time/TimeManager.h"

PlayerClock::PlayerClock() { Reset(); }

void PlayerClock::Reset()
{
    m_TimeMode = kClockScaledTime;
    m_Players.clear();
    m_Roots.clear();
    m_Hashes.clear();
    m_Ports.clear();
    m_FrameData = FrameData();
    m_FrameData.scriptFree = 1;
    m_UpdateStage = 2;
    m_Registered = 0;
    m_Released = 0;
    m_PlayerDataHandle = 0;
}

void PlayerClock::SetTimeMode(int32_t mode)
{
    // The removal waits for the next stage start: a stage callback may be walking the lists.
    if (mode == kClockManual && m_Registered)
        DirectorManager::Get().RequestRemoveClock(this);
    m_TimeMode = mode;
}

void PlayerClock::SetUpdateMode(int32_t stage)
{
    if (m_Registered || stage < 0 || stage >= DirectorManager::kStageCount)
        return;
    m_UpdateStage = stage;
}

void PlayerClock::Bind(Playable* root, DirectorPlayer* player, int32_t port, ScriptingObject playerData)
{
    if (root == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    Playable::Connect(root, kPlayableBoundToPlayer, -1, -1);
    m_Players.push_back(player);
    m_Ports.push_back(port < 0 ? int32_t(root->GetOutputs().size()) - 1 : port);
    m_Roots.push_back(root);
    m_FrameData.frameCounter = 0;
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    m_PlayerDataHandle = playerData != nullptr ? ScriptingGCHandleNew(playerData) : 0;

    GraphVisitor visitor;
    visitor.callback = &Playable::CallPrepareFrame;
    visitor.visitPlayingInputs = true;
    Playable::Traverse(visitor, m_FrameData, root, nullptr, player, m_Ports.back(), 0, 1.0f);
    m_FrameData.scriptFree = visitor.scriptFree ? 1 : 0;
    m_Hashes.push_back(visitor.topologyHash);
}

void PlayerClock::Start()
{
    if (m_Registered)
        return;
    m_FrameData.playerData = m_PlayerDataHandle != 0 ? ScriptingGCHandleGetTarget(m_PlayerDataHandle) : nullptr;
    if (m_TimeMode != kClockManual)
        DirectorManager::Get().RequestAddClock(this);
    m_Registered = 1;
}

void PlayerClock::Unregister()
{
    if (!m_Registered)
        return;
    m_Registered = 0;
    if (DirectorManager* manager = DirectorManager::GetPtr())
        manager->RequestRemoveClock(this);
}

void PlayerClock::Release()
{
    m_Released = 1;
    if (m_PlayerDataHandle != 0)
        ScriptingGCHandleFree(m_PlayerDataHandle);
    m_PlayerDataHandle = 0;
    m_FrameData.playerData = nullptr;
    m_Registered = 0;
    // The manager frees the clock at its next drain; without a manager (after its shutdown) it
    // goes at once. A clock that never started is queued all the same.
    if (DirectorManager* manager = DirectorManager::GetPtr())
        manager->RequestRemoveClock(this);
    else
        VEXEL_DELETE(this, kMemDirector);
}

void PlayerClock::Advance(float step)
{
    m_FrameData.frameFlags = 0;
    const TimeManager* time = GetTimeManagerPtr();
    m_FrameData.timeScale = time != nullptr ? time->GetTimeScale() : 1.0f;
    ++m_FrameData.frameCounter;
    m_FrameData.previousTime = m_FrameData.time;
    m_FrameData.previousTicks = m_FrameData.ticks;
    m_FrameData.previousFrameRate = m_FrameData.frameRate;
    m_FrameData.time = m_FrameData.previousTime + double(step);
}

void PlayerClock::SetTime(double time)
{
    m_FrameData.time = time;
    m_FrameData.ticks = uint64_t(double(m_FrameData.frameRate) * time);
}

uint64_t PlayerClock::ComputeTopologyHash(Playable* root, DirectorPlayer* player, int32_t port)
{
    GraphVisitor visitor;
    visitor.callback = &Playable::CallPrepareFrame;
    visitor.visitPlayingInputs = true;
    Playable::Traverse(visitor, m_FrameData, root, nullptr, player, port, 0, 1.0f);
    return visitor.topologyHash;
}
