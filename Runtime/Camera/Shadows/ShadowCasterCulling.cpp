#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include <cmath>
#include <new>
#include "Runtime/Camera/Culling/CullScene.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/JobRanges.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
// The clip-space axis each plane bounds (left, right, bottom, top, near, far) and its sign.
constexpr int kPlaneAxis[6] = {0, 0, 1, 1, 2, 2};
constexpr float kPlaneSign[6] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};

Vector3f ClipCornerToWorld(const Matrix4x4f& clipToWorld, const float clip[3])
{
    const Vector4f p = clipToWorld.MultiplyVector4(Vector4f(clip[0], clip[1], clip[2], 1.0f));
    if (std::fabs(p.w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(p.x / p.w, p.y / p.w, p.z / p.w);
}

struct EdgeContext
{
    bool orthographic;
    const Plane* planes;
    const Matrix4x4f* clipToWorld;
    Vector3f cameraPosition;
    bool directional;
    Vector3f lightVector;
    float nearScale, farScale;
};

// The plane through the edge shared by planes i and j and the light: along the light direction
// for a directional light, through the light position otherwise; facing the frustum's inside.
// False when the edge and the light direction are (nearly) parallel.
bool MakeShadowCasterEdgePlane(const EdgeContext& c, int i, int j, Plane& out)
{
    const int remaining = 3 - kPlaneAxis[i] - kPlaneAxis[j];
    Vector3f corners[2];
    for (int k = 0; k < 2; ++k)
    {
        float clip[3] = {0.0f, 0.0f, 0.0f};
        clip[kPlaneAxis[i]] = kPlaneSign[i];
        clip[kPlaneAxis[j]] = kPlaneSign[j];
        clip[remaining] = k == 0 ? -1.0f : 1.0f;
        Vector3f corner = ClipCornerToWorld(*c.clipToWorld, clip);
        if (!c.orthographic)
            corner = c.cameraPosition + (corner - c.cameraPosition) * (clip[2] < 0.0f ? c.nearScale : c.farScale);
        corners[k] = corner;
    }
    const Vector3f edge = corners[1] - corners[0];
    Vector3f normal;
    if (c.directional)
    {
        const float length = Magnitude(edge);
        const Vector3f direction = length < 1e-5f ? Vector3f(0.0f, 0.0f, 0.0f) : edge / length;
        normal = Cross(direction, c.lightVector);
        const float crossLength = Magnitude(normal);
        if (crossLength < 0.001f)
            return false;
        normal = normal / crossLength;
    }
    else
    {
        normal = Cross(edge, c.lightVector - corners[0]);
        const float crossLength = Magnitude(normal);
        if (crossLength <= 1e-7f)
            return false;
        normal = normal / crossLength;
    }
    float d = -Dot(normal, corners[0]);
    if (Dot(normal, c.planes[i].normal + c.planes[j].normal) < 0.0f)
    {
        normal = -normal;
        d = -d;
    }
    out = Plane(normal, d);
    return true;
}

// One block per renderer list of one light: its ranges and what each kept.
struct CasterCullJob
{
    const SceneCullingParameters* parameters;
    const RendererList* list;
    VisibleIndexList* output;
    ShadowCasterFilter filter;
    bool customCallback;
    JobRange ranges[kMaxJobRanges];
    size_t kept[kMaxJobRanges];
    uint32_t rangeCount;
};

void CullCasterRange(void* userData, uint32_t index)
{
    CasterCullJob& job = *static_cast<CasterCullJob*>(userData);
    const JobRange& range = job.ranges[index];
    const SceneCullingParameters& p = *job.parameters;
    int32_t* out = job.output->indices + range.start;
    size_t count = FilterNodesInRange(job.list->nodes, range.start, range.start + range.count, p, out);
    count = FilterByOptimizedPlanes(job.list->bounds, out, count, p);
    count = FilterShadowCasters(job.list->nodes, job.list->bounds, out, count, job.filter);
    if (job.customCallback && p.customCullCallback != nullptr)
        count = std::min(count, p.customCullCallback(job.list->nodes, job.list->bounds, out, count, p.customCullUserData));
    job.kept[index] = count;
}

// Ranges 1 onwards move down behind range 0, in range order; the block goes with the last step.
void CombineCasterRanges(void* userData)
{
    CasterCullJob* job = static_cast<CasterCullJob*>(userData);
    size_t total = job->kept[0];
    for (uint32_t r = 1; r < job->rangeCount; ++r)
    {
        const int32_t* from = job->output->indices + job->ranges[r].start;
        std::copy(from, from + job->kept[r], job->output->indices + total);
        total += job->kept[r];
    }
    job->output->count = total;
    job->~CasterCullJob();
    VEXEL_FREE(kMemTempJobAlloc, job);
}

ShadowCasterFilter MakeCasterFilter(const ActiveLight& active, const ShadowCullData& cullData, const SceneCullingParameters& parameters)
{
    const SharedLightData& light = *active.light;
    ShadowCasterFilter filter;
    filter.cullData = &cullData;
    const bool lightmappedOnly = light.m_Type != kLightArea && light.m_ActuallyLightmapped && light.m_Lightmapping == 1;
    filter.excludeLightmapped = lightmappedOnly && parameters.isForward ? 1 : 0;
    filter.layerMask = parameters.cullingMask;
    if (light.m_Type == kLightPoint)
    {
        filter.kind = ShadowCasterFilter::kPoint;
        filter.sphere = Sphere{Vector3f(active.sphere.x, active.sphere.y, active.sphere.z), active.sphere.w};
    }
    else if (light.m_Type == kLightSpot)
    {
        filter.kind = ShadowCasterFilter::kSpot;
        Matrix4x4f projection, flip;
        projection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, 0.0001f, light.m_Range);
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        filter.spotWorldToClip = projection * flip * light.m_WorldToLight;
        ExtractProjectionPlanes(filter.spotWorldToClip, filter.spotPlanes);
    }
    return filter;
}

void ScheduleLightCasterCulling(CullResults& results, ShadowedLight& shadowed)
{
    const ShadowCullData& cullData = *results.shadowCullData;
    const ActiveLight& active = results.activeLights.lights[size_t(shadowed.activeLight)];
    PrepareLightShadowCullParameters(active, cullData, shadowed.cullingParameters, shadowed);
    const SceneCullingParameters& p = shadowed.cullingParameters;
    int nonEmpty = 0;
    for (const RendererList& list : p.rendererLists)
        nonEmpty += list.count > 0 ? 1 : 0;
    if (nonEmpty == 0)
        return;
    const bool useJobs = JobSystemExists();
    if (useJobs)
        JobSyncPointList::Allocate(shadowed.fence, nonEmpty);
    const ShadowCasterFilter filter = MakeCasterFilter(active, cullData, p);
    for (int i = 0; i < kRendererListCount; ++i)
    {
        const RendererList& list = p.rendererLists[i];
        if (list.count == 0 || shadowed.casters[i].indices == nullptr)
            continue;
        void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(CasterCullJob), 16);
        if (memory == nullptr)
        {
            ErrorString("Out of memory culling shadow casters");
            continue;
        }
        CasterCullJob* job = new (memory) CasterCullJob();
        job->parameters = &p;
        job->list = &list;
        job->output = &shadowed.casters[i];
        job->filter = filter;
        job->customCallback = active.type == kLightDirectional;
        job->rangeCount = SplitIntoJobRanges(job->ranges, list.count, kMinimumNodesPerShadowCasterRange);
        if (!useJobs)
        {
            for (uint32_t r = 0; r < job->rangeCount; ++r)
                CullCasterRange(job, r);
            CombineCasterRanges(job);
            continue;
        }
        JobSyncPointList::ScheduleForEachAndAdd(shadowed.fence, &CullCasterRange, job, job->rangeCount, JobSyncPoint(),
                                                &CombineCasterRanges);
    }
    if (useJobs)
        ScheduleSyncFenceList(shadowed.fence);
}
}

void CalculateShadowCasterCullPlanes(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                     int32_t lightType, const Vector3f& lightVector, ShadowCasterCullPlanes& out, const uint8_t skip[6],
                                     float nearScale, float farScale)
{
    out.count = 0;
    const bool directional = lightType == kLightDirectional;
    bool facing[6], usable[6];
    Plane working[6];
    auto skipped = [skip](int i) { return skip != nullptr && skip[i] != 0; };
    // Appends a plane; false once the output is full.
    auto append = [&out](const Plane& plane) {
        out.planes[out.count++] = plane;
        return out.count < kMaxShadowCasterCullPlanes;
    };
    for (int i = 0; i < 6; ++i)
    {
        working[i] = planes[i];
        bool candidate;
        if (directional)
        {
            const float facingLight = Dot(planes[i].normal, lightVector);
            facing[i] = facingLight < 0.0f;
            usable[i] = true;
            candidate = facingLight < 0.0f;
        }
        else
        {
            // The light's signed distance: a plane the light lies just behind moves back onto it.
            const float m = Dot(planes[i].normal, lightVector) + planes[i].distance;
            facing[i] = m > -0.01f;
            usable[i] = !(m > -0.01f && m < 0.01f);
            candidate = m > -0.01f;
            if (candidate && m < 0.0f)
                working[i].distance -= m;
        }
        if (candidate && !skipped(i) && !append(working[i]))
            return;
    }

    const EdgeContext context{orthographic, working, &clipToWorld, cameraPosition, directional, lightVector, nearScale, farScale};
    auto edge = [&](int i, int j) {
        if (skipped(i) || facing[i] == facing[j] || !usable[i] || !usable[j])
            return true;
        Plane plane;
        if (!MakeShadowCasterEdgePlane(context, i, j, plane))
            return true;
        return append(plane);
    };
    static const int kSideCycle[4][2] = {{0, 2}, {2, 1}, {1, 3}, {3, 0}};
    for (const auto& pair : kSideCycle)
        if (!edge(pair[0], pair[1]))
            return;
    static const int kSides[4] = {0, 2, 1, 3};
    for (int cap = 4; cap <= 5; ++cap)
        for (int side : kSides)
            if (!edge(cap, side))
                return;
}

void PrepareLightShadowCullParameters(const ActiveLight& active, const ShadowCullData& cullData, SceneCullingParameters& out,
                                      ShadowedLight& shadowed)
{
    const SceneCullingParameters& camera = *cullData.cullingParameters;
    const SharedLightData& light = *active.light;
    // 1. One index list per renderer list, with room for every node.
    for (int i = 0; i < kRendererListCount; ++i)
    {
        VisibleIndexList& list = shadowed.casters[i];
        list.count = 0;
        const size_t nodes = camera.rendererLists[i].count;
        if (nodes > list.capacity)
        {
            VEXEL_FREE(kMemTempJobAlloc, list.indices);
            list.indices = static_cast<int32_t*>(VEXEL_MALLOC(kMemTempJobAlloc, nodes * sizeof(int32_t)));
            list.capacity = list.indices != nullptr ? nodes : 0;
        }
    }
    // 2. The caster planes.
    const bool directional = light.m_Type == kLightDirectional;
    ShadowCasterCullPlanes planes;
    CalculateShadowCasterCullPlanes(camera.orthographic, cullData.cameraPlanes, cullData.shadowClipToWorld, cullData.cameraPosition,
                                    light.m_Type, directional ? light.GetDirection() : light.m_WorldPosition, planes, nullptr, 1.0f,
                                    cullData.distanceRatio);
    // 3. The camera's parameters with those planes. Layer distances are the caster test's
    // (IsShadowCaster, against the camera's own far plane): the planar layer test of the camera
    // would read a caster plane as its far plane.
    out = camera;
    for (int i = 0; i < planes.count; ++i)
        out.cullingPlanes[i] = planes.planes[i];
    out.cullingPlaneCount = planes.count;
    out.worldToClipMatrix = cullData.cameraWorldToClip;
    out.position = cullData.cameraPosition;
    if (directional)
        out.shadowCullDirection = -light.GetDirection();
    out.cullingMask = light.m_CullingMask & camera.cullingMask;
    out.layerCullMode = kLayerCullNone;
    PrepareOptimizedPlanes(out);
}

void CullShadowCasters(size_t count, const SceneCullingParameters& cameraParameters, CullResults& results)
{
    if (count == 0 || cameraParameters.renderingPath == 0 || results.shadowCullData == nullptr)
        return;
    VEXEL_ASSERT(count <= results.shadowedLights.size());
    for (size_t i = 0; i < count; ++i)
        ScheduleLightCasterCulling(results, results.shadowedLights[i]);
}

void CullShadowCastersForExtraLights(size_t first, size_t end, CullResults& results)
{
    if (first >= end || results.shadowCullData == nullptr)
        return;
    VEXEL_ASSERT(end <= results.shadowedLights.size());
    for (size_t i = first; i < end; ++i)
    {
        ShadowedLight& shadowed = results.shadowedLights[i];
        if (results.activeLights.lights[size_t(shadowed.activeLight)].type == kLightSpot)
            results.shadowCastersReadTransforms = true;
        ScheduleLightCasterCulling(results, shadowed);
    }
}

void PrepareShadowCastersByRendererType(const ShadowedLight& light, const ShadowCullData& cullData)
{
    const EngineEventCallbacks& events = GetEngineEventCallbacks();
    const SceneCullingParameters& p = *cullData.cullingParameters;
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    for (int type = 0; type < kRendererTypeCount; ++type)
    {
        if (events.rendererTypeDraw[type].GetCount() == 0)
            continue;
        dynamic_array<RenderNodeData> renderers(kMemDynamicArray);
        for (int i = 0; i < kRendererListCount; ++i)
        {
            const VisibleIndexList& list = light.casters[i];
            for (size_t k = 0; k < list.count; ++k)
            {
                // A caster destroyed during the cull's callbacks waits in its node, maybe freed.
                const SceneNode& node = p.rendererLists[i].nodes[list.indices[k]];
                BaseRenderer* renderer = node.removalPending == 0 ? node.renderer : nullptr;
                if (renderer != nullptr && renderer->GetRendererType() == type)
                    renderers.push_back(RenderNodeData{renderer});
            }
        }
        if (!renderers.empty())
            events.rendererTypeDraw[type].Invoke(renderers.data(), int32_t(renderers.size()), camera);
    }
}
