// Culling groups: sets of bounding spheres whose visibility to one camera and distance band a
// script learns without renderers. Every group lives in the one global CullingGroupManager; while
// a camera is culled the manager classifies every sphere of every group on the job workers, then
// hands each group aimed at that camera the changes since its last report, through the script
// object's "SendEvents".
#pragma once
#include <cstdint>
#include <mutex>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/SimdFloat4.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Transform;
struct SceneCullingParameters;

// A sphere's state byte: bit 7 visible, bits 0 to 6 the distance band index.
constexpr uint8_t kCullingGroupVisible = 0x80;
constexpr uint8_t kCullingGroupBandMask = 0x7F;

// One reported change, as the script side reads it.
struct CullingGroupEvent
{
    int32_t index;
    uint8_t previousState;
    uint8_t currentState;
    uint8_t padding[2];
};
static_assert(sizeof(CullingGroupEvent) == 8);

struct CullingGroup
{
    // The script object that receives the events.
    uint32_t managedHandle = 0;
    // Position in the manager; -1 while not registered.
    int32_t managerIndex = -1;
    // The camera whose culling drives visibility and events.
    InstanceID targetCamera = 0;
    // Centre x, y, z and radius per sphere; the creator owns the memory.
    const float4* spheres = nullptr;
    int32_t sphereCount = 0;
    // Per sphere: as last computed, and as last reported. Both hold at least sphereCount bytes.
    dynamic_array<uint8_t> currentStates{kMemCulling};
    dynamic_array<uint8_t> previousStates{kMemCulling};
    // The distance reference while no live reference transform is set.
    Vector3f referencePoint;
    PPtr<Transform> referenceTransform;
    // Band limits, squared, each repeated in four lanes; bandCount 0: no distance bands.
    dynamic_array<float4> bandThresholds{kMemCulling};
    int32_t bandCount = 0;
    // When clear, a sphere whose band index is not below bandCount is never visible.
    uint8_t keepVisibleBeyondLastBand = 0;
    // Held by the group and freed with it.
    uint32_t secondHandle = 0;

    // Stores the band limits (distances) in the form the classification reads.
    void SetBandDistances(const float* distances, int32_t count);
    // Leaves the manager when registered, frees both collector handles and the arrays. The
    // record's memory stays the caller's.
    void Destroy();
};

// How the spheres of all groups are cut into jobs: each job takes consecutive pieces of at most
// perJob spheres in all; a piece lies within one group, and a group may span several jobs. A group
// without spheres has no piece.
struct CullingGroupJobPiece
{
    uint32_t group;
    uint32_t first;
    uint32_t count;
};
struct CullingGroupJobPlan
{
    dynamic_array<CullingGroupJobPiece> pieces{kMemTempJobAlloc};
    // Job j takes pieces [jobStarts[j], jobStarts[j + 1]); one more entry than there are jobs.
    dynamic_array<uint32_t> jobStarts{kMemTempJobAlloc};
    uint32_t JobCount() const { return jobStarts.empty() ? 0u : uint32_t(jobStarts.size() - 1); }
};
// min(2 x workers + 2, ceil(total / 256), 16) jobs, 1 without workers; no job for no spheres.
void PlanCullingGroupJobs(const int32_t* sphereCounts, size_t groupCount, uint32_t workerCount, CullingGroupJobPlan& plan);

class CullingGroupManager
{
public:
    CullingGroupManager() = default;
    // Groups still registered are let go (their owners free them); queued ones are freed.
    ~CullingGroupManager();
    CullingGroupManager(const CullingGroupManager&) = delete;
    CullingGroupManager& operator=(const CullingGroupManager&) = delete;

    // Main thread. A group enters with its fields set.
    void Add(CullingGroup* group);
    // The last group takes the removed one's position.
    void Remove(CullingGroup* group);
    size_t GetGroupCount() const { return m_Groups.size(); }
    CullingGroup* GetGroup(size_t index) const { return m_Groups[index]; }

    // Called by the camera's cull: classifies every group's spheres for the camera with the
    // given instance id, then delivers the changes of the groups aimed at it.
    void ProcessCamera(const SceneCullingParameters& parameters, InstanceID cameraInstanceID);

    // Any thread (the finalizer's): the group is destroyed and freed on the main thread, at the
    // next camera's cull, so it never leaves the list while the main thread walks it.
    void QueueDestroy(CullingGroup* group);

private:
    void DestroyQueued();
    void Deliver(CullingGroup& group, dynamic_array<CullingGroupEvent>& events);

    dynamic_array<CullingGroup*> m_Groups{kMemCulling};
    std::mutex m_QueuedMutex;
    dynamic_array<CullingGroup*> m_Queued{kMemCulling};
};

// The global manager, made and freed by the static callback registry; null outside that span.
CullingGroupManager* GetCullingGroupManagerPtr();
void CreateCullingGroupManager();
void DestroyCullingGroupManager();

// The engine side of the script class's internal calls; the managed object's first field is its
// native group.
namespace CullingGroupBindings
{
    // Destroys and frees the native group (when set) and clears the pointer.
    void Dispose(ManagedObjectHeader* self);
    // A group whose script object was collected without Dispose: logged, then disposed.
    void FinalizerFailure(ManagedObjectHeader* self);
}
