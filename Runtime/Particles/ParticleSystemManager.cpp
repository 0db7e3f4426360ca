#include "Runtime/Particles/ParticleSystemManager.h"
#include <algorithm>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
    ParticleSystemManager* s_Manager = nullptr;  // main thread only
}

ParticleSystemManager::ParticleSystemManager() : m_PlayingSystems(kMemParticles), m_JobsFence() { m_PlayingSystems.reserve(32); }

void ParticleSystemManager::AddToManager(ParticleSystem& system)
{
    if (system.GetPlayingIndex() >= 0)
        return;
    system.SetPlayingIndex(int32_t(m_PlayingSystems.size()));
    m_PlayingSystems.push_back(&system);
    // Room for what the system keeps alive at once, so that its first frames do not reallocate.
    const int32_t limit = std::max(system.GetInitialModule().maxNumParticles, 0);
    system.GetParticles().Reserve(std::min<size_t>(size_t(limit), system.EstimateParticleCount()));
}

void ParticleSystemManager::RemoveFromManager(ParticleSystem& system)
{
    const int32_t index = system.GetPlayingIndex();
    if (index < 0 || size_t(index) >= m_PlayingSystems.size() || m_PlayingSystems[size_t(index)] != &system)
        return;
    ParticleSystem* last = m_PlayingSystems.back();
    m_PlayingSystems[size_t(index)] = last;
    last->SetPlayingIndex(index);
    m_PlayingSystems.pop_back();
    system.SetPlayingIndex(-1);
}

void ParticleSystemManager::SyncParticleJobs(bool)
{
    if (m_JobsFence.HasGroup())
        SyncFence(m_JobsFence);
}

ParticleSystemManager* GetParticleSystemManagerPtr() { return s_Manager; }

void CreateParticleSystemManager()
{
    if (s_Manager == nullptr)
        s_Manager = VEXEL_NEW(ParticleSystemManager, kMemParticles);
}

void DestroyParticleSystemManager()
{
    if (s_Manager == nullptr)
        return;
    s_Manager->SyncParticleJobs(true);
    VEXEL_DELETE(s_Manager, kMemParticles);
    s_Manager = nullptr;
}

void SyncParticleJobs(bool withGraphicsFence)
{
    if (s_Manager != nullptr)
        s_Manager->SyncParticleJobs(withGraphicsFence);
}
