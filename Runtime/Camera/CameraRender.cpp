// The camera's render: the render step around its render loop, the set-up that loads its target,
// viewport, matrices and built-in shader constants into the device, its depth textures, and the
// clear and skybox steps the render loops call back. Built into the render loops' library, with the
// loops it drives.
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/ImageFilters.h"
#include "Runtime/Graphics/RenderingCommandBuffer.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Camera/GlowPasses.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Camera/Shadows/ShadowSettings.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/Graphics/Renderers/BillboardShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderTimeValues.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxTime.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Time/TimeManager.h"

namespace
{
    // Main thread only.
    CameraDepthPassFunction s_DepthPass = nullptr;

    constexpr int32_t kBuiltinTextureCurrentTarget = 2;

    bool IsDeferredPath(int path) { return path == Camera::kPathLegacyDeferred || path == Camera::kPathDeferred; }

    const QualitySetting* CurrentQuality()
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? &quality->GetCurrent() : nullptr;
    }

    // Anti-aliased rendering: the device renders multisampled textures and the quality level asks
    // for at least two samples.
    bool AntiAliasingActive()
    {
        const QualitySetting* quality = CurrentQuality();
        return GetGraphicsCaps().hasMultiSample && quality != nullptr && quality->antiAliasing > 1;
    }

    void SetVector(BuiltinShaderParams& block, const char* name, float x, float y, float z, float w)
    {
        int32_t index = -1;
        const bool found = IsBuiltinVectorParam(name, index);
        VEXEL_ASSERT(found);
        if (!found)
            return;
        float* v = block.GetVector(index);
        v[0] = x;
        v[1] = y;
        v[2] = z;
        v[3] = w;
    }

    void SetMatrix(BuiltinShaderParams& block, const char* name, const Matrix4x4f& value)
    {
        int32_t index = -1;
        const bool found = IsBuiltinMatrixParam(name, index);
        VEXEL_ASSERT(found);
        if (found)
            block.GetMatrix(index) = value;
    }

    void SetGlobalTexture(GlobalShaderState& state, const char* name, RenderTexture& texture)
    {
        SetRenderTextureAsPropertyTexture(texture, PropertyNameToID(name), state.properties);
    }

    // A temporary texture of the camera's pixel size for one of its depth textures, named and
    // point-filtered; null when the pool has none to give.
    RenderTexture* GetDepthTextureBuffer(const Camera& camera, int32_t depthFormat, int32_t format, const char* name)
    {
        const PixelRect size = camera.GetPixelRect();
        TempRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(size.width, size.height, depthFormat, format, 0, 1, 1) : nullptr;
        if (texture == nullptr)
            return nullptr;
        texture->SetName(name);
        texture->SetFilterMode(0);
        return texture;
    }

    void ReleaseDepthTextureBuffer(RenderTexture* texture)
    {
        if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTempBuffer(texture);
    }
}

void SetCameraDepthPassFunction(CameraDepthPassFunction function) { s_DepthPass = function; }
CameraDepthPassFunction GetCameraDepthPassFunction() { return s_DepthPass; }

// The two depth textures a render can make: their formats, name, clear colour and global names.
struct Camera::DepthTextureKind
{
    CameraDepthPassKind kind;
    int32_t depthFormat;
    int32_t format;
    const char* name;
    ColorRGBA clearColor;
    const char* globalName;
    const char* lastGlobalName;
};

const Camera::DepthTextureKind Camera::kDepthTextureKinds[2] = {
    {kCameraDepthPassDepth, 2, 1, "Camera DepthTexture", ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), "_CameraDepthTexture",
     "_LastCameraDepthTexture"},
    {kCameraDepthPassDepthNormals, 1, 0, "Camera DepthNormalsTexture", ColorRGBA(0.5f, 0.5f, 1.0f, 1.0f),
     "_CameraDepthNormalsTexture", "_LastCameraDepthNormalsTexture"}};

void RunCameraPassStage(Camera& camera, CameraPassStage stage, CullResults& results)
{
    // A stereo camera culls and renders its eyes by itself.
    const bool stereo = camera.GetStereoEnabled();
    if (stage == kCameraPassCull)
    {
        if (!stereo)
            camera.Cull(results);
        return;
    }
    if (stereo)
        camera.RenderStereo(kRenderFlagSetRenderTarget);
    else if (GlobalShaderState* state = GetGlobalShaderState())
        camera.Render(results, *state, nullptr, kRenderFlagSetRenderTarget);
}

bool Camera::NeedsIntermediateTexture() const
{
    if (IsDeferredPath(GetRenderingPath()))
        return true;
    if (AntiAliasingActive())
        return false;
    ImageFilters* filters = GetImageFilters();
    return filters != nullptr && filters->HasFilters();
}

void Camera::ExecuteCommandBuffers(int event, GlobalShaderState& state)
{
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    if (functions != nullptr && functions->executeCommandBuffers != nullptr && m_RenderLoop != nullptr)
        functions->executeCommandBuffers(*m_RenderLoop, event, state);
}

ImageFilters* Camera::GetImageFilters() const
{
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    RenderLoop* loop = m_RenderLoop;
    return functions != nullptr && functions->getImageFilters != nullptr && loop != nullptr ? &functions->getImageFilters(*loop) : nullptr;
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    RenderLoop* loop = GetRenderLoop();
    if (functions != nullptr && functions->getImageFilters != nullptr && loop != nullptr)
        functions->getImageFilters(*loop).AddImageFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    if (ImageFilters* filters = GetImageFilters())
        filters->RemoveImageFilter(filter);
}

bool Camera::DrawsStraightToBackBuffer() const
{
    if (NeedsIntermediateTexture() || HasResolvedTargetTexture())
        return false;
    const RenderSurface* color = m_TargetColorBuffers[0];
    if (color != nullptr && color->backBuffer == 0)
        return false;
    return AntiAliasingActive() || (m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor);
}

bool Camera::NeedsShadowDepthTexture() const
{
    if (!GetShadowsEnabled(true))
        return false;
    // An oblique near plane puts non-zero terms into row 2, columns 0 and 1.
    const Matrix4x4f& projection = GetProjectionMatrix();
    return projection.Get(2, 0) == 0.0f && projection.Get(2, 1) == 0.0f;
}

Rectf Camera::GetRenderRect() const
{
    if (m_CurrentTargetTexture == nullptr || m_CurrentTargetTexture->GetInstanceID() == m_TargetTexture)
        return GetScreenViewportRect();
    return Rectf(0.0f, 0.0f, float(m_CurrentTargetTexture->GetWidth()), float(m_CurrentTargetTexture->GetHeight()));
}

RenderTexture* Camera::GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
void Camera::SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }

RenderTexture* Camera::GetBuiltinTexture(int index)
{
    if (index == kBuiltinTextureCurrentTarget)
        return m_CurrentTargetTexture;
    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    RenderLoop* loop = GetRenderLoop();
    return functions != nullptr && loop != nullptr ? functions->getBuiltinTexture(*loop, index) : nullptr;
}

Shader* Camera::GetDepthNormalsShader()
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Camera-DepthNormalTexture") : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

void Camera::ActivateTargets()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_CurrentTargetTexture != nullptr)
    {
        RenderSurface* color = m_CurrentTargetTexture->GetColorSurface();
        RenderTexture* owner = m_CurrentTargetTexture;
        RenderTexture::SetActiveSurfaces(1, &color, m_CurrentTargetTexture->GetDepthSurface(), &owner, 0, -1,
                                         RenderTexture::kFlagDontSetViewport);
        return;
    }
    const int32_t count = std::max(m_TargetColorBufferCount, int32_t(1));
    RenderSurface* colors[kMaxColorBuffers] = {};
    RenderTexture* owners[kMaxColorBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        colors[i] = m_TargetColorBuffers[i];
        owners[i] = dynamic_pptr_cast<RenderTexture>(m_TargetColorBufferTextures[i]);
    }
    if (colors[0] == nullptr)
        colors[0] = device->GetBackBufferColorSurface();
    RenderSurface* depth = m_TargetDepthBuffer != nullptr ? m_TargetDepthBuffer : device->GetBackBufferDepthSurface();
    owners[0] = m_CurrentTargetTexture;
    RenderTexture::SetActiveSurfaces(count, colors, depth, owners, 0, -1, RenderTexture::kFlagDontSetViewport);
}

void Camera::SetupRender(GlobalShaderState& state, uint32_t flags) { SetupRender(state, GetCameraMatrices(), flags); }

void Camera::SetupRender(GlobalShaderState& state, const CameraMatrices& matrices, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;

    // 1. HDR and colour-space keywords.
    m_UsingHDR = GetUsingHDR();
    if (m_UsingHDR)
        state.keywords.Enable(GetHDRKeyword());
    else
        state.keywords.Disable(GetHDRKeyword());
    if (GetActiveColorSpace() == 1)
        state.keywords.Disable(GetColorSpaceGammaKeyword());
    else
        state.keywords.Enable(GetColorSpaceGammaKeyword());

    // 2-4. The current target: a camera that does not draw straight into the back buffer renders
    // into its image filters' first (or, on request, second) texture when they made one.
    RenderTexture* target = PPtr<RenderTexture>(m_TargetTexture).Get();
    ImageFilters* filters = GetImageFilters();
    const bool intermediate = NeedsIntermediateTexture();
    const bool deferred = IsDeferredPath(GetRenderingPath());
    const int32_t samples = target != nullptr && GetGraphicsCaps().hasMultiSample && !deferred ? target->GetAntiAliasing() : 1;
    if ((flags & kRenderFlagPrepareImageFilters) != 0 && filters != nullptr)
        filters->Prepare(intermediate, m_UsingHDR, samples);
    m_CurrentTargetTexture = nullptr;
    if (!DrawsStraightToBackBuffer() && filters != nullptr)
    {
        if ((flags & kRenderFlagSetRenderTargetFinal) != 0)
            m_CurrentTargetTexture = filters->GetSecondTexture();
        else
        {
            m_CurrentTargetTexture = filters->GetFirstTexture();
            if (m_CurrentTargetTexture != nullptr && target != nullptr && (m_ClearFlags == 3 || m_ClearFlags == 4) &&
                (flags & kRenderFlagDontCopyTargetTexture) == 0)
                Graphics::BlitCopy(target, m_CurrentTargetTexture);
        }
    }
    if (m_CurrentTargetTexture == nullptr)
        m_CurrentTargetTexture = target;

    // 5. Target and viewport.
    if ((flags & kRenderFlagSetRenderTarget) != 0)
    {
        if (m_CurrentTargetTexture != nullptr)
            m_CurrentTargetTexture->EnsureCreated();
        ActivateTargets();
        const RenderSurface* active = device->GetActiveRenderColorSurface(0);
        const Rectf rect = active != nullptr && active->backBuffer != 0 ? GetScreenViewportRect() : GetRenderRect();
        SetViewportFromRect(*device, rect);
    }

    // 6. Matrices.
    device->SetProjectionMatrix(matrices.projection);
    device->SetViewMatrix(matrices.worldToCamera);

    // 7. Built-in constants.
    SetShaderTimeValues();
    BuiltinShaderParams& block = device->GetBuiltinParamValues();
    const Vector3f& position = matrices.position;
    SetVector(block, "_WorldSpaceCameraPos", position.x, position.y, position.z, 0.0f);
    Matrix4x4f unflip;
    unflip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    const Matrix4x4f worldToCamera = unflip * matrices.worldToCamera;
    Matrix4x4f cameraToWorld;
    InvertMatrix3D(worldToCamera, cameraToWorld);
    SetMatrix(block, "_WorldToCamera", worldToCamera);
    SetMatrix(block, "_CameraToWorld", cameraToWorld);
    Matrix4x4f rotation = worldToCamera;
    rotation.Get(0, 3) = rotation.Get(1, 3) = rotation.Get(2, 3) = 0.0f;
    Matrix4x4f flipY;
    flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    state.properties.SetMatrix(PropertyNameToID("_Reflection"), rotation * flipY);
    SetCameraWorldClipPlanes(*device);

    const float nearDistance = GetNear();
    const float farDistance = GetFar();
    SetVector(block, "_ProjectionParams", device->GetFlipProjectionY() ? -1.0f : 1.0f, nearDistance, farDistance,
              farDistance != 0.0f ? 1.0f / farDistance : 1.0f);
    const Rectf screen = GetScreenViewportRect();
    const float w = screen.width, h = screen.height;
    SetVector(block, "_ScreenParams", w, h, w != 0.0f ? 1.0f + 1.0f / w : 1.0f, h != 0.0f ? 1.0f + 1.0f / h : 1.0f);
    const float r = nearDistance != 0.0f ? farDistance / nearDistance : farDistance;
    const float farOrOne = farDistance != 0.0f ? farDistance : 1.0f;
    SetVector(block, "_ZBufferParams", 1.0f - r, r, (1.0f - r) / farOrOne, r / farOrOne);
    const Matrix4x4f& projection = matrices.projection;
    const bool orthographicProjection = projection.Get(3, 0) == 0.0f && projection.Get(3, 1) == 0.0f &&
                                        projection.Get(3, 2) == 0.0f && projection.Get(3, 3) == 1.0f;
    SetVector(block, "vexel_OrthoParams", m_OrthographicSize * m_Aspect, m_OrthographicSize, 0.0f, orthographicProjection ? 1.0f : 0.0f);
    SetMatrix(block, "vexel_CameraProjection", projection);
    Matrix4x4f inverseProjection;
    InvertMatrix4x4Full(projection, inverseProjection);
    SetMatrix(block, "vexel_CameraInvProjection", inverseProjection);
    // 8. The billboard view values.
    const QualitySettings* quality = GetQualitySettingsPtr();
    SetBillboardShaderParams(state.keywords, block, quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition,
                             matrices.worldToCamera, position);
}

void Camera::Clear(bool colourOnly)
{
    static const uint32_t kDeviceClearFlags[] = {0, 7, 7, 6, 0};
    if (m_ClearFlags == 0)
        return;
    uint32_t flags = m_ClearFlags < 5 ? kDeviceClearFlags[m_ClearFlags] : 7u;
    if (colourOnly)
        flags &= 1u;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (flags == 0 || device == nullptr || state == nullptr)
        return;
    ColorRGBA color = m_BackGroundColor;
    if (GetActiveColorSpace() == 1)
        color = GammaToLinearSpace(color);
    const PixelRect pixels = RoundToPixelRect(GetRenderRect());
    const RectInt rect{pixels.x, pixels.y, pixels.width, pixels.height};
    device->PrepareViewportRect(rect);
    device->SetScissorRect(rect);
    const int64_t start = GetGfxTicks();
    ClearRenderTarget(flags, color, 1.0f, 0, *state);
    device->GetFrameStats().clearTicks += GetGfxTicks() - start;
    device->DisableScissor();
}

Vexel::Material* Camera::GetSkyboxMaterial() const
{
    if (m_GameObject != nullptr)
        if (const Skybox* skybox = m_GameObject->QueryComponent<Skybox>())
            if (skybox->GetEnabled())
                if (Vexel::Material* material = skybox->GetMaterial())
                    return material;
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Camera::RenderSkybox()
{
    GlobalShaderState* state = GetGlobalShaderState();
    if (state == nullptr)
        return;
    ExecuteCommandBuffers(kCameraEventBeforeSkybox, *state);
    if (m_ClearFlags == kClearSkybox)
        DrawSkybox(GetSkyboxMaterial(), *this);
    ExecuteCommandBuffers(kCameraEventAfterSkybox, *state);
}

void ClearWithSkybox(bool clearDepth, Camera* camera)
{
    Vexel::Material* material = camera != nullptr ? camera->GetSkyboxMaterial() : nullptr;
    GlobalShaderState* state = GetGlobalShaderState();
    if (material == nullptr || state == nullptr)
        return;
    if (clearDepth)
        ClearRenderTarget(kGfxClearDepth, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, *state);
    DrawSkybox(material, *camera);
}

bool Camera::DrawDepthTexture(RenderTexture*& texture, const DepthTextureKind& kind, Shader* replacement, CullResults& results,
                              GlobalShaderState& state)
{
    ReleaseDepthTextureBuffer(texture);
    texture = GetDepthTextureBuffer(*this, kind.depthFormat, kind.format, kind.name);
    if (texture == nullptr)
        return false;
    RenderTexture::SetActive(texture);
    ClearRenderTarget(7, kind.clearColor, 1.0f, 0, state);
    SetupRender(state, 0);
    ExecuteCommandBuffers(2 * int(kind.kind), state);
    s_DepthPass(*this, results, state, kind.kind, replacement);
    GetGfxDevice()->SetNegativeScaleFlip(false);
    SetGlobalTexture(state, kind.globalName, *texture);
    SetGlobalTexture(state, kind.lastGlobalName, *texture);
    ExecuteCommandBuffers(2 * int(kind.kind) + 1, state);
    return true;
}

void Camera::UpdateDepthTextures(CullResults& results, GlobalShaderState& state)
{
    state.stateWord &= ~kShaderStateSoftParticlesBit;
    const QualitySetting* quality = CurrentQuality();
    const bool noSoft = m_Orthographic || quality == nullptr || !quality->softParticles;
    const bool deferred = IsDeferredPath(results.renderPath);
    uint32_t mode = uint32_t(m_DepthTextureMode);
    if (deferred && !noSoft)
        state.stateWord |= kShaderStateSoftParticlesBit;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (deferred && !caps.hasNativeDepthTexture)
        mode |= 1u;
    // The forward path collects a shadowed directional light's map per screen pixel from the depth
    // texture. A replacement shader asks for it only when it has lit passes to receive shadows.
    if (!deferred && results.activeLights.hasShadowedDirectional && NeedsShadowDepthTexture())
    {
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        const Tincture::ParsedShader* replacement =
            results.replacementShader != nullptr ? results.replacementShader->GetParsedForm() : nullptr;
        if (settings != nullptr && settings->GetUseScreenSpaceShadows() &&
            (results.replacementShader == nullptr || (replacement != nullptr && replacement->HasLitPasses())))
            mode |= 1u;
    }
    if (deferred && caps.hasNativeDepthTexture)
        mode &= ~1u;
    if (deferred)
        mode &= ~2u;
    const bool canRenderDepth = caps.supportsRenderTextureFormat[1];
    if (mode == 0 || !canRenderDepth || !IsValidToRender() || !caps.hasRenderTextures)
        return;
    if ((mode & 1u) != 0 && !noSoft)
        state.stateWord |= kShaderStateSoftParticlesBit;
    // The textures are drawn by the depth pass; without it the camera makes none.
    if (s_DepthPass == nullptr)
        return;

    GfxDevice& device = *GetGfxDevice();
    bool drew = false;
    if ((mode & 1u) != 0)
        drew |= DrawDepthTexture(m_DepthTexture, kDepthTextureKinds[kCameraDepthPassDepth], nullptr, results, state);
    Shader* depthNormals = (mode & 2u) != 0 ? GetDepthNormalsShader() : nullptr;
    if (depthNormals != nullptr)
        drew |= DrawDepthTexture(m_DepthNormalsTexture, kDepthTextureKinds[kCameraDepthPassDepthNormals], depthNormals, results, state);
    const GfxDeviceRenderer renderer = device.GetRenderer();
    if (drew && (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore))
        ActivateTargets();
}

void Camera::CleanupAfterRender(CullResults* results)
{
    // The temporary textures of the shadowed lights' command buffers, then the camera's own.
    if (results != nullptr)
        for (const ActiveLight& light : results->activeLights.lights)
            if (light.light != nullptr && light.light->HasShadows())
                light.light->m_CommandBuffers.ReleaseTemporaryTexturesForEvents();
    if (const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions())
        if (m_RenderLoop != nullptr)
        {
            if (functions->releaseCommandBufferTextures != nullptr)
                functions->releaseCommandBufferTextures(*m_RenderLoop);
            functions->releaseBuiltinTextures(*m_RenderLoop);
        }
    ReleaseDepthTextureBuffer(m_DepthTexture);
    m_DepthTexture = nullptr;
    ReleaseDepthTextureBuffer(m_DepthNormalsTexture);
    m_DepthNormalsTexture = nullptr;
    // A stereo render's eyes share the maps; RenderStereo returns them after its last eye.
    if (!m_IsRenderingStereo)
        m_ShadowCache->Clear(&ReleaseDepthTextureBuffer);
}

void Camera::Render(CullResults& results, GlobalShaderState& state, const CameraMatrices* matrices, uint32_t flags)
{
    if (!IsValidToRender() || !results.isValid)
        return;
    if (m_IsRendering)
    {
        WarningStringObject("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                            "(Camera.CopyFrom) if you wish to do this.",
                            GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (!device->IsInsideFrame())
        device->BeginFrame();
    m_IsRendering = true;

    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    m_Velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    m_LastPosition = position;

    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(this);
    GetEngineEventCallbacks().cameraRender.Invoke(this, nullptr);
    const bool scriptMessages = (flags & kRenderFlagDontSendScriptMessages) == 0;
    if (scriptMessages)
        SendCameraMessage(kCameraMessagePreRender);

    const CameraMatrices own = matrices == nullptr ? GetCameraMatrices() : CameraMatrices();
    const CameraMatrices& used = matrices != nullptr ? *matrices : own;
    UpdateDepthTextures(results, state);
    SetupRender(state, used, flags | kRenderFlagPrepareImageFilters);

    const CameraRenderLoopFunctions* functions = GetCameraRenderLoopFunctions();
    RenderLoop* loop = GetRenderLoop();
    if (loop != nullptr)
        functions->run(*loop, results.renderPath, results, m_ShadowCache, false);
    if (scriptMessages)
        SendCameraMessage(kCameraMessagePostRender);
    device->SetNegativeScaleFlip(false);

    const bool postSteps = (flags & kRenderFlagExplicitRender) != 0 || GetEnabled();
    if (postSteps)
    {
        RenderCameraFlares(*this, results);
        if (results.replacementShader == nullptr)
            if (RenderManager* manager = GetRenderManagerPtr())
                manager->InvokeOnRenderObject();
        if (loop != nullptr)
            functions->runImageEffectStage(*loop, PPtr<RenderTexture>(m_TargetTexture).Get(), false);
        if (CameraGIDebugDraw drawGIDebug = GetCameraGIDebugDraw())
            drawGIDebug();
    }
    m_CurrentTargetTexture = PPtr<RenderTexture>(m_TargetTexture).Get();
    m_IsRendering = false;
    if (postSteps && scriptMessages)
        if (CameraGUILayerRender renderGUILayer = GetCameraGUILayerRender())
            renderGUILayer(*this);
    if (postSteps)
        ExecuteCommandBuffers(kCameraEventAfterEverything, state);

    results.SyncFences();
    if ((flags & kRenderFlagKeepIntermediateRenderers) == 0)
        ClearIntermediateRenderers();
    CleanupAfterRender(&results);
}

void Camera::ReleaseRenderResources()
{
    if (RenderTexture* target = PPtr<RenderTexture>(m_TargetTexture).Get())
        target->Release();
    CleanupAfterRender(nullptr);
}
