// The camera's pixel rectangle, aspect, view, projection and clip matrices, and the conversions
// between world, screen and viewport coordinates.
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Screen/ScreenManager.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
    const float kEpsilon = 1e-7f;

    Vector4f Multiply(const Matrix4x4f& m, float x, float y, float z, float w) { return m.MultiplyVector4(Vector4f(x, y, z, w)); }
}

Rectf Camera::GetScreenViewportRect() const
{
    float width = 0.0f, height = 0.0f;
    if (const RenderTexture* target = PPtr<RenderTexture>(m_TargetTexture).Get())
    {
        // The target texture decides, also for a camera loaded with one, whose buffers are not
        // set until it first draws.
        width = float(target->GetWidth());
        height = float(target->GetHeight());
    }
    else if (m_TargetColorBuffers[0] != nullptr)
    {
        // A target texture hands its surfaces over as the colour buffers: a set buffer decides.
        width = float(m_TargetColorBuffers[0]->width);
        height = float(m_TargetColorBuffers[0]->height);
    }
    else if (const DisplayRecord* display = m_TargetDisplay != 0 ? QueryDisplayRecord(m_TargetDisplay) : nullptr)
    {
        // Another display the platform knows: its rendering size (asking prepares it for rendering).
        width = float(display->renderingWidth);
        height = float(display->renderingHeight);
    }
    else if (const ScreenManager* screen = GetScreenManager())
    {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    Rectf r(m_NormalizedViewPortRect.x * width, m_NormalizedViewPortRect.y * height, m_NormalizedViewPortRect.width * width,
            m_NormalizedViewPortRect.height * height);
    ClipRectToRect(r, Rectf(0.0f, 0.0f, width, height));
    return r;
}

PixelRect Camera::GetPixelRect() const { return RoundToPixelRect(GetScreenViewportRect()); }

void Camera::ResetAspect()
{
    const PixelRect rect = GetPixelRect();
    m_Aspect = rect.height != 0 ? float(rect.width) / float(rect.height) : 1.0f;
    m_ImplicitAspect = true;
    MarkProjectionDirty();
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_DirtyWorldToCameraMatrix && m_ImplicitWorldToCameraMatrix)
    {
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr;
        m_WorldToCameraMatrix = transform != nullptr ? flip * transform->GetWorldToLocalMatrixNoScale() : flip;
        m_DirtyWorldToCameraMatrix = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::MakeImplicitProjection(Matrix4x4f& out, float nearDistance) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize, m_OrthographicSize, nearDistance,
                     m_FarClip);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, nearDistance, m_FarClip);
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyProjectionMatrix && m_ImplicitProjectionMatrix)
    {
        MakeImplicitProjection(m_ProjectionMatrix, m_NearClip);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClipMatrix)
    {
        m_WorldToClipMatrix = GetProjectionMatrix() * GetWorldToCameraMatrix();
        m_DirtyWorldToClipMatrix = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

Matrix4x4f Camera::GetClipToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToClipMatrix(), inverse);
    return inverse;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
    m_DirtyWorldToCameraMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjectionMatrix = false;
    m_DirtyWorldToClipMatrix = true;
    // Without an oblique near plane it is also the projection the skybox and the deferred paths use.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_NonObliqueProjectionMatrix = matrix;
        m_ImplicitNonObliqueProjectionMatrix = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjectionMatrix = m_ImplicitNonObliqueProjectionMatrix = true;
    m_DirtyProjectionMatrix = m_DirtyNonObliqueProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

namespace
{
    // An explicit projection with an off-diagonal entry in its upper-left 3x3 part has no plain
    // near and far distances.
    bool HasShearedFrustum(const Matrix4x4f& p)
    {
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                if (row != column && p.Get(row, column) != 0.0f)
                    return true;
        return false;
    }
}

float Camera::GetNear() const
{
    if (m_ImplicitProjectionMatrix)
        return m_NearClip;
    const Matrix4x4f& p = m_ProjectionMatrix;
    if (HasShearedFrustum(p))
        return m_NearClip;
    const Vector3f n(p[3] + p[2], p[7] + p[6], p[11] + p[10]);
    return -(p[15] + p[14]) / Magnitude(n);
}

float Camera::GetFar() const
{
    if (m_ImplicitProjectionMatrix)
        return m_FarClip;
    const Matrix4x4f& p = m_ProjectionMatrix;
    if (HasShearedFrustum(p))
        return m_FarClip;
    const Vector3f f(p[3] - p[2], p[7] - p[6], p[11] - p[10]);
    return (p[15] - p[14]) / Magnitude(f);
}

Matrix4x4f Camera::GetSkyboxProjectionMatrix(float z) const
{
    Matrix4x4f result;
    if (m_ImplicitNonObliqueProjectionMatrix)
    {
        if (m_DirtyNonObliqueProjectionMatrix)
        {
            MakeImplicitProjection(m_NonObliqueProjectionMatrix, m_NearClip);
            m_DirtyNonObliqueProjectionMatrix = false;
        }
        MakeImplicitProjection(result, z);
        return result;
    }
    const Matrix4x4f& N = m_NonObliqueProjectionMatrix;
    const float n = m_NearClip;
    const float s = z / n;
    const float cx = 2.0f * n / N[0];
    const float cy = 2.0f * n / N[5];
    const float a = N[8] + 1.0f;
    const float b = N[9] + 1.0f;
    const float left = float(double(s * cx) * (double(a) / 2.0 - 1.0));
    const float right = s * cx * a / 2.0f;
    const float bottom = float(double(s * cy) * (double(b) / 2.0 - 1.0));
    const float top = s * cy * b / 2.0f;
    result.SetFrustum(left, right, bottom, top, z, m_FarClip);
    return result;
}

CameraMatrices Camera::GetCameraMatrices() const
{
    CameraMatrices matrices;
    matrices.worldToCamera = GetWorldToCameraMatrix();
    matrices.projection = GetProjectionMatrix();
    matrices.position = GetPosition();
    return matrices;
}

Camera::SavedMatrices Camera::SaveMatrices() const
{
    return SavedMatrices{GetWorldToCameraMatrix(), GetProjectionMatrix(), m_NonObliqueProjectionMatrix, m_ImplicitWorldToCameraMatrix,
                         m_ImplicitProjectionMatrix, m_ImplicitNonObliqueProjectionMatrix};
}

void Camera::RestoreMatrices(const SavedMatrices& saved)
{
    m_WorldToCameraMatrix = saved.worldToCamera;
    m_ProjectionMatrix = saved.projection;
    m_NonObliqueProjectionMatrix = saved.nonObliqueProjection;
    m_ImplicitWorldToCameraMatrix = saved.implicitWorldToCamera;
    m_ImplicitProjectionMatrix = saved.implicitProjection;
    m_ImplicitNonObliqueProjectionMatrix = saved.implicitNonOblique;
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = m_DirtyNonObliqueProjectionMatrix = true;
}

Vector3f Camera::GetPosition() const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* ok) const
{
    const Vector4f c = Multiply(GetWorldToClipMatrix(), p.x, p.y, p.z, 1.0f);
    if (std::fabs(c.w) <= kEpsilon)
    {
        if (ok != nullptr)
            *ok = false;
        return Vector3f::zero;
    }
    const PixelRect rect = GetPixelRect();
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    // The camera looks down its view space's -z: its forward in world space is -z of that space.
    const Vector3f forward = -cameraToWorld.GetAxisZ();
    if (ok != nullptr)
        *ok = true;
    return Vector3f(float(rect.x) + (c.x / c.w + 1.0f) * float(rect.width) * 0.5f,
                    float(rect.y) + (c.y / c.w + 1.0f) * float(rect.height) * 0.5f, Dot(p - cameraToWorld.GetPosition(), forward));
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& s, bool* ok) const
{
    if (ok != nullptr)
        *ok = false;
    const PixelRect rect = GetPixelRect();
    const float nx = (s.x - float(rect.x)) * 2.0f / float(rect.width) - 1.0f;
    const float ny = (s.y - float(rect.y)) * 2.0f / float(rect.height) - 1.0f;
    const Matrix4x4f clipToWorld = GetClipToWorldMatrix();
    const Vector4f q = Multiply(clipToWorld, nx, ny, 0.95f, 1.0f);
    if (std::fabs(q.w) <= kEpsilon)
        return Vector3f::zero;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f forward = -cameraToWorld.GetAxisZ();
    const Vector3f point = Vector3f(q.x, q.y, q.z) / q.w;
    const Vector3f d = point - position;
    const float w = Dot(d, forward);
    if (std::fabs(w) < 1e-6f)
        return Vector3f::zero;
    if (ok != nullptr)
        *ok = true;
    const bool orthographic = clipToWorld[3] == 0.0f && clipToWorld[7] == 0.0f && clipToWorld[11] == 0.0f && clipToWorld[15] == 1.0f;
    if (orthographic)
        return point + forward * (s.z - w);
    return position + d * (s.z / w);
}

CameraRay Camera::ScreenPointToRay(float x, float y) const
{
    const CameraRay fallback{GetPosition(), Vector3f(0.0f, 0.0f, 1.0f)};
    bool ok = false;
    const float nearDistance = GetNear();
    const Vector3f origin = ScreenToWorldPoint(Vector3f(x, y, nearDistance), &ok);
    if (!ok)
        return fallback;
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    if (m_Orthographic)
        return CameraRay{origin, Normalize(-cameraToWorld.GetAxisZ())};
    const Vector3f far = ScreenToWorldPoint(Vector3f(x, y, nearDistance + 1000.0f), &ok);
    if (!ok)
        return fallback;
    return CameraRay{origin, Normalize(far - origin)};
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p) const
{
    // The screen point uses the rounded pixel rectangle, the division the unrounded one.
    const Vector3f s = WorldToScreenPoint(p);
    const Rectf r = GetScreenViewportRect();
    return Vector3f((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& s) const
{
    const Rectf r = GetScreenViewportRect();
    return Vector3f((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& v) const
{
    const Rectf r = GetScreenViewportRect();
    return ScreenToWorldPoint(Vector3f(r.x + v.x * r.width, r.y + v.y * r.height, v.z));
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& v) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverse);
    const Vector4f q = Multiply(inverse, 2.0f * v.x - 1.0f, 2.0f * v.y - 1.0f, 2.0f * (v.z - GetNear()) / GetFar() - 1.0f, 1.0f);
    if (std::fabs(q.w) > kEpsilon)
        return Vector3f(q.x / q.w, q.y / q.w, v.z);
    return Vector3f(0.0f, 0.0f, v.z);
}

float Camera::GetFarPlaneWorldWidth() const
{
    const Rectf r = GetScreenViewportRect();
    const float far = GetFar();
    return Magnitude(ScreenToWorldPoint(Vector3f(r.x, r.y, far)) - ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, far)));
}

float Camera::GetShadowDistance() const
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float far = GetFar();
    return quality != nullptr ? std::min(far, quality->GetShadowDistance()) : far;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == kPathPlayerSetting)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetRenderingPath() : kPathForward;
    }
    if (path == kPathLegacyDeferred)
    {
        // Legacy deferred needs the capability, a camera that is not orthographic, render textures and a
        // projection without an oblique near plane.
        const GraphicsCaps& caps = GetGraphicsCaps();
        const Matrix4x4f& projection = GetProjectionMatrix();
        const bool oblique = projection[2] != 0.0f || projection[6] != 0.0f;
        return caps.hasPrePassLighting && caps.hasRenderTextures && !GetOrthographic() && !oblique ? path : kPathForward;
    }
    if (path == kPathDeferred)
    {
        // Deferred shading needs the capability (which this platform's devices never report), a
        // perspective camera, render textures and a projection that is not oblique.
        const GraphicsCaps& caps = GetGraphicsCaps();
        const Matrix4x4f& projection = GetProjectionMatrix();
        if (caps.hasDeferredShading && !GetOrthographic() && caps.hasRenderTextures && projection[2] == 0.0f && projection[6] == 0.0f)
            return kPathDeferred;
        return kPathForward;
    }
    return path;
}
