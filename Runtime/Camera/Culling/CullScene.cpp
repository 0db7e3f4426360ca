#include "Runtime/Camera/Culling/CullScene.h"
#include <algorithm>
#include <vector>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Camera/Culling/LightSetup.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/JobRanges.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Lighting/LightmapSettings.h"

namespace
{
constexpr uint64_t kMinimumNodesPerCullRange = 256;
constexpr uint64_t kMinimumRenderersPerOutputRange = 500;

struct ListCullJob
{
    const SceneCullingParameters* parameters;
    const RendererList* list;
    VisibleIndexList* output;
    JobRange ranges[kMaxJobRanges];
    size_t kept[kMaxJobRanges];
    uint32_t rangeCount;
};

void CullRange(void* userData, uint32_t index)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    const JobRange& range = job.ranges[index];
    const SceneCullingParameters& p = *job.parameters;
    int32_t* out = job.output->indices + range.start;
    size_t count = FilterNodesInRange(job.list->nodes, range.start, range.start + range.count, p, out);
    count = FilterByOptimizedPlanes(job.list->bounds, out, count, p);
    count = FilterByLayerCullDistance(job.list->nodes, job.list->bounds, out, count, p);
    if (p.customCullCallback != nullptr)
        count = std::min(count, p.customCullCallback(job.list->nodes, job.list->bounds, out, count, p.customCullUserData));
    job.kept[index] = count;
}

// Ranges' outputs made contiguous: range 0 stays, each further one moves down behind the previous.
void CombineRanges(void* userData)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    size_t total = job.kept[0];
    for (uint32_t r = 1; r < job.rangeCount; ++r)
    {
        const int32_t* from = job.output->indices + job.ranges[r].start;
        std::copy(from, from + job.kept[r], job.output->indices + total);
        total += job.kept[r];
    }
    job.output->count = total;
}

struct OutputRange
{
    size_t list;
    size_t first;  // visible position in the list
    size_t count;
    std::vector<size_t> recorded;  // positions in visibleRenderers that need a callback
};

struct OutputJob
{
    CullResults* results;
    bool typeHasCallback[kRendererTypeCount];
    bool anyTypeHasCallback;  // false: the renderers' types need not be read
    size_t listOffset[kRendererListCount];
    std::vector<OutputRange> ranges;
};

void OutputRangeJob(void* userData, uint32_t index)
{
    OutputJob& job = *static_cast<OutputJob*>(userData);
    OutputRange& range = job.ranges[index];
    CullResults& results = *job.results;
    const SceneCullingParameters& p = results.sceneCullingParameters;
    const RendererList& list = p.rendererLists[range.list];
    const VisibleIndexList& visible = results.visibleNodes[range.list];
    for (size_t i = range.first; i < range.first + range.count; ++i)
    {
        const SceneNode& node = list.nodes[visible.indices[i]];
        const size_t position = job.listOffset[range.list] + i;
        VisibleRendererData& entry = results.visibleRenderers[position];
        entry = VisibleRendererData();
        entry.renderer = node.renderer;
        if (node.lodMask != 0 && node.lodGroupManagerIndex < p.lodDataCount)
        {
            const LODDataArrayEntry& lod = p.lodDataArray[node.lodGroupManagerIndex];
            if (lod.masks != nullptr && node.lodGroupIndex < lod.count)
                entry.lodFade = GetLODFade(node.lodGroupIndex, node.lodMask, lod.masks, lod.fades);
        }
        if (node.needsCullCallback != 0 ||
            (job.anyTypeHasCallback && job.typeHasCallback[node.renderer->GetRendererType() % kRendererTypeCount]))
            range.recorded.push_back(position);
    }
}

void RunOutput(void* userData)
{
    OutputJob& job = *static_cast<OutputJob*>(userData);
    CullResults& results = *job.results;
    size_t total = 0;
    for (int i = 0; i < kRendererListCount; ++i)
    {
        job.listOffset[i] = total;
        total += results.visibleNodes[i].count;
    }
    results.visibleRenderers.resize_uninitialized(total);
    for (int i = 0; i < kRendererListCount; ++i)
    {
        JobRange ranges[kMaxJobRanges];
        const uint32_t count = SplitIntoJobRanges(ranges, results.visibleNodes[i].count, kMinimumRenderersPerOutputRange);
        for (uint32_t r = 0; r < count; ++r)
            job.ranges.push_back(OutputRange{size_t(i), ranges[r].start, ranges[r].count, {}});
    }
    if (!job.ranges.empty())
    {
        if (JobSystemExists())
        {
            JobSyncPoint fence;
            ScheduleJobForEach(fence, &OutputRangeJob, &job, uint32_t(job.ranges.size()), nullptr, kJobSubmitImmediate);
            SyncFence(fence);
        }
        else
            for (uint32_t r = 0; r < job.ranges.size(); ++r)
                OutputRangeJob(&job, r);
    }
    // Ranges are in list order, so the callback lists come out in list order.
    for (const OutputRange& range : job.ranges)
        for (size_t position : range.recorded)
        {
            BaseRenderer* renderer = results.visibleRenderers[position].renderer;
            const SceneNode& node = results.sceneCullingParameters.rendererLists[range.list]
                                        .nodes[results.visibleNodes[range.list].indices[position - job.listOffset[range.list]]];
            if (node.needsCullCallback != 0)
                results.onWillRenderObjectRenderers.push_back(renderer);
            const uint8_t type = renderer->GetRendererType() % kRendererTypeCount;
            if (job.typeHasCallback[type])
                results.visibleRenderersByType[type].push_back(RenderNodeData{renderer});
        }
}

// The renderers of the lists' nodes whose removal waits, sorted by address. A callback of the cull
// (OnBecameVisible, OnWillRenderObject) may destroy renderers at once: their nodes stay, marked,
// until the camera is done, and their renderers may already be freed, so they are only compared.
void CollectRemovedRenderers(const RendererList* lists, std::vector<const BaseRenderer*>& removed)
{
    removed.clear();
    for (int l = 0; l < kRendererListCount; ++l)
        for (size_t i = 0; i < lists[l].count; ++i)
            if (lists[l].nodes[i].removalPending != 0 && lists[l].nodes[i].renderer != nullptr)
                removed.push_back(lists[l].nodes[i].renderer);
    std::sort(removed.begin(), removed.end());
}

bool IsRemoved(const std::vector<const BaseRenderer*>& removed, const BaseRenderer* renderer)
{
    return std::binary_search(removed.begin(), removed.end(), renderer);
}

template<class Entry, class RendererOf>
void DropRemoved(dynamic_array<Entry>& list, const std::vector<const BaseRenderer*>& removed, RendererOf rendererOf)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (!IsRemoved(removed, rendererOf(list[i])))
            list[kept++] = list[i];
    list.resize_uninitialized(kept);
}

// The removed renderers leave every list of the results, so nothing later in the camera follows
// their pointers.
void DropRemovedRenderers(const RendererList* lists, CullResults& results)
{
    std::vector<const BaseRenderer*> removed;
    CollectRemovedRenderers(lists, removed);
    if (removed.empty())
        return;
    DropRemoved(results.visibleRenderers, removed, [](const VisibleRendererData& entry) { return entry.renderer; });
    DropRemoved(results.onWillRenderObjectRenderers, removed, [](BaseRenderer* renderer) { return renderer; });
    for (dynamic_array<RenderNodeData>& byType : results.visibleRenderersByType)
        DropRemoved(byType, removed, [](const RenderNodeData& entry) { return entry.renderer; });
}

// The pending removals of the renderer scene, the sign that a callback removed renderers.
size_t PendingRemovalCount()
{
    const RendererScene* scene = GetRendererScenePtr();
    return scene != nullptr ? scene->GetPendingRemovalCount() : 0;
}

void SendOnWillRenderObject(CullResults& results, const RendererList* lists)
{
    RendererScene* scene = GetRendererScenePtr();
    if (scene != nullptr)
        scene->SetLocked(true);
    // A renderer removed by an earlier renderer's message gets none.
    std::vector<const BaseRenderer*> removed;
    size_t pending = PendingRemovalCount();
    const size_t pendingBefore = pending;
    for (BaseRenderer* renderer : results.onWillRenderObjectRenderers)
    {
        if (PendingRemovalCount() != pending)
        {
            pending = PendingRemovalCount();
            CollectRemovedRenderers(lists, removed);
        }
        if (!IsRemoved(removed, renderer))
            renderer->SendOnWillRenderObject();
    }
    if (scene != nullptr)
        scene->SetLocked(false);
    if (PendingRemovalCount() != pendingBefore)
        DropRemovedRenderers(lists, results);
}
}

struct CullJobStorage
{
    ListCullJob lists[kRendererListCount];
    OutputJob output;
};

// The output job fills these on a worker: their memory comes from the job allocator.
CullResults::CullResults()
    : visibleRenderers(kMemTempJobAlloc), onWillRenderObjectRenderers(kMemTempJobAlloc),
      visibleRenderersByType{dynamic_array<RenderNodeData>(kMemTempJobAlloc), dynamic_array<RenderNodeData>(kMemTempJobAlloc),
                             dynamic_array<RenderNodeData>(kMemTempJobAlloc), dynamic_array<RenderNodeData>(kMemTempJobAlloc),
                             dynamic_array<RenderNodeData>(kMemTempJobAlloc), dynamic_array<RenderNodeData>(kMemTempJobAlloc),
                             dynamic_array<RenderNodeData>(kMemTempJobAlloc), dynamic_array<RenderNodeData>(kMemTempJobAlloc),
                             dynamic_array<RenderNodeData>(kMemTempJobAlloc), dynamic_array<RenderNodeData>(kMemTempJobAlloc),
                             dynamic_array<RenderNodeData>(kMemTempJobAlloc)},
      lodDataArray(kMemTempAlloc)
{
}

CullResults::~CullResults()
{
    SyncFences();
    ClearShadowedLights();
    for (VisibleIndexList& list : visibleNodes)
        VEXEL_FREE(kMemTempJobAlloc, list.indices);
    VEXEL_DELETE(m_Jobs, kMemTempJobAlloc);
    if (shadowCullData != nullptr)
    {
        shadowCullData->~ShadowCullData();
        VEXEL_FREE(kMemTempAlloc, shadowCullData);
    }
}

void CullResults::SyncFences()
{
    SyncFence(sceneCullingFence);
    SyncFence(outputFence);
    SyncFence(perObjectLightsFence);
    for (ShadowedLight& light : shadowedLights)
        SyncFence(light.fence);
}

void CullResults::ClearShadowedLights()
{
    for (ShadowedLight& light : shadowedLights)
    {
        SyncFence(light.fence);
        for (VisibleIndexList& list : light.casters)
            VEXEL_FREE(kMemTempJobAlloc, list.indices);
    }
    shadowedLights.clear();
    shadowCastersReadTransforms = false;
}

void SetupSceneCullingParameters(const Camera& camera, SceneCullingParameters& p)
{
    p.orthographic = camera.GetOrthographic();
    p.lodPosition = camera.GetPosition();
    p.position = p.lodPosition;
    p.lodFieldOfView = camera.GetFieldOfView();
    p.lodOrthoSize = camera.GetOrthographicSize();
    p.cameraPixelHeight = int32_t(camera.GetPixelRect().height);
    p.worldToClipMatrix = camera.GetWorldToClipMatrix();
    ExtractProjectionPlanes(p.worldToClipMatrix, p.cullingPlanes);
    p.cullingPlaneCount = 6;
    if (camera.IsWorldToCameraMatrixImplicit())
    {
        // Planes extracted from the clip matrix lose precision at the far plane: an implicit view
        // rebuilds near and far from the camera's position and forward axis.
        const Matrix4x4f& view = camera.GetWorldToCameraMatrix();
        const Vector3f forward = -Vector3f(view.Get(2, 0), view.Get(2, 1), view.Get(2, 2));
        const Vector3f nearPoint = p.position + forward * camera.GetNear();
        const Vector3f farPoint = p.position + forward * camera.GetFar();
        p.cullingPlanes[4] = Plane(forward, -Dot(forward, nearPoint));
        p.cullingPlanes[5] = Plane(-forward, Dot(forward, farPoint));
    }
    p.cullingMask = camera.GetCullingMask();
    p.layerCullMode = camera.GetLayerCullSpherical() ? kLayerCullSpherical : kLayerCullPlanar;
    const float* distances = camera.GetLayerCullDistances();
    // Planar distances are offsets of the far plane along its normal; 0 means the far plane itself.
    const float farOffset = p.cullingPlanes[5].distance;
    for (int i = 0; i < 32; ++i)
    {
        if (p.layerCullMode == kLayerCullSpherical)
            p.layerFarCullDistances[i] = distances[i];
        else
            p.layerFarCullDistances[i] = distances[i] != 0.0f ? farOffset - (camera.GetFar() - distances[i]) : farOffset;
    }
    p.renderingPath = camera.GetRenderingPath();
    p.isForward = p.renderingPath == 1;
    // The view looks down -z of camera space: forward is the negated third row of world-to-camera.
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    p.viewDirection = -Vector3f(worldToCamera.Get(2, 0), worldToCamera.Get(2, 1), worldToCamera.Get(2, 2));
    p.nearClip = camera.GetNear();
    p.farClip = camera.GetFar();
    p.shadowDistance = camera.GetShadowDistance();
    if (const QualitySettings* quality = GetQualitySettingsPtr())
        p.qualityShadows = quality->GetCurrent().shadows;
    PrepareOptimizedPlanes(p);
}

void PrepareOptimizedPlanes(SceneCullingParameters& p)
{
    p.optimizedPlaneCount = PrepareOptimizedCullingPlanes(p.cullingPlanes, std::min(p.cullingPlaneCount, 4 * kMaxOptimizedPlaneGroups),
                                                          p.optimizedPlanes);
}

void SetRendererLists(RendererScene& scene, const IntermediateRenderers* cameraRenderers, SceneCullingParameters& p)
{
    p.rendererLists[kStaticRenderers] = RendererList{scene.GetBounds(), scene.GetNodes(), scene.GetStaticObjectCount()};
    p.rendererLists[kDynamicRenderers] = RendererList{scene.GetDynamicBounds(), scene.GetDynamicNodes(), scene.GetDynamicObjectCount()};
    IntermediateRenderers& frame = scene.GetIntermediateRenderers();
    p.rendererLists[kFrameIntermediateRenderers] = RendererList{frame.GetBounds(), frame.GetNodes(), frame.GetCount()};
    if (cameraRenderers != nullptr)
        p.rendererLists[kCameraIntermediateRenderers] =
            RendererList{cameraRenderers->GetBounds(), cameraRenderers->GetNodes(), cameraRenderers->GetCount()};
    p.rendererLists[kExtensionRenderers] = RendererList();
}

void PrepareLODData(const Camera& camera, float deltaTime, CullResults& results)
{
    results.lodDataArray.clear();
    SceneCullingParameters& p = results.sceneCullingParameters;
    if (LODGroupManager* manager = GetLODGroupManagerPtr())
    {
        LODCameraParameters lod;
        lod.orthographic = p.orthographic;
        lod.position = p.lodPosition;
        lod.fieldOfView = p.lodFieldOfView;
        lod.orthographicSize = p.lodOrthoSize;
        results.lodDataArray.push_back(manager->UpdateCamera(lod, &camera, deltaTime));
        manager->RemoveStaleCameras();
    }
    p.lodDataArray = results.lodDataArray.data();
    p.lodDataCount = results.lodDataArray.size();
}

void CullScene(Camera* camera, CullResults& results)
{
    results.SyncFences();
    if (results.m_Jobs == nullptr)
        results.m_Jobs = VEXEL_NEW(CullJobStorage, kMemTempJobAlloc);
    CullJobStorage& jobs = *results.m_Jobs;
    const SceneCullingParameters& p = results.sceneCullingParameters;

    // 1. One for-each group per non-empty list; an empty list schedules nothing. Without a job
    // system (tools, early start-up) the same work runs here.
    const bool useJobs = JobSystemExists();
    int nonEmpty = 0;
    for (int i = 0; i < kRendererListCount; ++i)
        nonEmpty += p.rendererLists[i].count > 0 ? 1 : 0;
    if (nonEmpty > 0 && useJobs)
        JobSyncPointList::Allocate(results.sceneCullingFence, nonEmpty);
    for (int i = 0; i < kRendererListCount; ++i)
    {
        VisibleIndexList& out = results.visibleNodes[i];
        out.count = 0;
        const RendererList& list = p.rendererLists[i];
        if (list.count == 0)
            continue;
        if (out.capacity < list.count)
        {
            // Per-cull buffers come from the job allocator: the cull jobs write them on workers.
            VEXEL_FREE(kMemTempJobAlloc, out.indices);
            out.indices = static_cast<int32_t*>(VEXEL_MALLOC(kMemTempJobAlloc, list.count * sizeof(int32_t)));
            out.capacity = list.count;
        }
        ListCullJob& job = jobs.lists[i];
        job.parameters = &p;
        job.list = &list;
        job.output = &out;
        job.rangeCount = SplitIntoJobRanges(job.ranges, list.count, kMinimumNodesPerCullRange);
        if (!useJobs)
        {
            for (uint32_t r = 0; r < job.rangeCount; ++r)
                CullRange(&job, r);
            CombineRanges(&job);
            continue;
        }
        JobSyncPointList::ScheduleForEachAndAdd(results.sceneCullingFence, &CullRange, &job, job.rangeCount, JobSyncPoint(),
                                                &CombineRanges);
    }
    if (nonEmpty > 0 && useJobs)
        ScheduleSyncFenceList(results.sceneCullingFence);

    // 2. The output job after the culling jobs; the type callbacks are looked at on this thread.
    OutputJob& output = jobs.output;
    output.results = &results;
    output.ranges.clear();
    const EngineEventCallbacks& events = GetEngineEventCallbacks();
    output.anyTypeHasCallback = false;
    for (int t = 0; t < kRendererTypeCount; ++t)
    {
        output.typeHasCallback[t] = events.rendererTypeDraw[t].GetCount() > 0;
        output.anyTypeHasCallback = output.anyTypeHasCallback || output.typeHasCallback[t];
    }
    results.visibleRenderers.clear();
    results.onWillRenderObjectRenderers.clear();
    for (dynamic_array<RenderNodeData>& byType : results.visibleRenderersByType)
        byType.clear();
    if (nonEmpty > 0 && useJobs)
        ScheduleJobDepends(results.outputFence, &RunOutput, &output, results.sceneCullingFence);
    else if (nonEmpty > 0)
        RunOutput(&output);

    // 3. Lights, shadowed-light records and their caster culling.
    if (p.cullLights)
        SetupLightsAndShadows(p, results);

    // 4-5. The after-culling callbacks (the renderer scene's became-visible notices among them),
    // once the output job is done: a notice may destroy renderers that the job reads.
    SyncFence(results.sceneCullingFence);
    SyncFence(results.outputFence);
    CullingData data{results.visibleNodes, p.rendererLists};
    const size_t pendingBeforeCallbacks = PendingRemovalCount();
    events.cullingAndShadowSetup.Invoke(&data);

    // 6-8. Renderers destroyed by the notices leave the results first.
    if (PendingRemovalCount() != pendingBeforeCallbacks)
        DropRemovedRenderers(p.rendererLists, results);
    SendOnWillRenderObject(results, p.rendererLists);
    for (int t = 0; t < kRendererTypeCount; ++t)
        if (!results.visibleRenderersByType[t].empty())
            events.rendererTypeDraw[t].Invoke(results.visibleRenderersByType[t].data(), int32_t(results.visibleRenderersByType[t].size()),
                                              camera);

    // 9. Fresh transform data for every visible renderer, once no spot light's caster job reads it.
    if (results.shadowCastersReadTransforms)
        for (ShadowedLight& light : results.shadowedLights)
            SyncFence(light.fence);
    for (VisibleRendererData& entry : results.visibleRenderers)
    {
        if (entry.renderer->m_TransformDirty || entry.renderer->m_BoundsDirty)
        {
            entry.renderer->UpdateTransformInfo();
            entry.renderer->m_TransformDirty = entry.renderer->m_BoundsDirty = false;
        }
        entry.transform = entry.renderer->GetTransformInfo();
    }

    // 10. The per-object light lists, read after CullResults::SyncFences.
    if (p.cullLights)
    {
        LightProbePresence probes;
        if (const LightmapSettings* lightmaps = GetLightmapSettingsPtr())
        {
            probes.probes = lightmaps->HasLightProbes();
            probes.secondSet = lightmaps->HasLightProbesSecondCount();
        }
        ComputePerObjectLights(results.perObjectLightsFence, p.renderingPath, results.visibleRenderers, results.activeLights,
                               results.perObjectLightIndices, results.perObjectLightOffsets, probes);
    }
}
