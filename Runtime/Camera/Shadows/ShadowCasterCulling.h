// Culling of shadow casters: the planes that bound every point that can cast a shadow into the
// camera's shadowed region for one light (the frustum planes the light faces, and planes through
// the frustum's silhouette edges as the light sees them), and the jobs that test each renderer
// list against them, filling a shadowed light's five caster index lists.
#pragma once
#include <cstdint>
#include "Runtime/Camera/Culling/CullResults.h"

struct ActiveLight;
struct ShadowCullData;

constexpr int kMaxShadowCasterCullPlanes = 10;
// Renderer-list ranges of at least this many nodes per caster job.
constexpr uint64_t kMinimumNodesPerShadowCasterRange = 4096;

struct ShadowCasterCullPlanes
{
    Plane planes[kMaxShadowCasterCullPlanes];
    int32_t count = 0;
};

// planes: left, right, bottom, top, near, far of the region. lightVector: a directional light's
// forward direction, else the light's position. skip: planes (by index) neither added nor used for
// edges; null skips none. Edge corners come from clipToWorld; for a perspective camera near-side
// corners are moved along their rays from the camera by nearScale, far-side ones by farScale.
void CalculateShadowCasterCullPlanes(bool orthographic, const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                                     int32_t lightType, const Vector3f& lightVector, ShadowCasterCullPlanes& out, const uint8_t skip[6],
                                     float nearScale, float farScale);

// The caster planes and the culling parameters of one shadowed light, and its lists sized to the
// renderer lists.
void PrepareLightShadowCullParameters(const ActiveLight& light, const ShadowCullData& cullData, SceneCullingParameters& out,
                                      ShadowedLight& shadowed);
// Schedules the caster culling of the first `count` shadowed lights (the directional ones);
// nothing for 0 lights, the vertex-lit path or without the camera's shadow record.
void CullShadowCasters(size_t count, const SceneCullingParameters& cameraParameters, CullResults& results);
// The same for the shadowed lights [first, end) added after light culling (spot and point lights).
void CullShadowCastersForExtraLights(size_t first, size_t end, CullResults& results);
// Hands the renderers of the light's caster lists, one array per renderer type, to the callbacks
// registered for their type (with the render manager's current camera).
void PrepareShadowCastersByRendererType(const ShadowedLight& light, const ShadowCullData& cullData);
