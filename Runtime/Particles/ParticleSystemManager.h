// The process-wide list of playing particle systems and the wait for their update jobs. It lives
// from class 198's start-up to its shutdown; every script entry point and message handler of a
// particle system waits here before it reads or changes a system.
#pragma once
#include <cstddef>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

class ParticleSystem;

class ParticleSystemManager
{
public:
    ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // A system not yet on the list is appended and keeps its index there; its main buffer reserves
    // min(maxNumParticles, EstimateParticleCount) particles.
    void AddToManager(ParticleSystem& system);
    // The last system moves into the leaving one's slot.
    void RemoveFromManager(ParticleSystem& system);

    // Waits for the running update jobs (and, withGraphicsFence, for the geometry still reading
    // the particles) before main-thread code touches a system.
    void SyncParticleJobs(bool withGraphicsFence);

    size_t GetPlayingCount() const { return m_PlayingSystems.size(); }
    ParticleSystem* GetPlayingSystem(size_t index) const { return m_PlayingSystems[index]; }
    JobSyncPoint& GetJobsFence() { return m_JobsFence; }

private:
    dynamic_array<ParticleSystem*> m_PlayingSystems;
    JobSyncPoint m_JobsFence;
};

// Null outside the class's start-up and shutdown.
ParticleSystemManager* GetParticleSystemManagerPtr();
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
// Through the manager when it exists.
void SyncParticleJobs(bool withGraphicsFence);
