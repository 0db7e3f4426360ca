#include "Runtime/Particles/ParticleSystemManager.h"
#include <algorithm>
#include <atomic>
#include <limits>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/PlayerLoop/PlayerLoopHooks.h"
#include "Runtime/Objects/Time/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace
{
    ParticleSystemManager* s_Manager = nullptr;  // main thread only
    bool s_InlineJobs = false;                   // main thread only
    std::atomic<uint64_t> s_UpdateJobCount{0};
    uint64_t s_PlayingSystemFrames = 0;          // main thread only

    // Particle renderers are renderer type 8.
    constexpr int kParticleRendererType = 8;
    // Less than this many bytes of jobs stay on the stack.
    constexpr size_t kStackJobBytes = 2000;
    static_assert(ParticleJobArray::kStackJobs * sizeof(JobDescription) < kStackJobBytes &&
                      (ParticleJobArray::kStackJobs + 1) * sizeof(JobDescription) >= kStackJobBytes,
                  "the stack holds exactly the job arrays under 2000 bytes");

    void BeginUpdateAllHook()
    {
        if (s_Manager != nullptr)
            s_Manager->BeginUpdateAll();
    }

    void EndUpdateAllHook()
    {
        if (s_Manager != nullptr)
            s_Manager->EndUpdateAll();
    }

    // A loaded scene's systems get their first frame at once.
    void SceneLoadCompleted()
    {
        BeginUpdateAllHook();
        EndUpdateAllHook();
    }

    // One system's update of the frame, on a worker (or inline).
    void RunParticleUpdateJob(void* userData)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
        const int64_t budget = system.GetState().collisionBudget;
        system.Update(system.GetFrameDeltaTime(), false, false, int32_t(std::min<int64_t>(budget, std::numeric_limits<int32_t>::max())));
        s_UpdateJobCount.fetch_add(1, std::memory_order_relaxed);
    }

    bool IsActive(ParticleSystem& system)
    {
        GameObject* gameObject = system.GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActiveInHierarchy();
    }
}

ParticleJobArray::ParticleJobArray(size_t capacity) : m_Data(m_Stack), m_Capacity(capacity)
{
    if (capacity * sizeof(JobDescription) >= kStackJobBytes)
        m_Data = static_cast<JobDescription*>(VEXEL_MALLOC(kMemTempAlloc, capacity * sizeof(JobDescription)));
}

ParticleJobArray::~ParticleJobArray()
{
    if (InTempMemory())
        VEXEL_FREE(kMemTempAlloc, m_Data);
}

void ParticleJobArray::Push(ParticleSystem& system)
{
    if (m_Size < m_Capacity)
        m_Data[m_Size++] = JobDescription{&RunParticleUpdateJob, &system};
}

void ParticleJobArray::SortLargestFirst()
{
    if (m_Size > kMaxSortedJobs)
        return;
    std::stable_sort(m_Data, m_Data + m_Size, [](const JobDescription& a, const JobDescription& b) {
        return static_cast<ParticleSystem*>(a.userData)->GetParticleCount() > static_cast<ParticleSystem*>(b.userData)->GetParticleCount();
    });
}

ParticleSystemManager::ParticleSystemManager() : m_PlayingSystems(kMemDynamicArray) { m_PlayingSystems.reserve(32); }

ParticleSystemManager::~ParticleSystemManager() { SyncParticleJobs(true); }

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

void ParticleSystemManager::BeginUpdateAll()
{
    const TimeManager* time = GetTimeManagerPtr();
    BeginUpdateAll(time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void ParticleSystemManager::BeginUpdateAll(float dt)
{
    if (!(dt != 0.0f))
        return;
    // A frame's update that was never waited for ends before the next one starts.
    SyncParticleJobs(false);
    WaitForGraphicsFence();

    // By index, re-reading the list: a removal moves another system into this slot.
    for (size_t i = 0; i < m_PlayingSystems.size();)
    {
        ParticleSystem& system = *m_PlayingSystems[i];
        if (!IsActive(system))
        {
            RemoveFromManager(system);
            continue;
        }
        system.GetState().preUpdatedThisFrame = true;
        PreUpdate(system, dt);
        ++i;
    }
    m_UpdateInProgress = true;
    s_PlayingSystemFrames += m_PlayingSystems.size();
    DistributeCollisionBudget();

    for (ParticleSystem* system : m_PlayingSystems)
        system->SetFrameDeltaTime(dt);
    ParticleJobArray collision(m_PlayingSystems.size());
    ParticleJobArray others(m_PlayingSystems.size());
    BuildJobGroups(m_PlayingSystems, collision, others);
    Schedule(m_CollisionJobsFence, collision, kJobSubmitImmediate);
    Schedule(m_JobsFence, others, kJobSubmitDeferred);
    // Collision work reads the physics world, which the next steps may change: it ends here.
    if (m_CollisionJobsFence.HasGroup())
        SyncFence(m_CollisionJobsFence);
}

void ParticleSystemManager::PreUpdate(ParticleSystem& system, float dt)
{
    system.SetFrameDeltaTime(dt);
    system.PreUpdate();
}

void ParticleSystemManager::DistributeCollisionBudget()
{
    // World collision needs the collision module's type and quality; without them no system
    // queries the world, so every budget is 0.
    for (ParticleSystem* system : m_PlayingSystems)
        system->GetState().collisionBudget = 0;
}

void ParticleSystemManager::BuildJobGroups(const dynamic_array<ParticleSystem*>& systems, ParticleJobArray& collision, ParticleJobArray& others)
{
    for (ParticleSystem* system : systems)
        (system->GetCollisionModule().enabled ? collision : others).Push(*system);
    collision.SortLargestFirst();
    others.SortLargestFirst();
}

void ParticleSystemManager::Schedule(JobSyncPoint& fence, const ParticleJobArray& jobs, JobSubmitType type)
{
    if (jobs.size() == 0)
        return;
    if (s_InlineJobs || !JobSystemExists())
    {
        for (size_t i = 0; i < jobs.size(); ++i)
            jobs.data()[i].job(jobs.data()[i].userData);
        return;
    }
    // The queue copies the descriptions into its nodes, so the array may leave the stack.
    ScheduleDifferentJobs(fence, jobs.data(), uint32_t(jobs.size()), type);
}

void ParticleSystemManager::EndUpdateAll()
{
    SyncParticleJobs(true);
    // Collision messages to scripts come with the collision module's events.
    // By index, re-reading the list: a removal moves another system into this slot.
    for (size_t i = 0; i < m_PlayingSystems.size();)
    {
        ParticleSystem& system = *m_PlayingSystems[i];
        ParticleSystemPlayState& state = system.GetState();
        if (system.GetParticleCount() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            RemoveFromManager(system);
            continue;
        }
        ++i;
    }
}

void ParticleSystemManager::SyncParticleJobs(bool withGraphicsFence)
{
    if (m_UpdateInProgress)
    {
        if (m_CollisionJobsFence.HasGroup())
            SyncFence(m_CollisionJobsFence);
        if (m_JobsFence.HasGroup())
            SyncFence(m_JobsFence);
        // Cleared first: an end of update that waits again (a handler it sends) finds nothing to do.
        m_UpdateInProgress = false;
        // By index, re-reading the list each step: an end of update may start a sub-emitter,
        // whose joining grows (and moves) the list.
        for (size_t i = 0; i < m_PlayingSystems.size(); ++i)
            m_PlayingSystems[i]->EndUpdate();
    }
    if (withGraphicsFence)
        WaitForGraphicsFence();
}

void ParticleSystemManager::WaitForGraphicsFence()
{
    if (m_PendingCpuFence == 0)
        return;
    const uint32_t fence = m_PendingCpuFence;
    m_PendingCpuFence = 0;
    if (IsGfxDeviceCreated())
        GetGfxDevice()->WaitOnCPUFence(fence);
}

void ParticleSystemManager::OnCameraPreCull(RenderNodeData*, int32_t, Camera*)
{
    // The particle geometry of the visible renderers is prepared by the particle renderer.
    ::SyncParticleJobs(true);
}

void ParticleSystemManager::SetInlineJobs(bool inlineJobs) { s_InlineJobs = inlineJobs; }

uint64_t ParticleSystemManager::GetUpdateJobCount() { return s_UpdateJobCount.load(std::memory_order_relaxed); }

uint64_t ParticleSystemManager::GetPlayingSystemFrames() { return s_PlayingSystemFrames; }

ParticleSystemManager* GetParticleSystemManagerPtr() { return s_Manager; }

void CreateParticleSystemManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = VEXEL_NEW(ParticleSystemManager, kMemParticles);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ParticlesUpdate = &BeginUpdateAllHook;
    hooks.ParticlesEndUpdate = &EndUpdateAllHook;
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    events.sceneLoadCompleted.Register(&SceneLoadCompleted);
    events.rendererTypeDraw[kParticleRendererType].Register(&ParticleSystemManager::OnCameraPreCull);
}

void DestroyParticleSystemManager()
{
    if (s_Manager == nullptr)
        return;
    EngineEventCallbacks& events = GetEngineEventCallbacks();
    events.rendererTypeDraw[kParticleRendererType].Unregister(&ParticleSystemManager::OnCameraPreCull);
    events.sceneLoadCompleted.Unregister(&SceneLoadCompleted);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (hooks.ParticlesUpdate == &BeginUpdateAllHook)
        hooks.ParticlesUpdate = nullptr;
    if (hooks.ParticlesEndUpdate == &EndUpdateAllHook)
        hooks.ParticlesEndUpdate = nullptr;
    VEXEL_DELETE(s_Manager, kMemParticles);
    s_Manager = nullptr;
}

void SyncParticleJobs(bool withGraphicsFence)
{
    if (s_Manager != nullptr)
        s_Manager->SyncParticleJobs(withGraphicsFence);
}
