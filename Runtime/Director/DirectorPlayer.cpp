#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayerClock.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"

void DirectorPlayer::InitializeClass() { CreateDirectorManager(); }

void DirectorPlayer::CleanupClass() { DestroyDirectorManager(); }

void DirectorPlayer::CleanupBeforeDelete()
{
    if (DirectorManager* manager = DirectorManager::GetPtr())
        manager->UnregisterPlayer(this);
    if (m_Clock != nullptr)
    {
        m_Clock->Release();
        m_Clock = nullptr;
    }
    Super::CleanupBeforeDelete();
}

void DirectorPlayer::RegisterStageCallbacks(dynamic_array<StageFunctionRequest>& requests)
{
    requests.push_back(StageFunctionRequest{&DirectorPlayer::ProcessGraphs, 2});
}

void DirectorPlayer::OnGraphTopologyChanged(FrameData&, Playable*, int32_t) {}

void DirectorPlayer::SetTime(double time)
{
    if (m_Clock != nullptr)
        m_Clock->SetTime(time);
}

double DirectorPlayer::GetTime() const { return m_Clock != nullptr ? m_Clock->GetTime() : 0.0; }

void DirectorPlayer::BindPlayable(Playable* root, ScriptingObject playerData)
{
    Unbind();
    // The time mode and stage are set while the clock is unregistered: afterwards the stage is fixed.
    m_Clock = static_cast<PlayerClock*>(VEXEL_MALLOC_ALIGNED(kMemDirector, sizeof(PlayerClock), 16));
    new (m_Clock) PlayerClock();
    m_Clock->SetTimeMode(GetTimeUpdateMode());
    SetUpdateStage();
    m_Clock->Bind(root, this, -1, playerData);
    m_Clock->Start();
}

void DirectorPlayer::Unbind()
{
    if (m_Clock == nullptr)
        return;
    m_Clock->Release();
    m_Clock = nullptr;
}

void DirectorPlayer::SetUpdateStage()
{
    if (m_Clock != nullptr)
        m_Clock->SetUpdateMode(2);
}

void DirectorPlayer::ProcessGraphs(const dynamic_array<PlayerStageRecord>& records)
{
    for (const PlayerStageRecord& record : records)
    {
        GraphVisitor visitor;
        visitor.callback = &Playable::CallProcessFrame;
        visitor.visitPlayingInputs = false;
        Playable::Traverse(visitor, record.clock->GetFrameData(), record.root, nullptr, record.player, record.port, 0, 1.0f);
    }
}
