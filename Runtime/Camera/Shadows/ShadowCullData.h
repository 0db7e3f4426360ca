// What shadows need of the culled camera (ShadowCullData, one per camera cull with lights): its
// matrices, the frustum planes shadows are culled with (far plane at the shadow distance), the
// shadow distance and, with stable fit, the sphere the shadowed region is fitted to. Also the
// distance, sphere and fade values receivers use near the shadow distance.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Plane.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"

class Camera;
class Shader;
struct SceneCullingParameters;

enum ShadowProjection : int32_t
{
    kShadowProjectionCloseFit = 0,
    kShadowProjectionStableFit = 1
};

struct ShadowCullData
{
    const Camera* camera = nullptr;
    Matrix4x4f shadowClipToWorld;
    Matrix4x4f shadowWorldToClip;
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition;
    Vector3f viewDirection;
    float viewportWidth = 0.0f, viewportHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    // The far plane's distance term before a distance is added: the plane at distance D from the
    // camera is (-viewDirection, farPlaneOffset + D).
    float farPlaneOffset = 0.0f;
    // Left, right, bottom, top, near, far; the casters' far plane at the camera's far clip, the
    // camera planes' at the shadow distance.
    Plane casterBasePlanes[6];
    Plane cameraPlanes[6];
    Vector3f sphereCenter;
    float sphereRadius = 0.0f, sphereRadiusSquared = 0.0f;
    int32_t sphereValid = 0;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f, projectionFar = 0.0f;
    float distanceRatio = 0.0f;  // shadow distance / projection far
    const SceneCullingParameters* cullingParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
};

struct ShadowReplacement
{
    Shader* shader = nullptr;
    int32_t tag = -1;
};

// The quality level's shadow projection (close fit without quality settings).
int32_t GetShadowProjection();
// How far ahead of the camera the stable-fit sphere's centre lies, as a fraction of the shadow
// distance: 0.4 for orthographic cameras, else 0.4 x (1 - fieldOfView / 180) within 0..0.4.
float CalculateShadowSphereOffset(const Camera& camera, float fieldOfView);
float CalculateShadowSphereOffset(bool orthographic, float fieldOfView);
// With stable fit: the centre moved ahead of the camera position and distance the sphere's
// radius; 1. With close fit the outputs stay and the answer is 0.
int32_t CalculateShadowSphere(const Camera& camera, Vector3f& center, float& distance);
// (centre, 1) of the stable-fit sphere or (camera position, 0); distance and radius receive the
// shadow distance and the sphere's radius (the distance with close fit).
Vector4f GetShadowFadeCenterAndType(const Camera& camera, float& distance, float& radius);
// (1 - strength, far / distance, 1 / (0.2 distance), -(radius - 0.2 distance) / (0.2 distance)):
// receivers fade the shadow over the last fifth of the radius. (1 - strength, inf, 0, 1) for a
// radius of 0 or less.
Vector4f CalculateLightShadowData(const Camera& camera, float strength, float distance, float radius);

// Fills the record from the camera; camera planes from a standard projection when the camera's
// own is not a plain perspective from its position (oblique or custom projections).
void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, const ShadowReplacement& replacement,
                         const SceneCullingParameters* cullingParameters, ShadowCullData& out);
