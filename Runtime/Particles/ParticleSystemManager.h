// The process-wide list of playing particle systems, the two player-loop hooks that update them
// every frame on the job system, and the waits for those jobs and for the geometry still reading
// the particles. It lives from class 198's start-up to its shutdown; every script entry point and
// message handler of a particle system waits here before it reads or changes a system.
#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"

class Camera;
class ParticleSystem;
struct RenderNodeData;

// One frame's update jobs of one group: on the stack while they take less than 2000 bytes (up to
// 124 systems), else in TempAlloc memory.
class ParticleJobArray
{
public:
    explicit ParticleJobArray(size_t capacity);
    ~ParticleJobArray();
    ParticleJobArray(const ParticleJobArray&) = delete;
    ParticleJobArray& operator=(const ParticleJobArray&) = delete;

    void Push(ParticleSystem& system);
    // Largest live particle count first, when the group holds at most 64 jobs; larger groups
    // keep list order.
    void SortLargestFirst();

    size_t size() const { return m_Size; }
    const JobDescription* data() const { return m_Data; }
    ParticleSystem& SystemAt(size_t i) const { return *static_cast<ParticleSystem*>(m_Data[i].userData); }
    bool InTempMemory() const { return m_Data != m_Stack; }

    static constexpr size_t kStackJobs = 124;
    static constexpr size_t kMaxSortedJobs = 64;

private:
    JobDescription m_Stack[kStackJobs];
    JobDescription* m_Data;
    size_t m_Size = 0;
    size_t m_Capacity;
};

class ParticleSystemManager
{
public:
    ParticleSystemManager();
    ~ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // A system not yet on the list is appended and keeps its index there; its main buffer reserves
    // min(maxNumParticles, EstimateParticleCount) particles.
    void AddToManager(ParticleSystem& system);
    // The last system moves into the leaving one's slot.
    void RemoveFromManager(ParticleSystem& system);

    // The particle-update hook with the time manager's delta time, and with a given one. A zero
    // delta time does nothing. Systems whose object left the active hierarchy leave the list; the
    // others are pre-updated and get one update job: those with collisions are finished here,
    // the rest run on while the player loop continues.
    void BeginUpdateAll();
    void BeginUpdateAll(float dt);
    // The particle-end hook: waits for the jobs and the geometry, then takes finished
    // non-looping systems off the list.
    void EndUpdateAll();

    // Waits for the running update jobs and, the first time in a frame, runs every playing
    // system's end of update; withGraphicsFence also waits for the geometry reading the particles.
    void SyncParticleJobs(bool withGraphicsFence);

    // The CPU fence the particle geometry work left; waiting hands it to the graphics device.
    void SetGraphicsFence(uint32_t fence) { m_PendingCpuFence = fence; }
    void WaitForGraphicsFence();
    uint32_t GetPendingGraphicsFence() const { return m_PendingCpuFence; }

    // Engine event 36 (renderer type 8 after a camera culled): the particles are settled before
    // the renderers read them.
    static void OnCameraPreCull(RenderNodeData* renderers, int32_t count, Camera* camera);

    // The two groups of one frame's jobs: systems with the collision module on, then the rest,
    // each sorted as SortLargestFirst says. Both arrays are sized for the whole list.
    static void BuildJobGroups(const dynamic_array<ParticleSystem*>& systems, ParticleJobArray& collision, ParticleJobArray& others);

    size_t GetPlayingCount() const { return m_PlayingSystems.size(); }
    ParticleSystem* GetPlayingSystem(size_t index) const { return m_PlayingSystems[index]; }
    const dynamic_array<ParticleSystem*>& GetPlayingSystems() const { return m_PlayingSystems; }
    bool IsUpdateInProgress() const { return m_UpdateInProgress; }
    // The fence of this frame's jobs without collisions, which every wait ends.
    JobSyncPoint& GetJobsFence() { return m_JobsFence; }

    // The jobs run on the calling thread, in array order, when set (and always without a job system).
    static void SetInlineJobs(bool inlineJobs);
    // The updates the jobs ran since start-up; the player's exit report reads it.
    static uint64_t GetUpdateJobCount();
    // The systems playing at each frame's update, summed since start-up.
    static uint64_t GetPlayingSystemFrames();

private:
    void PreUpdate(ParticleSystem& system, float dt);
    void DistributeCollisionBudget();
    void Schedule(JobSyncPoint& fence, const ParticleJobArray& jobs, JobSubmitType type);

    dynamic_array<ParticleSystem*> m_PlayingSystems;
    JobSyncPoint m_CollisionJobsFence;
    JobSyncPoint m_JobsFence;
    uint32_t m_PendingCpuFence = 0;
    bool m_UpdateInProgress = false;
};

// Null outside the class's start-up and shutdown.
ParticleSystemManager* GetParticleSystemManagerPtr();
// Class 198's start-up and shutdown: the manager with its message handlers, hooks and callbacks.
void CreateParticleSystemManager();
void DestroyParticleSystemManager();
// Through the manager when it exists.
void SyncParticleJobs(bool withGraphicsFence);
