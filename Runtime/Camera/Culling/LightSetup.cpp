#include "Runtime/Camera/Culling/LightSetup.h"
#include <algorithm>
#include <cmath>
#include <new>
#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include "Runtime/Camera/Culling/LightCulling.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/JobRanges.h"
#include "Runtime/Lighting/LightList.h"

namespace
{
RendererNeedsForwardLightsFunction g_NeedsForwardLights = nullptr;

constexpr uint64_t kLightRendererPairsPerJob = 500;
constexpr size_t kReservedLightsPerRenderer = 5;

LightCullingCamera MakeLightCullingCamera(const SceneCullingParameters& p)
{
    LightCullingCamera camera;
    camera.planes = p.cullingPlanes;
    camera.planeCount = p.cullingPlaneCount;
    camera.worldToClip = p.worldToClipMatrix;
    camera.position = p.position;
    camera.forward = p.viewDirection;
    camera.nearClip = p.nearClip;
    camera.farClip = p.farClip;
    camera.shadowDistance = p.shadowDistance;
    camera.shadows = p.qualityShadows != 0 && p.renderingPath != 0;
    return camera;
}

struct PerObjectRange
{
    dynamic_array<PerObjectLightEntry> entries{kMemTempJobAlloc};
};

struct PerObjectLightJob
{
    int32_t renderingPath;
    LightProbePresence probes;
    VisibleRendererData* renderers;
    const ActiveLights* active;
    const uint8_t* needsLights;
    dynamic_array<PerObjectLightEntry>* indices;
    dynamic_array<int32_t>* offsets;
    JobRange ranges[kMaxJobRanges];
    uint32_t rangeCount;
    PerObjectRange lists[kMaxJobRanges];
    dynamic_array<uint8_t> needsLightsStorage{kMemTempJobAlloc};
};

// The spot light's cone as a frustum in the renderer's local space: near max(range x 1e-5, 1e-4),
// far = range, looking down the light's forward axis.
bool SpotConeTouchesLocalBox(const ActiveLight& active, const VisibleRendererData& renderer)
{
    const SharedLightData& light = *active.light;
    Matrix4x4f projection;
    projection.SetPerspective(light.m_SpotAngle, 1.0f, std::max(light.m_Range * 0.00001f, 0.0001f), light.m_Range);
    Matrix4x4f flipZ;
    flipZ.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f clip = projection * flipZ * light.m_WorldToLight * renderer.transform.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    return IntersectAABBPlanes(renderer.transform.localAABB, planes, 6);
}

void AddSectionLights(const PerObjectLightJob& job, const VisibleRendererData& renderer, bool notLightmapped, int layer,
                      ActiveLightSection section, dynamic_array<PerObjectLightEntry>& out)
{
    const ActiveLights& active = *job.active;
    const size_t start = active.SectionStart(section), end = start + active.SectionCount(section);
    const AABB& worldBox = renderer.transform.worldAABB;
    for (size_t i = start; i < end; ++i)
    {
        const ActiveLight& light = active.lights[i];
        if (!(notLightmapped || light.bakeState != kLightBakeBaked) || (light.cullingMask & (1u << layer)) == 0)
            continue;
        float attenuation = 1.0f;
        if (section == kActiveDirectionalLights)
            attenuation = light.light->HasShadows() ? 16.0f : 1.0f;
        else
        {
            const Vector3f position(light.sphere.x, light.sphere.y, light.sphere.z);
            const float range = light.sphere.w;
            if (section == kActiveSpotLights || section == kActiveOffscreenSpotLights)
            {
                if (!IntersectAABBAABBStrict(worldBox, light.bounds) || !SpotConeTouchesLocalBox(light, renderer))
                    continue;
            }
            else
            {
                const Sphere sphere{position, range};
                if (!IntersectAABBSphere(worldBox, sphere) ||
                    !IntersectTransformedAABBSphere(renderer.transform.localAABB, renderer.transform.worldMatrix,
                                                    renderer.transform.transformType, sphere))
                    continue;
            }
            const Vector3f offset = worldBox.m_Center - position;
            attenuation = LightImportanceAttenuation(Dot(offset, offset), range);
        }
        out.push_back(PerObjectLightEntry{int32_t(i), light.luminance * attenuation + LightRenderModeBias(light.renderMode)});
    }
}

void PerObjectLightRange(void* userData, uint32_t rangeIndex)
{
    PerObjectLightJob& job = *static_cast<PerObjectLightJob*>(userData);
    const JobRange& range = job.ranges[rangeIndex];
    dynamic_array<PerObjectLightEntry>& entries = job.lists[rangeIndex].entries;
    int32_t* offsets = job.offsets->data();
    for (uint64_t r = range.start; r < range.start + range.count; ++r)
    {
        offsets[r] = int32_t(entries.size());
        VisibleRendererData& renderer = job.renderers[r];
        if (!job.needsLights[r])
        {
            renderer.offscreenLit = 0;
            continue;
        }
        const BaseRenderer& base = *renderer.renderer;
        const bool usesProbes = job.renderingPath != 0 && RendererUsesLightProbes(base, job.probes.probes, job.probes.secondSet);
        const bool notLightmapped = !usesProbes && !(base.m_LightmapIndex < kNoLightmapIndex);
        const int layer = base.GetLayer() & 31;
        const size_t first = entries.size();
        AddSectionLights(job, renderer, notLightmapped, layer, kActiveDirectionalLights, entries);
        AddSectionLights(job, renderer, notLightmapped, layer, kActiveSpotLights, entries);
        AddSectionLights(job, renderer, notLightmapped, layer, kActivePointLights, entries);
        const size_t onScreenEnd = entries.size();
        AddSectionLights(job, renderer, notLightmapped, layer, kActiveOffscreenSpotLights, entries);
        AddSectionLights(job, renderer, notLightmapped, layer, kActiveOffscreenPointLights, entries);
        renderer.offscreenLit = entries.size() > onScreenEnd ? 1 : 0;
        std::stable_sort(entries.begin() + first, entries.end(),
                         [](const PerObjectLightEntry& a, const PerObjectLightEntry& b) { return a.importance > b.importance; });
    }
}

// A shadowed-light record for every light of the section that has shadows and is a visible
// shadow candidate, linked from its active light.
void AddShadowedLights(ActiveLightSection section, CullResults& results)
{
    ActiveLights& active = results.activeLights;
    const size_t start = active.SectionStart(section), end = start + active.SectionCount(section);
    for (size_t i = start; i < end; ++i)
    {
        ActiveLight& light = active.lights[i];
        if (!light.light->HasShadows() || !light.shadowCandidate || !light.onScreen)
            continue;
        VEXEL_ASSERT(results.shadowedLights.size() < results.shadowedLights.capacity());
        light.shadowedLight = int32_t(results.shadowedLights.size());
        ShadowedLight& record = results.shadowedLights.emplace_back();
        record = ShadowedLight();
        record.activeLight = int32_t(i);
    }
}

void CombinePerObjectLights(void* userData)
{
    PerObjectLightJob* job = static_cast<PerObjectLightJob*>(userData);
    dynamic_array<PerObjectLightEntry>& indices = *job->indices;
    int32_t* offsets = job->offsets->data();
    indices.clear();
    for (uint32_t r = 0; r < job->rangeCount; ++r)
    {
        const int32_t shift = int32_t(indices.size());
        const JobRange& range = job->ranges[r];
        for (uint64_t i = range.start; i < range.start + range.count; ++i)
            offsets[i] += shift;
        const dynamic_array<PerObjectLightEntry>& entries = job->lists[r].entries;
        for (const PerObjectLightEntry& entry : entries)
            indices.push_back(entry);
    }
    offsets[job->offsets->size() - 1] = int32_t(indices.size());
    job->~PerObjectLightJob();
    VEXEL_FREE(kMemTempJobAlloc, job);
}
}

void SetRendererNeedsForwardLightsFunction(RendererNeedsForwardLightsFunction function) { g_NeedsForwardLights = function; }

bool RendererUsesLightProbes(const BaseRenderer& renderer, bool probesPresent, bool secondSetPresent)
{
    const bool usage = (renderer.m_LightProbeUsage == kLightProbeUsageBlendProbes && probesPresent) ||
                       (renderer.m_LightProbeUsage == kLightProbeUsageSecondSet && secondSetPresent);
    return usage && renderer.m_LightmapIndex >= kNoLightmapIndex && renderer.m_LightmapIndexDynamic >= kNoLightmapIndex;
}

void SetupLightsAndShadows(const SceneCullingParameters& parameters, CullResults& results)
{
    ActiveLights& active = results.activeLights;
    active.Clear();
    results.ClearShadowedLights();
    const LightList& list = GetLightList();
    if (list.Empty())
        return;
    LocalLightLists& lists = results.lightLists;
    lists.directional.reserve(list.Count());
    SplitLightsForCulling(list, parameters.cullingMask, lists);
    AddDirectionalActiveLights(lists, active);

    // Shadowed lights: the caster jobs keep pointers into the array, so it never grows once they run.
    results.shadowedLights.reserve(lists.directional.size() + lists.local.size());
    AddShadowedLights(kActiveDirectionalLights, results);
    const size_t directionalShadowed = results.shadowedLights.size();

    LightCullingCamera camera = MakeLightCullingCamera(parameters);
    camera.shadowCullData = results.shadowCullData;
    JobSyncPoint fence;
    ScheduleLocalLightCulling(camera, lists, JobSyncPoint(), fence);
    CullShadowCasters(directionalShadowed, parameters, results);
    SyncFence(fence);
    AddLocalActiveLights(camera, lists, active);

    if (parameters.qualityShadows != 0 && parameters.renderingPath != 0)
    {
        AddShadowedLights(kActiveSpotLights, results);
        AddShadowedLights(kActivePointLights, results);
        CullShadowCastersForExtraLights(directionalShadowed, results.shadowedLights.size(), results);
    }
}

void ComputePerObjectLights(JobSyncPoint& fence, int32_t renderingPath, dynamic_array<VisibleRendererData>& visibleRenderers,
                            const ActiveLights& activeLights, dynamic_array<PerObjectLightEntry>& indices,
                            dynamic_array<int32_t>& offsets, const LightProbePresence& probes)
{
    indices.clear();
    offsets.clear();
    const size_t rendererCount = visibleRenderers.size();
    const size_t lightCount = activeLights.lights.size();
    if (rendererCount == 0 || lightCount == 0)
        return;
    void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(PerObjectLightJob), 16);
    if (memory == nullptr)
    {
        ErrorString("Out of memory computing per-object lights");
        return;
    }
    PerObjectLightJob* job = new (memory) PerObjectLightJob();
    job->renderingPath = renderingPath;
    job->probes = probes;
    job->renderers = visibleRenderers.data();
    job->active = &activeLights;
    job->indices = &indices;
    job->offsets = &offsets;
    offsets.resize_initialized(rendererCount + 1, 0);

    // Which renderers need per-object lights, decided here: the answer may read materials.
    job->needsLightsStorage.resize_initialized(rendererCount, 1);
    if ((renderingPath == 2 || renderingPath == 3) && g_NeedsForwardLights != nullptr)
        for (size_t i = 0; i < rendererCount; ++i)
            job->needsLightsStorage[i] = g_NeedsForwardLights(*visibleRenderers[i].renderer, renderingPath) ? 1 : 0;
    job->needsLights = job->needsLightsStorage.data();

    const uint64_t jobs = (uint64_t(lightCount) * rendererCount + kLightRendererPairsPerJob - 1) / kLightRendererPairsPerJob;
    const uint64_t minimum = std::max<uint64_t>(rendererCount / std::max<uint64_t>(jobs, 1), 1);
    job->rangeCount = SplitIntoJobRanges(job->ranges, rendererCount, minimum);
    for (uint32_t r = 0; r < job->rangeCount; ++r)
        job->lists[r].entries.reserve(size_t(job->ranges[r].count) * kReservedLightsPerRenderer);
    if (!JobSystemExists())
    {
        for (uint32_t r = 0; r < job->rangeCount; ++r)
            PerObjectLightRange(job, r);
        CombinePerObjectLights(job);
        return;
    }
    ScheduleJobForEach(fence, &PerObjectLightRange, job, job->rangeCount, &CombinePerObjectLights);
}
