#include "Runtime/Camera/Culling/LightCulling.h"
#include "Runtime/Camera/Culling/RendererVisibility.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include <cmath>
#include <limits>
#include <new>
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/JobRanges.h"
#include "Runtime/Lighting/LightList.h"

namespace
{
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float SpotInverseCosine(const SharedLightData& light) { return 1.0f / std::cos(light.m_SpotAngle * 0.5f * kDegToRad); }

ActiveLight MakeRecord(SharedLightData& light)
{
    light.Retain();
    ActiveLight record;
    record.light = &light;
    record.bakeState = light.GetBakeState();
    record.cullingMask = light.m_CullingMask;
    record.hasCookie = light.m_HasCookie;
    record.renderMode = light.m_RenderMode;
    record.type = light.m_Type;
    record.luminance = light.GetBaseImportance();
    return record;
}

struct LocalCullJob
{
    LightCullingCamera camera;
    LocalLightLists* lists;
    JobRange ranges[kMaxJobRanges];
    uint32_t rangeCount;
    uint32_t visibleCounts[kMaxJobRanges];
    uint32_t offscreenCounts[kMaxJobRanges];
};

void CullLocalLightRange(void* userData, uint32_t rangeIndex)
{
    LocalCullJob& job = *static_cast<LocalCullJob*>(userData);
    LocalLightLists& lists = *job.lists;
    const JobRange& range = job.ranges[rangeIndex];
    // Each range writes the slices of the visible and off-screen lists that start at its first light.
    int32_t* visible = lists.visible.data() + range.start;
    OffscreenLight* offscreen = lists.offscreen.data() + range.start;
    uint32_t visibleCount = 0, offscreenCount = 0;
    for (uint64_t i = range.start; i < range.start + range.count; ++i)
    {
        LightScreenRecord& screen = lists.screens[i];
        screen.nonEmpty = false;
        screen.rect = Rectf();
        const Sphere& sphere = lists.spheres[i];
        const float d = DistanceToPlanesOutside(sphere.center, job.camera.planes, job.camera.planeCount);
        if (sphere.radius > d)
        {
            visible[visibleCount++] = int32_t(i);
            screen.nonEmpty = ComputeLightScreenRect(job.camera, *lists.local[i], screen.rect);
        }
        else if (d < 2.0f * sphere.radius)
            offscreen[offscreenCount++] = OffscreenLight{int32_t(i), 1.0f - (d - sphere.radius) / sphere.radius};
    }
    job.visibleCounts[rangeIndex] = visibleCount;
    job.offscreenCounts[rangeIndex] = offscreenCount;
}

void CombineLocalLightRanges(void* userData)
{
    LocalCullJob* job = static_cast<LocalCullJob*>(userData);
    LocalLightLists& lists = *job->lists;
    size_t visible = 0, offscreen = 0;
    for (uint32_t r = 0; r < job->rangeCount; ++r)
    {
        const size_t start = size_t(job->ranges[r].start);
        for (uint32_t k = 0; k < job->visibleCounts[r]; ++k)
            lists.visible[visible++] = lists.visible[start + k];
        for (uint32_t k = 0; k < job->offscreenCounts[r]; ++k)
            lists.offscreen[offscreen++] = lists.offscreen[start + k];
    }
    lists.visible.resize_uninitialized(visible);
    lists.offscreen.resize_uninitialized(offscreen);
    job->~LocalCullJob();
    VEXEL_FREE(kMemTempJobAlloc, job);
}

void FillLocalRecord(const LightCullingCamera& camera, ActiveLight& record, int32_t index, bool onScreen, const Rectf& rect, float fade)
{
    const SharedLightData& light = *record.light;
    record.renderLoopSlot = nullptr;
    record.onScreen = onScreen;
    record.offScreen = !onScreen;
    record.screenRect = rect;
    record.fade = fade;
    record.index = index;
    record.sphere = Vector4f(light.m_WorldPosition, light.m_Range);

    const float z = Dot(camera.forward, light.m_WorldPosition - camera.position);
    float nearest = z - light.m_Range;
    if (light.m_Type == kLightPoint)
    {
        record.bounds = AABB(light.m_WorldPosition, Vector3f(light.m_Range, light.m_Range, light.m_Range));
        record.crossesNear = z - 1.27f * light.m_Range <= camera.nearClip * 1.001f;
        record.crossesFar = z + 1.27f * light.m_Range >= camera.farClip * 0.999f;
    }
    else
    {
        Vector3f corners[5];
        CalculateSpotLightCorners(light.m_LightToWorld, light.m_Range, light.m_CotanHalfSpotAngle, corners);
        float least = std::numeric_limits<float>::infinity(), greatest = -least;
        MinMaxAABB box(corners[0], corners[0]);
        for (const Vector3f& corner : corners)
        {
            const float distance = Dot(camera.forward, corner - camera.position);
            least = std::min(least, distance);
            greatest = std::max(greatest, distance);
            box.m_Min = Min(box.m_Min, corner);
            box.m_Max = Max(box.m_Max, corner);
        }
        record.crossesNear = least <= camera.nearClip * 1.001f;
        record.crossesFar = greatest >= camera.farClip * 0.999f;
        nearest = std::max(nearest, least);
        if (nearest > camera.farClip)
        {
            record.onScreen = false;
            record.screenRect = Rectf();
        }
        record.bounds = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    }
    record.shadowCandidate = nearest < camera.shadowDistance && camera.shadows;
    // With a shadow sphere (stable fit) the light must reach it and the shadowed region.
    const ShadowCullData* shadow = camera.shadowCullData;
    if (record.shadowCandidate && shadow != nullptr && shadow->sphereValid != 0)
    {
        const float reach = light.m_Range + shadow->sphereRadius;
        record.shadowCandidate =
            SqrMagnitude(light.m_WorldPosition - shadow->sphereCenter) <= reach * reach && IsInsideShadowCullVolume(*shadow, record.bounds);
    }
    if (record.bakeState == kLightBakeBaked && !record.shadowCandidate)
    {
        record.onScreen = false;
        record.screenRect = Rectf();
    }
}
}

void SplitLightsForCulling(const LightList& list, uint32_t cameraCullingMask, LocalLightLists& lists)
{
    lists.directional.clear();
    lists.local.clear();
    lists.spheres.clear();
    list.ForEach([&](SharedLightData& light) {
        if (!IsLightUsableForCamera(light, cameraCullingMask))
            return;
        switch (light.m_Type)
        {
            case kLightDirectional:
                lists.directional.push_back(&light);
                break;
            case kLightSpot:
            case kLightPoint:
            {
                const float radius = light.m_Type == kLightSpot ? light.m_Range * SpotInverseCosine(light) : light.m_Range;
                lists.local.push_back(&light);
                lists.spheres.push_back(Sphere{light.m_WorldPosition, radius});
                break;
            }
            default:
                ErrorStringObject("Unsupported light type", light.m_InstanceID);
                break;
        }
    });
}

void AddDirectionalActiveLights(const LocalLightLists& lists, ActiveLights& active)
{
    const size_t count = lists.directional.size();
    const int32_t main = SelectMainLight(lists.directional.data(), count);
    active.hasMainLight = main >= 0;
    active.hasShadowedDirectional = false;
    const float infinity = std::numeric_limits<float>::infinity();
    for (size_t n = 0; n < count; ++n)
    {
        // The main light goes first; the others keep their list order around it.
        const size_t i = main < 0 ? n : (n == 0 ? size_t(main) : (n <= size_t(main) ? n - 1 : n));
        SharedLightData& light = *lists.directional[i];
        ActiveLight record = MakeRecord(light);
        record.shadowCandidate = true;
        record.onScreen = true;
        record.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(infinity, infinity, infinity));
        record.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
        record.offScreen = false;
        record.fade = 1.0f;
        if (light.HasShadows())
            active.hasShadowedDirectional = true;
        active.lights.push_back(record);
    }
    active.counts[kActiveDirectionalLights] = uint32_t(count);
}

void ScheduleLocalLightCulling(const LightCullingCamera& camera, LocalLightLists& lists, const JobSyncPoint& dependsOn,
                               JobSyncPoint& outFence)
{
    const size_t count = lists.local.size();
    lists.visible.resize_uninitialized(count);
    lists.offscreen.resize_uninitialized(count);
    lists.screens.resize_initialized(count);
    if (count == 0)
        return;
    void* memory = VEXEL_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(LocalCullJob), 16);
    if (memory == nullptr)
    {
        ErrorString("Out of memory culling lights");
        lists.visible.clear();
        lists.offscreen.clear();
        return;
    }
    LocalCullJob* job = new (memory) LocalCullJob();
    job->camera = camera;
    job->lists = &lists;
    job->rangeCount = SplitIntoJobRanges(job->ranges, count, 16);
    if (!JobSystemExists())
    {
        // Tools and early start-up cull on this thread.
        for (uint32_t r = 0; r < job->rangeCount; ++r)
            CullLocalLightRange(job, r);
        CombineLocalLightRanges(job);
        return;
    }
    ScheduleJobForEachDepends(outFence, &CullLocalLightRange, job, job->rangeCount, dependsOn, &CombineLocalLightRanges);
}

void AddLocalActiveLights(const LightCullingCamera& camera, LocalLightLists& lists, ActiveLights& active)
{
    const int32_t types[2] = {kLightSpot, kLightPoint};
    const ActiveLightSection onScreenSections[2] = {kActiveSpotLights, kActivePointLights};
    const ActiveLightSection offScreenSections[2] = {kActiveOffscreenSpotLights, kActiveOffscreenPointLights};
    for (int t = 0; t < 2; ++t)
    {
        uint32_t added = 0;
        for (int32_t index : lists.visible)
        {
            SharedLightData& light = *lists.local[size_t(index)];
            if (light.m_Type != types[t])
                continue;
            const LightScreenRecord& screen = lists.screens[size_t(index)];
            if (!screen.nonEmpty)
            {
                lists.offscreen.push_back(OffscreenLight{index, 1.0f});
                continue;
            }
            if (!(screen.rect.width > 1e-5f && screen.rect.height > 1e-5f))
                continue;
            ActiveLight record = MakeRecord(light);
            FillLocalRecord(camera, record, index, true, screen.rect, 1.0f);
            active.lights.push_back(record);
            ++added;
        }
        active.counts[onScreenSections[t]] = added;
    }
    for (int t = 0; t < 2; ++t)
    {
        uint32_t added = 0;
        for (const OffscreenLight& entry : lists.offscreen)
        {
            SharedLightData& light = *lists.local[size_t(entry.index)];
            if (light.m_Type != types[t])
                continue;
            ActiveLight record = MakeRecord(light);
            FillLocalRecord(camera, record, entry.index, false, Rectf(), entry.fade);
            active.lights.push_back(record);
            ++added;
        }
        active.counts[offScreenSections[t]] = added;
    }
}

bool ComputeLightScreenRect(const LightCullingCamera& camera, const SharedLightData& light, Rectf& rect)
{
    Vector3f points[24];
    int vertexCounts[6];
    int polygonCount = 0;
    const Vector3f p = light.m_WorldPosition;
    const float r = light.m_Range;
    if (light.m_Type == kLightPoint)
    {
        Vector3f c[8];
        for (int k = 0; k < 8; ++k)
            c[k] = p + Vector3f(k & 1 ? r : -r, k & 2 ? r : -r, k & 4 ? r : -r);
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        int n = 0;
        for (const auto& face : kFaces)
        {
            for (int k = 0; k < 4; ++k)
                points[n++] = c[face[k]];
            vertexCounts[polygonCount++] = 4;
        }
    }
    else if (light.m_Type == kLightSpot)
    {
        Vector3f c[5];
        CalculateSpotLightCorners(light.m_LightToWorld, r, light.m_CotanHalfSpotAngle, c);
        int n = 0;
        for (int k = 1; k <= 4; ++k)
            points[n++] = c[k];
        vertexCounts[polygonCount++] = 4;
        for (int k = 1; k <= 4; ++k)
        {
            points[n++] = c[0];
            points[n++] = c[k];
            points[n++] = c[k % 4 + 1];
            vertexCounts[polygonCount++] = 3;
        }
    }
    else
    {
        rect = Rectf();
        return false;
    }
    const Vector3f& f = camera.forward;
    const Vector3f q = camera.position + f * camera.nearClip;
    const Vector3f onPlane = q + f * (1e-4f * (r + std::fabs(Dot(f, q))));
    const Plane nearPlane(f, -Dot(f, onPlane));
    const float infinity = std::numeric_limits<float>::infinity();
    MinMaxAABB box(Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity));
    ProjectPolygonsToClipRect(points, vertexCounts, polygonCount, nearPlane, camera.worldToClip, box);
    const bool nonEmpty = box.m_Max.x > box.m_Min.x || box.m_Max.y > box.m_Min.y;
    if (!nonEmpty)
    {
        rect = Rectf();
        return false;
    }
    rect = Rectf((box.m_Min.x + 1.0f) * 0.5f, (box.m_Min.y + 1.0f) * 0.5f, (box.m_Max.x - box.m_Min.x) * 0.5f,
                 (box.m_Max.y - box.m_Min.y) * 0.5f);
    return true;
}
