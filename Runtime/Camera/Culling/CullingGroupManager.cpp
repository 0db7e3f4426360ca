#include "Runtime/Camera/Culling/CullingGroupManager.h"
#include <algorithm>
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Graphics/JobRanges.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    CullingGroupManager* g_CullingGroupManager = nullptr;

    constexpr uint64_t kMinimumSpheresPerJob = 256;

    enum CullingGroupMode : uint32_t
    {
        kModeVisibility = 1,
        kModeDistance = 2
    };

    // What the jobs read of one group, in manager order.
    struct GroupJobEntry
    {
        const float4* spheres;
        uint32_t mode;
        Vector3f reference;
        const float4* thresholds;
        int32_t bandCount;
        bool clamp;
        uint8_t* states;
    };

    struct CullingGroupJobData
    {
        const SceneCullingParameters* parameters = nullptr;
        dynamic_array<GroupJobEntry> entries{kMemTempJobAlloc};
        CullingGroupJobPlan plan;
    };

    void ClassifyPiece(const SceneCullingParameters& parameters, const GroupJobEntry& entry, size_t first, size_t end)
    {
        uint8_t* states = entry.states;
        if (entry.mode & kModeDistance)
        {
            // The squared distance from the reference to the sphere's surface (centre distance
            // squared less radius squared), against the squared band limits.
            for (size_t i = first; i < end; ++i)
            {
                const float4 s = entry.spheres[i];
                const Vector3f d(s[0] - entry.reference.x, s[1] - entry.reference.y, s[2] - entry.reference.z);
                const float t = SqrMagnitude(d) - s[3] * s[3];
                int32_t band = 0;
                for (int32_t b = 0; b < entry.bandCount; ++b)
                    band += t > entry.thresholds[b][0] ? 1 : 0;
                states[i] = uint8_t(std::min<int32_t>(band, kCullingGroupBandMask));
            }
        }
        if (entry.mode & kModeVisibility)
            ClassifySpheres(parameters, entry.spheres, first, end, states, kCullingGroupVisible, true);
        else if (entry.mode == 0)
            for (size_t i = first; i < end; ++i)
                states[i] &= uint8_t(~kCullingGroupVisible);
        if (entry.clamp)
            for (size_t i = first; i < end; ++i)
                if (int32_t(states[i] & kCullingGroupBandMask) >= entry.bandCount)
                    states[i] &= uint8_t(~kCullingGroupVisible);
    }

    void RunCullingGroupJob(void* userData, uint32_t job)
    {
        const CullingGroupJobData& data = *static_cast<const CullingGroupJobData*>(userData);
        for (uint32_t p = data.plan.jobStarts[job]; p < data.plan.jobStarts[job + 1]; ++p)
        {
            const CullingGroupJobPiece& piece = data.plan.pieces[p];
            ClassifyPiece(*data.parameters, data.entries[piece.group], piece.first, size_t(piece.first) + piece.count);
        }
    }

    void FreeCullingGroupJob(void* userData) { VEXEL_DELETE(static_cast<CullingGroupJobData*>(userData), kMemTempJobAlloc); }

    // Appends the changes of one pass and records them as reported: the first pass takes the
    // spheres visible now, the second every remaining change.
    void CollectChanges(CullingGroup& group, bool visibleOnly, dynamic_array<CullingGroupEvent>& events)
    {
        events.clear();
        const size_t count = std::min({size_t(std::max(group.sphereCount, 0)), group.currentStates.size(), group.previousStates.size()});
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t current = group.currentStates[i];
            const uint8_t previous = group.previousStates[i];
            if (current == previous || (visibleOnly && (current & kCullingGroupVisible) == 0))
                continue;
            events.push_back(CullingGroupEvent{int32_t(i), previous, current, {0, 0}});
            group.previousStates[i] = current;
        }
    }

    void SendEvents(const CullingGroup& group, const dynamic_array<CullingGroupEvent>& events)
    {
        // Without the managed runtime there is no script object to tell (tools, early start-up).
        if (group.managedHandle == 0 || !ManagedRuntimeIsRunning())
            return;
        ScriptingMethodPtr method = GetCommonScriptingClasses().cullingGroup_SendEvents;
        if (method == nullptr)
            return;
        ScriptingObject target = ScriptingGCHandleGetTarget(group.managedHandle);
        if (target == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(target);
        invocation.Arguments().AddIntPtr(const_cast<CullingGroupEvent*>(events.data()));
        invocation.Arguments().AddInt(int32_t(events.size()));
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }

    void FreeGroup(CullingGroup* group)
    {
        group->Destroy();
        VEXEL_DELETE(group, kMemCulling);
    }
}

void CullingGroup::SetBandDistances(const float* distances, int32_t count)
{
    bandCount = std::max(count, 0);
    bandThresholds.resize_uninitialized(size_t(bandCount));
    for (int32_t i = 0; i < bandCount; ++i)
        bandThresholds[i] = Splat(distances[i] * distances[i]);
}

void CullingGroup::Destroy()
{
    if (managerIndex != -1 && g_CullingGroupManager != nullptr)
        g_CullingGroupManager->Remove(this);
    // Handles mean nothing once the managed runtime is gone.
    if (ManagedRuntimeIsRunning())
    {
        if (managedHandle != 0)
            ScriptingGCHandleFree(managedHandle);
        if (secondHandle != 0)
            ScriptingGCHandleFree(secondHandle);
    }
    managedHandle = 0;
    secondHandle = 0;
    dynamic_array<uint8_t>(kMemCulling).swap(currentStates);
    dynamic_array<uint8_t>(kMemCulling).swap(previousStates);
    dynamic_array<float4>(kMemCulling).swap(bandThresholds);
    bandCount = 0;
    spheres = nullptr;
    sphereCount = 0;
}

void PlanCullingGroupJobs(const int32_t* sphereCounts, size_t groupCount, uint32_t workerCount, CullingGroupJobPlan& plan)
{
    plan.pieces.clear();
    plan.jobStarts.clear();
    uint64_t total = 0;
    for (size_t g = 0; g < groupCount; ++g)
        total += uint64_t(std::max(sphereCounts[g], 0));
    if (total == 0)
        return;
    const uint64_t jobs = CalculateJobRangeCount(total, kMinimumSpheresPerJob, workerCount);
    const uint64_t perJob = (total + jobs - 1) / jobs;
    plan.jobStarts.push_back(0);
    uint64_t used = 0;
    for (size_t g = 0; g < groupCount; ++g)
    {
        uint64_t first = 0;
        uint64_t remaining = uint64_t(std::max(sphereCounts[g], 0));
        while (remaining > 0)
        {
            if (used == perJob)
            {
                plan.jobStarts.push_back(uint32_t(plan.pieces.size()));
                used = 0;
            }
            const uint64_t take = std::min(remaining, perJob - used);
            plan.pieces.push_back(CullingGroupJobPiece{uint32_t(g), uint32_t(first), uint32_t(take)});
            first += take;
            remaining -= take;
            used += take;
        }
    }
    plan.jobStarts.push_back(uint32_t(plan.pieces.size()));
}

CullingGroupManager::~CullingGroupManager()
{
    for (CullingGroup* group : m_Groups)
        group->managerIndex = -1;
    m_Groups.clear();
    DestroyQueued();
}

void CullingGroupManager::Add(CullingGroup* group)
{
    if (group == nullptr || group->managerIndex != -1)
        return;
    // Every state array must cover the spheres: the jobs write them by sphere index.
    VEXEL_ASSERT(group->currentStates.size() >= size_t(std::max(group->sphereCount, 0)));
    VEXEL_ASSERT(group->previousStates.size() >= size_t(std::max(group->sphereCount, 0)));
    group->managerIndex = int32_t(m_Groups.size());
    m_Groups.push_back(group);
}

void CullingGroupManager::Remove(CullingGroup* group)
{
    const int32_t index = group != nullptr ? group->managerIndex : -1;
    if (index < 0 || size_t(index) >= m_Groups.size() || m_Groups[index] != group)
        return;
    CullingGroup* last = m_Groups.back();
    m_Groups[index] = last;
    last->managerIndex = index;
    m_Groups.pop_back();
    group->managerIndex = -1;
}

void CullingGroupManager::QueueDestroy(CullingGroup* group)
{
    std::lock_guard<std::mutex> lock(m_QueuedMutex);
    m_Queued.push_back(group);
}

void CullingGroupManager::DestroyQueued()
{
    dynamic_array<CullingGroup*> queued(kMemCulling);
    {
        std::lock_guard<std::mutex> lock(m_QueuedMutex);
        queued.swap(m_Queued);
    }
    for (CullingGroup* group : queued)
    {
        Remove(group);
        FreeGroup(group);
    }
}

void CullingGroupManager::ProcessCamera(const SceneCullingParameters& parameters, InstanceID cameraInstanceID)
{
    DestroyQueued();
    if (m_Groups.empty())
        return;

    CullingGroupJobData* job = VEXEL_NEW(CullingGroupJobData, kMemTempJobAlloc);
    job->parameters = &parameters;
    job->entries.resize_uninitialized(m_Groups.size());
    dynamic_array<int32_t> counts(kMemTempAlloc);
    counts.resize_uninitialized(m_Groups.size());
    for (size_t i = 0; i < m_Groups.size(); ++i)
    {
        CullingGroup& group = *m_Groups[i];
        uint32_t mode = group.bandCount > 0 ? (kModeVisibility | kModeDistance) : kModeVisibility;
        if (group.targetCamera != cameraInstanceID)
            mode &= ~uint32_t(kModeVisibility);
        Vector3f reference = group.referencePoint;
        if (mode & kModeDistance)
            if (const Transform* transform = group.referenceTransform.Get())
                reference = transform->GetPosition();
        job->entries[i] = GroupJobEntry{group.spheres, mode, reference, group.bandThresholds.data(), group.bandCount,
                                        group.keepVisibleBeyondLastBand == 0, group.currentStates.data()};
        // A group whose arrays do not cover its spheres takes part in no job.
        const bool covered = group.spheres != nullptr && group.currentStates.size() >= size_t(std::max(group.sphereCount, 0)) &&
                             group.previousStates.size() >= size_t(std::max(group.sphereCount, 0));
        counts[i] = covered ? group.sphereCount : 0;
    }
    PlanCullingGroupJobs(counts.data(), counts.size(), GetJobWorkerCount(), job->plan);

    const uint32_t jobCount = job->plan.JobCount();
    if (jobCount == 0)
        FreeCullingGroupJob(job);
    else if (!JobSystemExists())
    {
        for (uint32_t j = 0; j < jobCount; ++j)
            RunCullingGroupJob(job, j);
        FreeCullingGroupJob(job);
    }
    else
    {
        // No occlusion jobs to wait for: this system has no culling extension.
        JobSyncPoint fence;
        ScheduleJobForEach(fence, &RunCullingGroupJob, job, jobCount, &FreeCullingGroupJob);
        SyncFence(fence);
    }

    // Scripts answering the events may add or dispose groups: the groups to report to are taken
    // first, and each is looked up again before it is touched.
    dynamic_array<CullingGroup*> targets(kMemTempAlloc);
    for (CullingGroup* group : m_Groups)
        if (group->targetCamera == cameraInstanceID)
            targets.push_back(group);
    const auto registered = [this](CullingGroup* group) { return std::find(m_Groups.begin(), m_Groups.end(), group) != m_Groups.end(); };
    dynamic_array<CullingGroupEvent> events(kMemTempAlloc);
    for (CullingGroup* group : targets)
    {
        if (!registered(group))
            continue;
        CollectChanges(*group, true, events);
        SendEvents(*group, events);
        if (!registered(group))
            continue;
        CollectChanges(*group, false, events);
        SendEvents(*group, events);
    }
}

CullingGroupManager* GetCullingGroupManagerPtr() { return g_CullingGroupManager; }

void CreateCullingGroupManager()
{
    if (g_CullingGroupManager == nullptr)
        g_CullingGroupManager = VEXEL_NEW(CullingGroupManager, kMemCulling);
}

void DestroyCullingGroupManager()
{
    CullingGroupManager* manager = g_CullingGroupManager;
    g_CullingGroupManager = nullptr;
    VEXEL_DELETE(manager, kMemCulling);
}

namespace CullingGroupBindings
{
    void Dispose(ManagedObjectHeader* self)
    {
        if (self == nullptr)
            return;
        void*& slot = static_cast<ScriptingNativeRecordWrapper*>(self)->nativeRecord;
        CullingGroup* group = static_cast<CullingGroup*>(slot);
        if (group == nullptr)
            return;
        slot = nullptr;
        // Off the main thread (the finalizer) the group waits for the main thread, which may be
        // walking the manager's list right now.
        if (!CurrentThread::IsMainThread() && g_CullingGroupManager != nullptr)
            g_CullingGroupManager->QueueDestroy(group);
        else
            FreeGroup(group);
    }

    void FinalizerFailure(ManagedObjectHeader* self)
    {
        ErrorString("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.");
        Dispose(self);
    }
}

namespace
{
    void InitCullingGroupManager(void*) { CreateCullingGroupManager(); }
    void CleanupCullingGroupManager(void*) { DestroyCullingGroupManager(); }
    StaticCallbackRegistrar s_CullingGroupManagerRegistrar(&InitCullingGroupManager, &CleanupCullingGroupManager, 0, nullptr);
}
