// Which lights reach a camera's view: the usable lights split by kind, the directional lights
// with the main light first, and the spot and point lights culled against the view on jobs, with
// their screen rectangles and the fades of the lights just outside it.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"

class LightList;
struct ShadowCullData;

// The camera values light culling reads.
struct LightCullingCamera
{
    const Plane* planes = nullptr;
    int32_t planeCount = 0;
    Matrix4x4f worldToClip;
    Vector3f position;
    Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 0.0f;
    bool shadows = false;  // shadow casting asked for by the culling
    // The camera's shadow record: with stable fit its sphere bounds the shadowed region.
    const ShadowCullData* shadowCullData = nullptr;
};

struct LightScreenRecord
{
    Rectf rect;
    bool nonEmpty = false;
};

struct OffscreenLight
{
    int32_t index;
    float fade;
};

// The working lists of one camera's light culling, sized for the light list.
struct LocalLightLists
{
    dynamic_array<SharedLightData*> directional{kMemTempJobAlloc};
    dynamic_array<SharedLightData*> local{kMemTempJobAlloc};
    dynamic_array<Sphere> spheres{kMemTempJobAlloc};
    dynamic_array<LightScreenRecord> screens{kMemTempJobAlloc};
    dynamic_array<int32_t> visible{kMemTempJobAlloc};
    dynamic_array<OffscreenLight> offscreen{kMemTempJobAlloc};
};

// Usable lights of the list, in list order: directional ones to `directional`, spot and point lights
// to `local` with their spheres (a spot's radius covers its whole cone). Logs "Unsupported light type".
void SplitLightsForCulling(const LightList& list, uint32_t cameraCullingMask, LocalLightLists& lists);
// The main light first, then the other directional lights in list order.
void AddDirectionalActiveLights(const LocalLightLists& lists, ActiveLights& active);
// Culls the local lights in job ranges of at least 16 lights after `dependsOn`; the visible and
// off-screen lists are complete once the returned fence was waited for. Nothing runs without
// local lights.
void ScheduleLocalLightCulling(const LightCullingCamera& camera, LocalLightLists& lists, const JobSyncPoint& dependsOn,
                               JobSyncPoint& outFence);
// On-screen spot then point lights, then the off-screen ones (with the visible lights whose
// rectangle could not be computed).
void AddLocalActiveLights(const LightCullingCamera& camera, LocalLightLists& lists, ActiveLights& active);
// The viewport rectangle of a spot or point light's volume clipped to the space in front of the
// camera; false when it covers nothing.
bool ComputeLightScreenRect(const LightCullingCamera& camera, const SharedLightData& light, Rectf& rect);
