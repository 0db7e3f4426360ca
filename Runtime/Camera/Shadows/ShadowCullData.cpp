#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/Intersection.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/ViewMath.h"

namespace
{
Vector3f CameraForward(const Camera& camera)
{
    // The view looks down -z of camera space.
    return -camera.GetCameraToWorldMatrix().GetAxisZ();
}
}

int32_t GetShadowProjection()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().shadowProjection : kShadowProjectionCloseFit;
}

float CalculateShadowSphereOffset(const Camera& camera, float fieldOfView)
{
    return CalculateShadowSphereOffset(camera.GetOrthographic(), fieldOfView);
}

float CalculateShadowSphereOffset(bool orthographic, float fieldOfView)
{
    if (orthographic)
        return 0.4f;
    const float t = 1.0f - fieldOfView / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 0.4f;
    return 0.4f * t;
}

int32_t CalculateShadowSphere(const Camera& camera, Vector3f& center, float& distance)
{
    if (GetShadowProjection() != kShadowProjectionStableFit)
        return 0;
    const float d = camera.GetShadowDistance();
    const float k = CalculateShadowSphereOffset(camera, camera.GetFieldOfView());
    center = camera.GetPosition() + CameraForward(camera) * (k * d);
    distance = (1.0f - k) * d;
    return 1;
}

Vector4f GetShadowFadeCenterAndType(const Camera& camera, float& distance, float& radius)
{
    Vector3f center = camera.GetPosition();
    distance = camera.GetShadowDistance();
    radius = distance;
    const int32_t type = CalculateShadowSphere(camera, center, radius);
    return Vector4f(center.x, center.y, center.z, float(type));
}

Vector4f CalculateLightShadowData(const Camera& camera, float strength, float distance, float radius)
{
    if (!(radius > 0.0f))
        return Vector4f(1.0f - strength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    const float fade = 0.2f * distance;
    return Vector4f(1.0f - strength, camera.GetFar() / distance, 1.0f / fade, -(radius - fade) / fade);
}

void SetupShadowCullData(const Camera& camera, const Vector3f& cameraPosition, const ShadowReplacement& replacement,
                         const SceneCullingParameters* cullingParameters, ShadowCullData& out)
{
    // 1. The camera's values.
    out.camera = &camera;
    out.cameraPosition = cameraPosition;
    const Vector3f forward = CameraForward(camera);
    const float length = Magnitude(forward);
    out.viewDirection = length > 1e-5f ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    out.shadowDistance = camera.GetShadowDistance();
    out.projectionNear = camera.GetNear();
    out.projectionFar = camera.GetFar();
    out.distanceRatio = out.shadowDistance / out.projectionFar;
    const Rectf viewport = camera.GetScreenViewportRect();
    out.viewportWidth = viewport.width;
    out.viewportHeight = viewport.height;
    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + 32, out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.cullingParameters = cullingParameters;
    out.replacementShader = replacement.shader;
    out.replacementTag = replacement.tag;

    // 2-4. A projection that is not a plain perspective from the camera position (oblique near
    // planes, custom matrices) is replaced by the standard one of the camera's settings.
    out.cameraWorldToClip = camera.GetWorldToClipMatrix();
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(out.cameraWorldToClip, clipToWorld);
    Vector3f corners[8];
    GetFrustumCorners(clipToWorld, corners);
    const float nearDistance = camera.GetNear(), farDistance = camera.GetFar();
    bool standard = true;
    for (int i = 0; i < 4 && standard; ++i)
    {
        const Vector3f q = cameraPosition + (corners[i] - cameraPosition) * (farDistance / nearDistance);
        standard = SqrMagnitude(q - corners[4 + i]) <= 0.01f * SqrMagnitude(corners[4 + i] - corners[i]);
    }
    out.shadowWorldToClip = out.cameraWorldToClip;
    if (!standard)
    {
        Matrix4x4f projection;
        if (camera.GetOrthographic())
        {
            const float size = camera.GetOrthographicSize(), aspect = camera.GetAspect();
            projection.SetOrtho(-size * aspect, size * aspect, -size, size, nearDistance, farDistance);
        }
        else
            projection.SetPerspective(camera.GetFieldOfView(), camera.GetAspect(), nearDistance, farDistance);
        out.shadowWorldToClip = projection * camera.GetWorldToCameraMatrix();
    }
    InvertMatrix4x4Full(out.shadowWorldToClip, out.shadowClipToWorld);

    // 5. Near plane at the camera's near clip, far plane at the shadow distance.
    ExtractProjectionPlanes(out.shadowWorldToClip, out.cameraPlanes);
    const Vector3f& f = out.viewDirection;
    out.farPlaneOffset = Dot(f, cameraPosition);
    out.cameraPlanes[4] = Plane(f, -(out.farPlaneOffset + nearDistance));
    out.cameraPlanes[5] = Plane(-f, out.farPlaneOffset + out.shadowDistance);
    std::copy(out.cameraPlanes, out.cameraPlanes + 6, out.casterBasePlanes);
    out.casterBasePlanes[5].distance = out.farPlaneOffset + farDistance;

    // 6. The shadow sphere; close fit keeps the unbounded one and flag 0.
    out.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    out.sphereRadius = 1e15f;
    out.sphereValid = CalculateShadowSphere(camera, out.sphereCenter, out.sphereRadius);
    out.sphereRadiusSquared = out.sphereRadius * out.sphereRadius;
}
