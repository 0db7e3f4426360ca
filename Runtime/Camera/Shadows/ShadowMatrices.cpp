#include "Runtime/Camera/Shadows/ShadowMatrices.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/LODGroupManager.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Foundation/Math/MathUtility.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Lighting/SharedLightData.h"

namespace
{
void Grow(MinMaxAABB& box, const AABB& bounds)
{
    box.m_Min = Min(box.m_Min, bounds.GetMin());
    box.m_Max = Max(box.m_Max, bounds.GetMax());
}

MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b) { return MinMaxAABB(Min(a.m_Min, b.m_Min), Max(a.m_Max, b.m_Max)); }

float NodeLODFade(const SceneCullingParameters& p, const SceneNode& node)
{
    if (node.lodMask == 0 || node.lodGroupManagerIndex >= p.lodDataCount)
        return 0.0f;
    const LODDataArrayEntry& lod = p.lodDataArray[node.lodGroupManagerIndex];
    if (lod.masks == nullptr || node.lodGroupIndex >= lod.count)
        return 0.0f;
    return GetLODFade(node.lodGroupIndex, node.lodMask, lod.masks, lod.fades);
}

// The subshader of a slot's material: its shader's active one; with a replacement shader its
// subshader 0 without a tag, else the one whose tag has the material's value (-1: none).
int32_t ChooseCasterSubShader(const ShadowCullData& camera, const RenderNodeMaterial& slot, Shader*& shader)
{
    Shader* replacement = camera.replacementShader;
    if (replacement == nullptr)
    {
        shader = slot.material->shader;
        return shader != nullptr ? shader->GetActiveSubShaderIndex() : -1;
    }
    shader = replacement;
    if (camera.replacementTag < 0)
        return 0;
    if (slot.tagValue < 0)
        return -1;
    return replacement->GetSubShaderWithTagValue(camera.replacementTag, slot.tagValue);
}

void CollectCasters(ShadowMapJobHeader& h)
{
    const SceneCullingParameters& p = h.cullResults->sceneCullingParameters;
    const bool directional = h.lightType == kLightDirectional;
    MinMaxAABB inView = EmptyShadowBounds(), others = EmptyShadowBounds();
    for (size_t n = 0; n < h.renderNodes.size(); ++n)
    {
        const RenderNode& node = h.renderNodes[n];
        const RendererList& list = p.rendererLists[node.listIndex];
        const AABB& bounds = list.bounds[node.rendererIndex];
        const bool visible = directional && IntersectAABBFrustum(bounds, h.cameraData.casterBasePlanes);
        const RenderNodeMaterial* materials = h.renderNodes.GetMaterials(node);
        const int32_t* subsets = h.renderNodes.GetSubsetIndices(node);
        const int64_t first = int64_t(h.casterPasses.size());
        for (int32_t slot = 0; slot < node.materialCount; ++slot)
        {
            if (materials[slot].material == nullptr)
                continue;
            Shader* shader = nullptr;
            const int32_t subShader = ChooseCasterSubShader(h.cameraData, materials[slot], shader);
            if (subShader < 0)
                continue;
            int32_t passIndex = 0;
            if (shader->GetShadowCasterPassToUse(subShader, passIndex) == nullptr)
                continue;
            h.casterPasses.push_back(ShadowCasterPass{subsets[slot], subShader, shader, materials[slot].material});
        }
        const int64_t end = int64_t(h.casterPasses.size());
        if (end == first)
            continue;
        const float fade = NodeLODFade(p, list.nodes[node.rendererIndex]);
        h.casters.push_back(ShadowCasterEntry{&bounds, fade, uint32_t(n), 1, first, end});
        Grow(visible ? inView : others, bounds);
    }
    h.casterBounds = IsShadowBoundsEmpty(inView) ? Union(inView, others) : inView;
}

void SetupSpotMatrices(ShadowMapJobHeader& h, const SharedLightData& light)
{
    const float nearDistance = CalculateShadowProjectionNear(light.m_Shadows.m_NearPlane, h.range);
    h.spotProjection.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, nearDistance, h.range);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    h.spotView = flip * light.m_WorldToLight;
    h.worldToShadow[0] = GetShadowTextureMatrix() * h.spotProjection * h.spotView;
}

void SetupPointMatrices(ShadowMapJobHeader& h, const SharedLightData& light)
{
    // Right, up and back of each face, which looks along +x, -x, +y, -y, +z, -z.
    static const float kFaces[6][3][3] = {{{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
                                          {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                          {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    const float nearDistance = CalculateShadowProjectionNear(light.m_Shadows.m_NearPlane, h.range);
    Matrix4x4f translate;
    translate.SetTranslate(-h.lightPosition);
    for (int f = 0; f < 6; ++f)
    {
        const Vector3f right(kFaces[f][0][0], kFaces[f][0][1], kFaces[f][0][2]);
        const Vector3f up(kFaces[f][1][0], kFaces[f][1][1], kFaces[f][1][2]);
        const Vector3f back(kFaces[f][2][0], kFaces[f][2][1], kFaces[f][2][2]);
        Matrix4x4f basis;
        basis.SetBasisTransposed(right, up, back);
        h.faceViews[f] = basis * translate;
        h.faceProjections[f].SetPerspective(90.0f, 1.0f, nearDistance, h.range * 1.01f);
        h.faceDirections[f] = -back;
    }
}

// How far the stable-fit sphere of the whole shadowed range reaches relative to the shadow
// distance along the frustum's corner ray.
float StableFitScale(const ShadowMapJobHeader& h, Matrix4x4f& inverseProjection)
{
    const float nearDistance = h.cameraData.projectionNear, farDistance = h.cameraData.projectionFar;
    Matrix4x4f projection;
    if (h.cameraOrthographic)
    {
        const float size = h.cameraOrthographicSize;
        projection.SetOrtho(-size * h.cameraAspect, size * h.cameraAspect, -size, size, nearDistance, farDistance);
    }
    else
        projection.SetPerspective(h.cameraFieldOfView, h.cameraAspect, nearDistance, farDistance);
    InvertMatrix4x4Full(projection, inverseProjection);
    const Vector4f corner = inverseProjection.MultiplyVector4(Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    if (!(std::fabs(corner.w) > 1e-7f))
        return 1.0f;
    const float r = Magnitude(Vector3f(corner.x, corner.y, corner.z) / corner.w) / farDistance;
    const float k = CalculateShadowSphereOffset(h.cameraOrthographic, h.cameraFieldOfView);
    return (k + std::sqrt(k * k + (1.0f - k) * (1.0f - k) * r * r - k * k * r * r)) / (r * r);
}

// Leaves an invalid cascade with the matrices of an empty map.
void MakeEmptyCascade(ShadowCascadeInfo& cascade)
{
    cascade.lightToWorld.SetIdentity();
    cascade.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
}

void FitCascade(ShadowMapJobHeader& h, int c, const SharedLightData& light)
{
    ShadowCascadeInfo& cascade = h.cascades[c];
    cascade = ShadowCascadeInfo();
    cascade.worldToShadow.SetIdentity();
    cascade.sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    if (IsShadowBoundsEmpty(h.casterBounds))
    {
        MakeEmptyCascade(cascade);
        return;
    }
    // The shadowed range as a fraction e of the frustum from near to far.
    const ShadowCullData& camera = h.cameraData;
    const float nearDistance = camera.projectionNear, farDistance = camera.projectionFar, sd = camera.shadowDistance;
    const bool stable = h.shadowProjection == kShadowProjectionStableFit;
    const bool close = h.shadowProjection == kShadowProjectionCloseFit;
    Matrix4x4f inverseProjection;
    const float scale = stable ? StableFitScale(h, inverseProjection) : 1.0f;
    const float e = (sd * scale - nearDistance) / (farDistance - nearDistance);
    if (!(e > 1e-5f))
        return;
    const float a = e * h.splitFractions[c], b = e * h.splitFractions[c + 1];
    cascade.splitStart = nearDistance + (farDistance - nearDistance) * a;
    cascade.splitEnd = nearDistance + (farDistance - nearDistance) * b;
    Vector3f corners[8], slice[8];
    GetFrustumCorners(stable ? inverseProjection : camera.shadowClipToWorld, corners);
    GetFrustumSlice(corners, slice, a, b);

    const Vector3f right = light.GetRight(), up = light.GetUp(), forward = light.GetForward();
    std::vector<Vector3f> hull;
    if (close)
    {
        CalculateFocusedHull(slice, forward, h.receiverBounds, hull);
        if (hull.empty())
        {
            MakeEmptyCascade(cascade);
            return;
        }
    }

    // The light frame: its origin behind the casters, the depth range over casters and receivers.
    const Vector3f casterCenter = (h.casterBounds.m_Min + h.casterBounds.m_Max) * 0.5f;
    const float halfDiagonal = Magnitude(h.casterBounds.m_Max - h.casterBounds.m_Min) * 0.5f;
    const Vector3f origin = casterCenter - forward * (1.2f * halfDiagonal);
    const MinMaxAABB both = Union(h.casterBounds, h.receiverBounds);
    Vector3f boxCorners[8];
    GetMinMaxAABBCorners(both, boxCorners);
    float dmin = kInfinity, dmax = -kInfinity;
    for (const Vector3f& corner : boxCorners)
    {
        const float d = Dot(corner - origin, forward);
        dmin = std::min(dmin, d);
        dmax = std::max(dmax, d);
    }
    const float depthCenter = (dmin + dmax) * 0.5f, halfDepth = (dmax - dmin) * 0.5f;

    // The extent across the light, relative to the origin.
    float xmin = kInfinity, xmax = -kInfinity, ymin = kInfinity, ymax = -kInfinity;
    auto extend = [&](const Vector3f& point) {
        const Vector3f d = point - origin;
        xmin = std::min(xmin, Dot(d, right));
        xmax = std::max(xmax, Dot(d, right));
        ymin = std::min(ymin, Dot(d, up));
        ymax = std::max(ymax, Dot(d, up));
    };
    float width, height;
    if (stable)
    {
        Vector3f center;
        float radius;
        CalculateBoundingSphere(slice, center, radius);
        cascade.splitEnd = std::min(std::fabs(center.z) + radius, sd);
        const Vector3f worldCenter = h.cameraToWorld.MultiplyPoint3(center);
        cascade.sphereCenter = worldCenter;
        cascade.sphereRadius = radius;
        const Vector3f d = worldCenter - origin;
        xmin = Dot(d, right) - radius;
        xmax = Dot(d, right) + radius;
        ymin = Dot(d, up) - radius;
        ymax = Dot(d, up) + radius;
        width = height = 2.0f * radius;
    }
    else
    {
        if (close)
            for (const Vector3f& point : hull)
                extend(point);
        else
            for (const Vector3f& point : slice)
                extend(point);
        width = xmax - xmin;
        height = ymax - ymin;
    }
    // Several cascades keep five texels of border on each side of their tile.
    if (h.cascadeCount >= 2)
    {
        width += width / float(h.tileWidth) * 10.0f;
        height += height / float(h.tileHeight) * 10.0f;
    }
    cascade.texelSizeX = width / float(h.tileWidth);
    cascade.texelSizeY = height / float(h.tileHeight);

    // Snapped to whole texels across the light so that a moving camera does not crawl the edges.
    const Vector3f p = origin + right * ((xmin + xmax) * 0.5f) + up * ((ymin + ymax) * 0.5f) + forward * depthCenter;
    const double pr = double(p.x) * right.x + double(p.y) * right.y + double(p.z) * right.z;
    const double pu = double(p.x) * up.x + double(p.y) * up.y + double(p.z) * up.z;
    const Vector3f position = p - right * float(std::fmod(pr, double(cascade.texelSizeX))) -
                              up * float(std::fmod(pu, double(cascade.texelSizeY))) - forward * (1.1f * halfDepth);
    cascade.lightToWorld.SetBasisAndPosition(position, right, up, forward);

    cascade.projectionNear = 0.1f * halfDepth - std::max(h.shadowNearPlaneOffset, 0.0f);
    cascade.projectionFar = 2.2f * halfDepth;
    cascade.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, cascade.projectionNear, cascade.projectionFar);
    Matrix4x4f lookingDown;
    lookingDown.SetBasisAndPosition(position, right, up, -forward);
    InvertMatrix4x4Full(lookingDown, cascade.view);
    cascade.viewProjection = cascade.projection * cascade.view;
    cascade.worldToShadow = GetShadowTextureMatrix() * cascade.viewProjection;
    cascade.valid = 1;
}

void SetupDirectionalMatrices(ShadowMapJobHeader& h, const SharedLightData& light)
{
    h.atlasColumns = h.cascadeCount == 1 ? 1 : 2;
    h.atlasRows = h.cascadeCount == 4 ? 2 : 1;
    h.tileWidth = h.width / h.atlasColumns;
    h.tileHeight = h.height / h.atlasRows;
    for (int c = 0; c < h.cascadeCount; ++c)
    {
        FitCascade(h, c, light);
        const ShadowCascadeInfo& cascade = h.cascades[c];
        if (cascade.valid)
            h.worldToShadow[c] = cascade.worldToShadow;
        else
            h.worldToShadow[c].SetIdentity();
        h.splitSpheres[c] = Vector4f(cascade.sphereCenter.x, cascade.sphereCenter.y, cascade.sphereCenter.z,
                                     cascade.sphereRadius * cascade.sphereRadius);
        h.cascadesDone = c + 1;
    }
    CalculateCasterCascadeMasks(h.casters, h.cascades, h.cascadeCount, h.shadowProjection, h.cameraOrthographic, light.GetRight(),
                                light.GetUp(), light.GetForward(), h.cameraData);

    // Each cascade's matrix into its tile; slots of invalid or missing cascades take the first
    // valid cascade's (slot 3's when there is none).
    int firstValid = -1;
    for (int c = 0; c < h.cascadeCount; ++c)
    {
        if (!h.cascades[c].valid)
        {
            h.worldToShadow[c].SetZero();
            continue;
        }
        const int column = c % h.atlasColumns, row = c / h.atlasColumns;
        Matrix4x4f tile;
        tile.SetScale(Vector3f(1.0f / float(h.atlasColumns), 1.0f / float(h.atlasRows), 1.0f));
        tile.Get(0, 3) = float(column) / float(h.atlasColumns);
        tile.Get(1, 3) = float(row) / float(h.atlasRows);
        h.worldToShadow[c] = tile * h.cascades[c].worldToShadow;
        if (firstValid < 0)
            firstValid = c;
    }
    const Matrix4x4f fallback = h.worldToShadow[firstValid >= 0 ? firstValid : kMaxShadowCascades - 1];
    for (int c = 0; c < kMaxShadowCascades; ++c)
        if (c >= h.cascadeCount || !h.cascades[c].valid)
            h.worldToShadow[c] = fallback;
}
}

float CalculateShadowProjectionNear(float nearPlane, float range) { return std::max(nearPlane, std::min(0.01f * range, 0.1f)); }

void CalculateCasterCascadeMasks(dynamic_array<ShadowCasterEntry>& casters, const ShadowCascadeInfo* cascades, int32_t count,
                                 int32_t shadowProjection, bool orthographic, const Vector3f& right, const Vector3f& up,
                                 const Vector3f& direction, const ShadowCullData& camera)
{
    const bool stable = shadowProjection == kShadowProjectionStableFit;
    if (count == 1 && !stable)
        return;
    ShadowCasterCullPlanes planes[kMaxShadowCascades];
    Vector3f circles[kMaxShadowCascades];
    const Vector3f& f = camera.viewDirection;
    for (int c = 0; c < count; ++c)
    {
        const ShadowCascadeInfo& cascade = cascades[c];
        if (!cascade.valid)
            continue;
        circles[c] = Vector3f(Dot(cascade.sphereCenter, right), Dot(cascade.sphereCenter, up), cascade.sphereRadius);
        if (count == 1)
            continue;
        Plane frustum[6];
        std::copy(camera.cameraPlanes, camera.cameraPlanes + 6, frustum);
        frustum[4] = Plane(f, -(camera.farPlaneOffset + cascade.splitStart));
        frustum[5] = Plane(-f, camera.farPlaneOffset + cascade.splitEnd);
        const uint8_t skip[6] = {1, 1, 1, 1, uint8_t(c == 0 ? 1 : 0), uint8_t(c == count - 1 ? 1 : 0)};
        CalculateShadowCasterCullPlanes(orthographic, frustum, camera.shadowClipToWorld, camera.cameraPosition, kLightDirectional, direction,
                                        planes[c], skip, cascade.splitStart / camera.projectionNear,
                                        cascade.splitEnd / camera.projectionFar);
    }
    for (ShadowCasterEntry& entry : casters)
    {
        int32_t mask = (1 << count) - 1;
        const AABB& bounds = *entry.bounds;
        if (stable)
            for (int c = 0; c < count; ++c)
            {
                if (!cascades[c].valid)
                    continue;
                const float dx = Dot(bounds.m_Center, right) - circles[c].x, dy = Dot(bounds.m_Center, up) - circles[c].y;
                const float reach = Magnitude(bounds.m_Extent) + circles[c].z;
                if (dx * dx + dy * dy > reach * reach)
                    mask &= ~(1 << c);
            }
        if (count > 1)
            for (int c = 0; c < count; ++c)
                if (cascades[c].valid && (mask & (1 << c)) != 0 && !IntersectAABBPlanes(bounds, planes[c].planes, planes[c].count))
                    mask &= ~(1 << c);
        entry.cascadeMask = mask;
    }
}

void CalculateShadowMatricesJob(void* userData)
{
    ShadowMapJobHeader& h = *static_cast<ShadowMapJobHeader*>(userData);
    const SharedLightData& light = *h.activeLight->light;
    h.lightPosition = light.m_WorldPosition;
    h.lightDirection = light.GetDirection();
    h.range = light.m_Range;
    h.shadowType = light.m_Shadows.m_Type;
    h.bias = light.m_Shadows.m_Bias;
    h.normalBias = light.m_Shadows.m_NormalBias;
    h.lightType = light.m_Type;
    CollectCasters(h);
    if (h.casters.empty())
        return;
    switch (h.lightType)
    {
        case kLightSpot: SetupSpotMatrices(h, light); break;
        case kLightPoint: SetupPointMatrices(h, light); break;
        case kLightDirectional: SetupDirectionalMatrices(h, light); break;
        default: break;
    }
}
