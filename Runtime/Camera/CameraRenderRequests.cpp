// The camera's renders on request: standalone renders (the script calls "Render" and
// "RenderWithShader") and the six faces of a cube map, each protecting the caller's rendering
// state around itself, and one render per eye of a stereo device, which gives the camera its
// matrices back. Built into the render loops' library with the camera's render.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Modules/ModuleRegistry.h"
#include "Runtime/Objects/Screen/ScreenManager.h"

namespace
{
FastPropertyName kCameraDepthTexture("_CameraDepthTexture");
FastPropertyName kCameraDepthNormalsTexture("_CameraDepthNormalsTexture");

// Rows x, y, z of the view rotation of each cube face.
const float kCubeFaceBases[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};

Matrix4x4f CubeFaceView(int32_t face, const Vector3f& position)
{
    Matrix4x4f rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = kCubeFaceBases[face][row][column];
    Matrix4x4f translation;
    translation.SetTranslate(position * -1.0f);
    return rotation * translation;
}

void SaveTexture(const GlobalShaderState& state, int32_t id, bool& has, int32_t (&pair)[2])
{
    const int32_t offset = state.properties.FindTextureProperty(id);
    has = offset >= 0;
    if (!has)
        return;
    const SheetTextureRecord record = state.properties.GetTextureAtOffset(offset);
    pair[0] = record.textureId;
    pair[1] = record.dimension;
}

void RestoreTexture(GlobalShaderState& state, int32_t id, bool has, const int32_t (&pair)[2])
{
    if (has)
        state.properties.SetTextureByID(id, pair[0], pair[1]);
}
}

void Camera::SaveRenderingState(CameraRenderingState& state, const GlobalShaderState& shaderState)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    state.viewport = device->GetViewport();
    RenderTexture* active = RenderTexture::GetActive();
    state.activeTexture = active != nullptr ? active->GetInstanceID() : 0;
    state.sRGBWrite = device->GetSRGBWrite();
    const RenderManager* manager = GetRenderManagerPtr();
    state.currentCamera = manager != nullptr ? manager->GetCurrentCameraID() : 0;
    state.view = device->GetViewMatrix();
    state.world = device->GetWorldMatrix();
    state.projection = device->GetProjectionMatrix();
    SaveTexture(shaderState, kCameraDepthTexture.index, state.hasDepthTexture, state.depthTexture);
    SaveTexture(shaderState, kCameraDepthNormalsTexture.index, state.hasDepthNormalsTexture, state.depthNormalsTexture);
}

void Camera::RestoreRenderingState(const CameraRenderingState& state, GlobalShaderState& shaderState)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    Camera* camera = PPtr<Camera>(state.currentCamera).Get();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(camera);
    if (camera != nullptr)
        camera->SetupRender(shaderState, 0);
    RenderTexture::SetActive(PPtr<RenderTexture>(state.activeTexture).Get(), 0, -1, RenderTexture::kFlagDontSetViewport);
    device->SetSRGBWrite(state.sRGBWrite);
    device->SetViewport(state.viewport);
    device->SetProjectionMatrix(state.projection);
    device->SetViewMatrix(state.view);
    device->SetWorldMatrix(state.world);
    SetCameraWorldClipPlanes(*device);
    RestoreTexture(shaderState, kCameraDepthTexture.index, state.hasDepthTexture, state.depthTexture);
    RestoreTexture(shaderState, kCameraDepthNormalsTexture.index, state.hasDepthNormalsTexture, state.depthNormalsTexture);
}

void Camera::StandaloneRender(uint32_t flags, Shader* shader, const char* tag)
{
    UpdateDirtyRenderers();
    GetEngineEventCallbacks().cameraStandaloneRender.Invoke(this);
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* shaderState = GetGlobalShaderState();
    if (device == nullptr || shaderState == nullptr)
        return;
    const bool protect = (flags & kRenderFlagStandalone) == 0;
    CameraRenderingState saved;
    if (protect)
        SaveRenderingState(saved, *shaderState);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();

    CullResults results;
    CullWithReplacement(shader, tag != nullptr ? tag : "", results);
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    // A lost device draws nothing; the caller still gets its state back.
    if (device->IsValidState())
        Render(results, *shaderState, nullptr,
               flags | kRenderFlagExplicitRender | (shader != nullptr ? uint32_t(kRenderFlagDontSendScriptMessages) : 0u));
    if (protect)
        RestoreRenderingState(saved, *shaderState);
    results.SyncFences();
    if (beganFrame)
        device->EndFrame();
}

bool Camera::RenderToCubemap(Texture* texture, uint32_t faceMask)
{
    Cubemap* cubemap = dynamic_pptr_cast<Cubemap>(texture);
    RenderTexture* cubeTexture = nullptr;
    if (cubemap != nullptr)
    {
        if (!cubemap->IsReadable())
        {
            ErrorStringObject("Unable to render to cubemap, make sure it's marked as'Readable'", cubemap->GetInstanceID());
            return false;
        }
        if (cubemap->GetStoredFormat() != kTexFormatARGB32 && cubemap->GetStoredFormat() != kTexFormatRGB24)
        {
            ErrorStringObject("Unsupported cubemap format - needs to be ARGB32 or RGB24", cubemap->GetInstanceID());
            return false;
        }
    }
    else
    {
        cubeTexture = dynamic_pptr_cast<RenderTexture>(texture);
        if (cubeTexture == nullptr)
        {
            ErrorStringObject("A valid Cubemap texture or render texture must be provided", GetInstanceID());
            return false;
        }
        if (cubeTexture->GetDimension() != 4)
        {
            ErrorStringObject("Render texture must be a cubemap", cubeTexture->GetInstanceID());
            return false;
        }
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* shaderState = GetGlobalShaderState();
    TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (!caps.hasRenderTextures || !caps.hasRenderToCubemap || device == nullptr || shaderState == nullptr)
        return false;
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    if (!device->IsValidState())
    {
        if (beganFrame)
            device->EndFrame();
        return false;
    }
    UpdateDirtyRenderers();

    const int32_t size = texture->GetStoredWidth();
    RenderTexture* temp = pool != nullptr ? pool->GetTempBuffer(size, size, 2,
                                                                cubeTexture != nullptr ? cubeTexture->GetColorFormat()
                                                                                       : device->GetDefaultRenderTextureFormat(),
                                                                0, 0, cubeTexture != nullptr ? cubeTexture->GetAntiAliasing() : 1)
                                          : nullptr;
    if (temp == nullptr)
    {
        ErrorStringObject("Error while rendering to cubemap - failed to get temporary render texture", GetInstanceID());
        if (beganFrame)
            device->EndFrame();
        return false;
    }

    CameraRenderingState saved;
    SaveRenderingState(saved, *shaderState);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(this);
    // The settings the faces change, given back afterwards. The target is swapped in place so that
    // the render manager's lists do not see the temporary texture.
    const int32_t path = m_RenderingPath;
    const float fieldOfView = m_FieldOfView, aspect = m_Aspect;
    const bool implicitAspect = m_ImplicitAspect, implicitFieldOfView = m_ImplicitFieldOfView;
    const InstanceID target = m_TargetTexture;
    RenderSurface* const colorBuffer = m_TargetColorBuffers[0];
    Object* const colorOwner = m_TargetColorBufferTextures[0];
    RenderSurface* const depthBuffer = m_TargetDepthBuffer;
    const int32_t colorCount = m_TargetColorBufferCount;
    SetFieldOfView(90.0f);
    SetAspect(1.0f);
    m_TargetTexture = temp->GetInstanceID();
    m_TargetColorBuffers[0] = temp->GetColorSurface();
    m_TargetColorBufferTextures[0] = temp;
    m_TargetDepthBuffer = temp->GetDepthSurface();
    m_TargetColorBufferCount = 1;
    if (GetRenderingPath() > kPathForward)
        m_RenderingPath = kPathForward;
    device->SetUserBackfaceMode(true);

    const Vector3f position = GetPosition();
    for (int32_t face = 0; face < 6; ++face)
    {
        if ((faceMask & (1u << face)) == 0)
            continue;
        RenderTexture::SetActive(temp);
        SetWorldToCameraMatrix(CubeFaceView(face, position));
        CullResults results;
        CullWithReplacement(nullptr, "", results);
        Render(results, *shaderState, nullptr, kRenderFlagExplicitRender | kRenderFlagSetRenderTarget);
        if (cubemap != nullptr)
        {
            RenderTexture::SetActive(temp);
            cubemap->ReadPixels(face, 0, 0, size, size, 0, 0, false, false);
        }
        else if (Vexel::Material* copy = GetBlitCopyMaterial())
        {
            RenderTexture::SetActive(cubeTexture, 0, face);
            Graphics::Blit(temp, cubeTexture, copy, 0, false, face, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
        }
        results.SyncFences();
    }

    m_RenderingPath = path;
    m_FieldOfView = fieldOfView;
    m_Aspect = aspect;
    m_ImplicitAspect = implicitAspect;
    m_ImplicitFieldOfView = implicitFieldOfView;
    m_TargetTexture = target;
    m_TargetColorBuffers[0] = colorBuffer;
    m_TargetColorBufferTextures[0] = colorOwner;
    m_TargetDepthBuffer = depthBuffer;
    m_TargetColorBufferCount = colorCount;
    ResetWorldToCameraMatrix();
    m_DirtyProjectionMatrix = m_DirtyWorldToClipMatrix = m_DirtyNonObliqueProjectionMatrix = true;
    RestoreRenderingState(saved, *shaderState);
    device->SetUserBackfaceMode(false);
    pool->ReleaseTempBuffer(temp);
    if (cubemap != nullptr)
    {
        cubemap->SetStoredColorSpaceNoApply(1);
        cubemap->Apply(true, false);
    }
    if (beganFrame)
        device->EndFrame();
    return true;
}

bool Camera::GetStereoEnabled() const
{
    if (HasResolvedTargetTexture() && !m_IsRenderingStereo)
        return false;
    const IVRDevice* stereo = GetVRDeviceInterface();
    if (stereo != nullptr && stereo->GetActive() && m_TargetEye != 0)
        return true;
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->GetIsStereoscopic();
}

void Camera::RefreshStereoMatrices(const Matrix4x4f& cameraView)
{
    const IVRDevice* stereo = GetVRDeviceInterface();
    if (stereo == nullptr || !stereo->GetActive())
        return;
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        if (m_ImplicitStereoViewMatrices)
            stereo->GetEyeViewMatrix(eye, cameraView, m_StereoViewMatrices[eye]);
        if (m_ImplicitStereoProjectionMatrices)
            stereo->GetEyeProjectionMatrix(eye, GetNear(), GetFar(), m_StereoProjectionMatrices[eye]);
    }
}

CameraMatrices Camera::SetupStereoEye(int32_t eye)
{
    VEXEL_ASSERT(eye == 0 || eye == 1);
    const int32_t e = eye == 1 ? 1 : 0;
    SetWorldToCameraMatrix(m_StereoViewMatrices[e]);
    SetProjectionMatrix(m_StereoProjectionMatrices[e]);
    CameraMatrices matrices;
    matrices.worldToCamera = m_StereoViewMatrices[e];
    matrices.projection = m_StereoProjectionMatrices[e];
    Matrix4x4f cameraToWorld;
    InvertMatrix4x4Full(matrices.worldToCamera, cameraToWorld);
    matrices.position = cameraToWorld.GetPosition();
    return matrices;
}

void Camera::RenderStereo(uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* shaderState = GetGlobalShaderState();
    // A stereo render inside this camera's own is refused, as its render would be.
    if (device == nullptr || shaderState == nullptr || m_IsRenderingStereo)
        return;
    const SavedMatrices saved = SaveMatrices();
    m_IsRenderingStereo = true;
    RefreshStereoMatrices(saved.worldToCamera);
    const uint32_t eyes = m_StereoMirrorMode ? 1u : uint32_t(m_TargetEye) & 3u;

    // Culled once for both eyes when the device gives one frustum around them, else per eye.
    CullResults eyeResults[2];
    bool culledOnce = false;
    const IVRDevice* stereo = GetVRDeviceInterface();
    if (stereo != nullptr && stereo->GetActive() &&
        ((m_ImplicitStereoViewMatrices && m_ImplicitStereoProjectionMatrices && m_TargetEye == 3) || m_StereoMirrorMode))
    {
        Matrix4x4f view, projection;
        if (stereo->GetCombinedCullingMatrices(saved.worldToCamera, GetNear(), GetFar(), view, projection))
        {
            SetWorldToCameraMatrix(view);
            SetProjectionMatrix(projection);
            Cull(eyeResults[0]);
            culledOnce = true;
        }
    }
    if (!culledOnce)
        for (int32_t eye = 0; eye < 2; ++eye)
            if ((eyes & (1u << eye)) != 0)
            {
                SetWorldToCameraMatrix(m_StereoViewMatrices[eye]);
                SetProjectionMatrix(m_StereoProjectionMatrices[eye]);
                Cull(eyeResults[eye]);
            }

    const int32_t lastEye = (eyes & 2u) != 0 ? 1 : 0;
    for (int32_t eye = 0; eye < 2; ++eye)
    {
        if ((eyes & (1u << eye)) == 0)
            continue;
        device->SetStereoTarget(eye);
        const CameraMatrices matrices = SetupStereoEye(eye);
        // The eyes before the last keep the intermediate renderers for the next.
        Render(eyeResults[culledOnce ? 0 : eye], *shaderState, &matrices,
               eye == lastEye ? flags : flags | kRenderFlagKeepIntermediateRenderers);
        ResetAspect();
    }
    device->SetStereoTarget(0);
    SetTargetTexture(nullptr, nullptr, nullptr);
    ActivateTargets();
    // The eyes kept the shadow maps in the camera's cache for each other; the render returns them.
    m_ShadowCache->Clear([](RenderTexture* texture) {
        if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTempBuffer(texture);
    });
    RestoreMatrices(saved);
    m_IsRenderingStereo = false;
}
