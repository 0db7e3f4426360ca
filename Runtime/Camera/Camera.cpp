#include "Runtime/Camera/Camera.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/CameraTransfer.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderCameras.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"

namespace
{
    const ColorRGBA kDefaultBackground(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    // Set at class initialisation on the main thread.
    int32_t s_HDRKeyword = -1;
    int32_t s_ColorSpaceGammaKeyword = -1;

    // What the asset layer below asks of cameras (Runtime/Graphics/RenderCameras.h). The render
    // manager's parts answer as if there were no camera while it does not exist.
    Camera* CurrentRenderCamera()
    {
        RenderManager* manager = GetRenderManagerPtr();
        return manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    }

    void RenderSurfaceReleased(RenderSurface* surface, Object* renderTexture)
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->OnRenderSurfaceReleased(surface, renderTexture);
    }

    void RenderTextureDestroyed(Object* renderTexture)
    {
        if (RenderManager* manager = GetRenderManagerPtr())
            manager->OnRenderTextureDestroyed(renderTexture);
    }

    const RenderCameraFunctions kRenderCameraFunctions = {
        &CurrentRenderCamera,
        [](const Camera& camera) { return camera.GetWorldToCameraMatrix(); },
        [](const Camera& camera) { return camera.GetWorldToClipMatrix(); },
        [](const Camera& camera) { return camera.GetCameraToWorldMatrix(); },
        [](const Camera& camera) { return camera.GetCullingMask(); },
        [](const Camera& camera) { return camera.HasResolvedTargetTexture(); },
        [](const Camera& camera) { return camera.GetScreenViewportRect(); },
        &RenderSurfaceReleased,
        &RenderTextureDestroyed,
    };
}

Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ClearFlags(kClearSkybox),
      m_BackGroundColor(kDefaultBackground),
      m_NormalizedViewPortRect(0.0f, 0.0f, 1.0f, 1.0f),
      m_NearClip(0.3f),
      m_FarClip(1000.0f),
      m_FieldOfView(60.0f),
      m_Orthographic(false),
      m_OrthographicSize(5.0f),
      m_Depth(0.0f),
      m_RenderingPath(kPathPlayerSetting),
      m_TargetTexture(0),
      m_TargetDisplay(0),
      m_TargetEye(3),
      m_HDR(false),
      m_OcclusionCulling(true),
      m_StereoConvergence(10.0f),
      m_StereoSeparation(0.022f),
      m_StereoMirrorMode(false),
      m_EventMask(0xFFFFFFFFu),
      m_Aspect(1.0f),
      m_ImplicitAspect(true),
      m_ImplicitFieldOfView(true),
      m_DirtyWorldToCameraMatrix(true),
      m_DirtyProjectionMatrix(true),
      m_DirtyWorldToClipMatrix(true),
      m_DirtyNonObliqueProjectionMatrix(true),
      m_ImplicitWorldToCameraMatrix(true),
      m_ImplicitProjectionMatrix(true),
      m_ImplicitNonObliqueProjectionMatrix(true),
      m_ImplicitStereoViewMatrices(true),
      m_ImplicitStereoProjectionMatrices(true),
      m_StereoViewMode(1),
      m_TargetColorBuffers{},
      m_TargetColorBufferCount(1),
      m_TargetDepthBuffer(nullptr),
      m_TargetColorBufferTextures{},
      m_CurrentTargetTexture(nullptr),
      m_ReplacementShader(0),
      m_LayerCullDistances{},
      m_LayerCullSpherical(false),
      m_OpaqueSortMode(0),
      m_TransparencySortMode(0),
      m_DepthTextureMode(0),
      m_ClearStencilAfterLightingPass(false),
      m_UsingHDR(false),
      m_IsRendering(false),
      m_IsRenderingStereo(false),
      m_IsCulling(false),
      m_RenderLoop(nullptr),
      m_ShadowCache(VEXEL_NEW(ShadowMapCache, kMemShadow)),
      m_DepthTexture(nullptr),
      m_DepthNormalsTexture(nullptr)
{
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_UpdateNode.owner = nullptr;
}

Camera::~Camera()
{
    DestroyRenderLoop();
    VEXEL_DELETE(m_ShadowCache, kMemShadow);
}

RenderLoop* Camera::GetRenderLoop()
{
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    if (m_RenderLoop == nullptr && functions != nullptr)
        m_RenderLoop = functions->create(*this);
    return m_RenderLoop;
}

void Camera::DestroyRenderLoop()
{
    if (m_RenderLoop == nullptr)
        return;
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    VEXEL_ASSERT(functions != nullptr);
    if (functions != nullptr)
        functions->destroy(m_RenderLoop);
    m_RenderLoop = nullptr;
}

bool Camera::GetUsingHDR() const
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !m_HDR)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t format = device->GetDefaultHDRRenderTextureFormat();
    if (format < 0 || format >= kRenderTextureFormatCount || !caps.supportsRenderTextureFormat[format])
        return false;
    const int path = GetRenderingPath();
    if (path == kPathDeferred && !caps.hasDeferredShadingHDR)
        return false;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool antiAliasing = quality != nullptr && quality->GetCurrent().antiAliasing != 0;
    return !antiAliasing || path == kPathLegacyDeferred || path == kPathDeferred;
}

void Camera::InitializeClass()
{
    RegisterMessageHandler(kClassID, kMsgOnTransformChanged, &MemberMessageHandler<Camera, &Camera::OnTransformChanged>, kMessageParamInt);
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    // The camera module's keywords; the render set-up switches the last two.
    ShaderKeywordMap::Create("SOFTPARTICLES_ON");
    s_HDRKeyword = ShaderKeywordMap::Create("VEXEL_HDR_ON");
    s_ColorSpaceGammaKeyword = ShaderKeywordMap::Create("VEXEL_COLORSPACE_GAMMA");
    // Every camera the asset layer meets is of this class; the table stays valid for the process.
    SetRenderCameraFunctions(&kRenderCameraFunctions);
}

int32_t Camera::GetHDRKeyword() { return s_HDRKeyword; }
int32_t Camera::GetColorSpaceGammaKeyword() { return s_ColorSpaceGammaKeyword; }

void Camera::OnTransformChanged(MessageData&)
{
    m_DirtyWorldToCameraMatrix = true;
    m_DirtyWorldToClipMatrix = true;
}

void Camera::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    DestroyRenderLoop();
    // The command buffers and the LOD-group managers come with their subsystems; a camera still
    // registered leaves the lists here.
    if (RenderManager* manager = GetRenderManagerPtr())
        if (IsAddedToManager())
            manager->RemoveCamera(this);
}

void Camera::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & 1) == 0 && IsAddedToManager())
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            manager->RemoveCamera(this);
            manager->AddCamera(this);
        }
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, int32_t(kPathPlayerSetting), int32_t(kPathDeferred));
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_ClearFlags = kClearSkybox;
    m_BackGroundColor = kDefaultBackground;
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = kPathPlayerSetting;
    m_TargetTexture = 0;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    m_HDR = false;
    m_Aspect = 1.0f;
    m_OpaqueSortMode = m_TransparencySortMode = 0;
    m_DirtyWorldToCameraMatrix = m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = true;
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f::zero;
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::CopyFrom(const Camera& other)
{
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr)
    {
        if (const Transform* source = other.GetGameObjectPtr() != nullptr ? other.GetGameObjectPtr()->GetTransformPtr() : nullptr)
        {
            transform->SetLocalScale(source->GetLocalScale());
            transform->SetPosition(source->GetPosition());
            transform->SetRotation(Normalize(source->GetRotation()));
        }
    }
    if (GetGameObjectPtr() != nullptr && other.GetGameObjectPtr() != nullptr)
        GetGameObjectPtr()->SetLayer(other.GetGameObjectPtr()->GetLayer());

    m_ClearFlags = other.m_ClearFlags;
    m_BackGroundColor = other.m_BackGroundColor;
    m_NormalizedViewPortRect = other.m_NormalizedViewPortRect;
    m_CullingMask = other.m_CullingMask;
    m_EventMask = other.m_EventMask;
    m_Depth = other.m_Depth;
    m_Velocity = other.m_Velocity;
    m_LastPosition = other.m_LastPosition;
    m_OrthographicSize = other.m_OrthographicSize;
    m_FieldOfView = other.m_FieldOfView;
    m_NearClip = other.m_NearClip;
    m_FarClip = other.m_FarClip;
    m_Aspect = other.m_Aspect;
    m_WorldToCameraMatrix = other.m_WorldToCameraMatrix;
    m_ProjectionMatrix = other.m_ProjectionMatrix;
    m_WorldToClipMatrix = other.m_WorldToClipMatrix;
    m_DirtyWorldToCameraMatrix = other.m_DirtyWorldToCameraMatrix;
    m_DirtyProjectionMatrix = other.m_DirtyProjectionMatrix;
    m_DirtyWorldToClipMatrix = other.m_DirtyWorldToClipMatrix;
    m_ImplicitWorldToCameraMatrix = other.m_ImplicitWorldToCameraMatrix;
    m_ImplicitProjectionMatrix = other.m_ImplicitProjectionMatrix;
    m_ImplicitAspect = other.m_ImplicitAspect;
    m_ImplicitFieldOfView = other.m_ImplicitFieldOfView;
    m_Orthographic = other.m_Orthographic;
    m_TargetTexture = other.m_TargetTexture;
    m_CurrentTargetTexture = other.m_CurrentTargetTexture;
    m_TargetColorBufferCount = other.m_TargetColorBufferCount;
    std::copy(std::begin(other.m_TargetColorBuffers), std::end(other.m_TargetColorBuffers), m_TargetColorBuffers);
    std::copy(std::begin(other.m_TargetColorBufferTextures), std::end(other.m_TargetColorBufferTextures), m_TargetColorBufferTextures);
    m_TargetDepthBuffer = other.m_TargetDepthBuffer;
    m_ReplacementShader = other.m_ReplacementShader;
    m_ReplacementTag = other.m_ReplacementTag;
    m_DepthTextureMode = other.m_DepthTextureMode;
    m_ClearStencilAfterLightingPass = other.m_ClearStencilAfterLightingPass;
    m_StereoSeparation = other.m_StereoSeparation;
    m_StereoConvergence = other.m_StereoConvergence;
    m_StereoMirrorMode = other.m_StereoMirrorMode;
    m_TargetDisplay = other.m_TargetDisplay;
    m_TargetEye = other.m_TargetEye;
    m_RenderingPath = other.m_RenderingPath;
    std::copy(std::begin(other.m_LayerCullDistances), std::end(other.m_LayerCullDistances), m_LayerCullDistances);
    m_OpaqueSortMode = other.m_OpaqueSortMode;
    m_TransparencySortMode = other.m_TransparencySortMode;
    m_LayerCullSpherical = other.m_LayerCullSpherical;
    m_OcclusionCulling = other.m_OcclusionCulling;
    m_StereoViewMode = other.m_StereoViewMode;
}

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    m_ImplicitFieldOfView = false;
    MarkProjectionDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    MarkProjectionDirty();
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    if (GetGameObjectPtr() != nullptr && GetGameObjectPtr()->IsActiveInHierarchy() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

bool Camera::HasResolvedTargetTexture() const { return m_TargetTexture != 0 && PPtr<Object>(m_TargetTexture).Get() != nullptr; }

void Camera::SetTargetTexture(Object* texture, RenderSurface* color, RenderSurface* depth)
{
    if (texture != nullptr)
    {
        Object* owner = texture;
        SetTargetBuffers(texture, 1, &color, depth, &owner);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    RenderSurface* backColor = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    RenderSurface* backDepth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    Object* noOwner = nullptr;
    SetTargetBuffers(nullptr, 1, &backColor, backDepth, &noOwner);
}

void Camera::SetTargetBuffers(Object* texture, int32_t count, RenderSurface* const* colors, RenderSurface* depth, Object* const* owners)
{
    count = std::clamp(count, int32_t(0), int32_t(kMaxColorBuffers));
    const InstanceID id = texture != nullptr ? texture->GetInstanceID() : 0;
    if (id == m_TargetTexture)
    {
        if (id != 0)
            return;
        bool same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
        for (int32_t i = 0; same && i < count; ++i)
            same = colors[i] == m_TargetColorBuffers[i];
        if (same)
            return;
    }

    const bool drewToDisplay = !HasResolvedTargetTexture() && m_TargetColorBufferTextures[0] == nullptr;
    RenderManager* manager = GetRenderManagerPtr();
    const InstanceID current = manager != nullptr ? manager->GetCurrentCameraID() : 0;

    m_TargetTexture = id;
    for (int32_t i = 0; i < kMaxColorBuffers; ++i)
    {
        m_TargetColorBuffers[i] = i < count ? colors[i] : nullptr;
        m_TargetColorBufferTextures[i] = i < count ? owners[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;

    if (m_ImplicitAspect)
        ResetAspect();
    if (IsAddedToManager() && manager != nullptr)
    {
        manager->RemoveCamera(this);
        manager->AddCamera(this);
    }
    if (manager != nullptr && current == GetInstanceID() && !drewToDisplay && (id != 0 || m_TargetColorBufferTextures[0] != nullptr))
        manager->SetCurrentCamera(this);
}

void Camera::OnRenderSurfaceReleased(RenderSurface* surface, Object* texture)
{
    bool ownBuffer = surface != nullptr && surface == m_TargetDepthBuffer;
    for (int32_t i = 0; !ownBuffer && surface != nullptr && i < m_TargetColorBufferCount; ++i)
        ownBuffer = m_TargetColorBuffers[i] == surface;
    const bool ownTexture = texture != nullptr && texture->GetInstanceID() == m_TargetTexture;
    if (!ownBuffer && !ownTexture)
        return;
    const bool hadTexture = m_TargetTexture != 0;
    std::fill(std::begin(m_TargetColorBuffers), std::end(m_TargetColorBuffers), nullptr);
    std::fill(std::begin(m_TargetColorBufferTextures), std::end(m_TargetColorBufferTextures), nullptr);
    m_TargetColorBufferCount = 1;
    m_TargetDepthBuffer = nullptr;
    if (ownBuffer && !hadTexture)
        ErrorStringObject("Releasing render texture whose render buffer is set as Camera's target buffer with Camera.SetTargetBuffers!", GetInstanceID());
}

void Camera::OnTargetTextureDestroyed(Object* texture)
{
    if (texture == nullptr || texture->GetInstanceID() != m_TargetTexture)
        return;
    SetTargetTexture(nullptr, nullptr, nullptr);
    ErrorStringObject("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}
