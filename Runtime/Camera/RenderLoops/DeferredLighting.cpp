// The deferred shading path after the G-buffer: reflections, lights and the final pass.
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/ActiveLights.h"
#include "Runtime/Camera/Effects/Blit.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Camera/Effects/TempRenderTexturePool.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/DeferredRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowMapCache.h"
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"
#include "Runtime/Camera/Shadows/ShadowMapRendering.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RenderTargetUtilities.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"

using Vexel::Material;

namespace
{
// The volume meshes by instance id, found again by name when the remembered one is gone.
struct VolumeMesh
{
    const char* name;
    InstanceID id;
};
VolumeMesh s_VolumeMeshes[3] = {{"icosahedron.fbx", 0}, {"icosphere.fbx", 0}, {"pyramid.fbx", 0}};
enum { kMeshIcosahedron = 0, kMeshIcosphere = 1, kMeshPyramid = 2 };
void ForgetVolumeMeshes(void*)
{
    for (VolumeMesh& mesh : s_VolumeMeshes)
        mesh.id = 0;
}
const StaticCallbackRegistrar s_VolumeMeshReset(&ForgetVolumeMeshes, &ForgetVolumeMeshes, 0);

Mesh* VolumeMeshOf(int32_t which) { return PPtr<Mesh>(s_VolumeMeshes[which].id).Get(); }

void ExecuteEvent(RenderLoop& loop, int32_t event, GlobalShaderState& state) { ExecuteCommandBuffersForEvent(&loop.commandBuffers, event, state); }

const GfxStencilState* StencilOff(GfxDevice& device)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = 0;
    return device.CreateStencilState(desc);
}

// Cull and depth test without depth writes: back faces of a volume holding the camera (cull front,
// depth greater), else its front faces (cull back, less-equal); cull off for the marks.
void SetVolumeStates(GfxDevice& device, int32_t cullMode, uint8_t depthFunc)
{
    GfxRasterStateDesc raster;
    raster.cullMode = cullMode;
    device.SetRasterState(device.CreateRasterState(raster));
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = depthFunc;
    device.SetDepthState(device.CreateDepthState(depth));
}

void SetAllColorWrites(GfxDevice& device)
{
    GfxBlendStateDesc blend;
    device.SetBlendState(device.CreateBlendState(blend));
}

// 0: realtime, 1: baked lights that still light unlit objects, 2: area or mixed baked lights.
int32_t LightingClass(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (!light.m_ActuallyLightmapped)
        return 0;
    return light.m_Lightmapping == 1 ? 1 : 2;
}

Matrix4x4f LightMatrix(const SharedLightData& light, const Matrix4x4f& current)
{
    Matrix4x4f translate, scale;
    switch (light.m_Type)
    {
        case kLightPoint: return light.m_WorldToLight;
        case kLightDirectional:
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(1.0f / light.m_CookieSize, 1.0f / light.m_CookieSize, 0.0f));
            return translate * scale * light.m_WorldToLight;
        case kLightSpot:
        {
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(-0.5f, -0.5f, 1.0f));
            Matrix4x4f perspective;
            perspective.SetPerspectiveCotan(light.m_CotanHalfSpotAngle, 0.0f, light.m_Range);
            return translate * scale * perspective * light.m_WorldToLight;
        }
        default: return current;
    }
}
}

void LoadLightVolumeMeshes()
{
    for (VolumeMesh& mesh : s_VolumeMeshes)
        if (PPtr<Mesh>(mesh.id).Get() == nullptr)
        {
            Object* found = GetBuiltinResourceManager().GetResource(Mesh::kClassID, mesh.name);
            mesh.id = found != nullptr ? found->GetInstanceID() : 0;
        }
}

void SetLightCookie(const SharedLightData& light, Material& material)
{
    DeferredPropertyNames::Init();
    // A spot light without a cookie of its own takes the render settings' spot cookie; any other
    // light without one leaves the material's texture as it is.
    Texture* cookie = light.m_Cookie != 0 ? PPtr<Texture>(light.m_Cookie).Get() : nullptr;
    if (cookie == nullptr && light.m_Type == kLightSpot)
        cookie = GetDefaultSpotCookie();
    if (cookie != nullptr)
        material.SetTexture(DeferredPropertyNames::lightTexture0, cookie);
}

void DrawScreenQuad(RenderLoop& loop, const ChannelAssigns* pass, float x0, float x1, float y0, float y1, float distance)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || pass == nullptr || loop.camera == nullptr)
        return;
    const DeviceMatrixScope scope(*device);
    LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
    device->SetWorldMatrix(Matrix4x4f());
    device->ImmediateBegin(kPrimitiveQuads, pass);
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (const auto& c : corners)
    {
        const Vector3f ray = loop.camera->ViewportToCameraPoint(Vector3f(c[0], c[1], distance));
        device->ImmediateNormal(ray.x, ray.y, ray.z);
        device->ImmediateTexCoordAll(c[0], c[1], 0.0f);
        device->ImmediateVertex(c[0], c[1], 0.0f);
    }
    device->ImmediateEnd();
}

void DrawLightShape(RenderLoop& loop, const ActiveLight& active, const Vector3f& position, bool asQuad, const ChannelAssigns* pass)
{
    if (pass == nullptr)
        return;
    const SharedLightData& light = *active.light;
    const float nearDistance = loop.camera != nullptr ? loop.camera->GetNear() * 1.001f : 0.0f;
    Mesh* mesh = nullptr;
    Matrix4x4f matrix;
    if (!asQuad && light.m_Type == kLightPoint)
    {
        matrix.SetTranslate(position);
        Matrix4x4f scale;
        scale.SetScale(Vector3f(light.m_Range, light.m_Range, light.m_Range));
        matrix = matrix * scale;
        mesh = VolumeMeshOf(active.screenRect.height > 0.25f ? kMeshIcosphere : kMeshIcosahedron);
    }
    else if (!asQuad && light.m_Type == kLightSpot)
    {
        const float side = light.m_Range / light.m_CotanHalfSpotAngle;
        Matrix4x4f scale;
        scale.SetScale(Vector3f(side, side, light.m_Range));
        matrix = light.m_LightToWorld * scale;
        mesh = VolumeMeshOf(kMeshPyramid);
    }
    else
    {
        const Rectf& r = active.screenRect;
        DrawScreenQuad(loop, pass, r.x, r.x + r.width, r.y, r.y + r.height, nearDistance);
        return;
    }
    if (mesh != nullptr)
        DrawMeshNow(*pass, *mesh, matrix, -1);
}

const ChannelAssigns* DeferredRenderLoop::MarkLightVolume(GfxDevice& device, GlobalShaderState& state, uint32_t layerBits, int32_t baseReference)
{
    Material* material = Material::GetDefault();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    Tincture::SubShader* sub = parsed != nullptr ? parsed->GetActiveSubShader() : nullptr;
    if (sub == nullptr || sub->GetPassCount() == 0)
        return nullptr;
    const ChannelAssigns* channels = material->SetPassWithShader(sub->GetPass(0), state, shader, 0);
    GfxBlendStateDesc blend;
    blend.renderTargetWriteMask = 0;
    device.SetBlendState(device.CreateBlendState(blend));
    SetVolumeStates(device, 0, 4);
    GfxStencilStateDesc stencil;
    stencil.stencilEnable = 1;
    stencil.readMask = 0xFF;
    stencil.writeMask = kDeferredStencilVolumeMark;
    stencil.stencilFuncFront = stencil.stencilFuncBack = layerBits != 0 ? 6 : 8;
    stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = 5;
    device.SetStencilState(device.CreateStencilState(stencil), baseReference | int32_t(layerBits));
    return channels;
}

// ------------------------------------------------------------------------------------------------
// Reflections

RenderTexture* DeferredRenderLoop::RenderReflections(RenderLoop& loop, RenderTexture* cameraTarget, Material& material)
{
    DeferredPropertyNames::Init();
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    Camera& camera = *loop.camera;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t format = camera.GetUsingHDR() && caps.supportsRenderTextureFormat[2] ? 2 : (caps.supportsRenderTextureFormat[8] ? 8 : 0);
    const PixelRect size = camera.GetPixelRect();
    RenderTexture* texture = GetDeferredPoolTexture(size.width, size.height, 0, format, 0, 0, "Deferred Reflections");
    if (texture == nullptr)
    {
        ErrorString(FormatString("Failed to create RenderTexture with format %d", int(format)).c_str());
        return nullptr;
    }
    loop.SetBuiltinTexture(kBuiltinTextureReflections, texture);
    RenderSurface* color = texture->GetColorSurface();
    RenderSurface* depth = cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : device.GetBackBufferDepthSurface();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &texture, 0, -1, 0);
    ClearRenderTarget(kGfxClearColor, ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0, state);
    device.SetNegativeScaleFlip(false);
    ExecuteEvent(loop, kCameraEventBeforeReflections, state);

    // The skybox probe over the whole view.
    const float nearDistance = camera.GetNear() * 1.001f;
    device.SetStencilState(StencilOff(device), 0);
    BuiltinShaderParams& builtins = device.GetBuiltinParamValues();
    ReflectionProbeBlendInfo skybox;
    if (const ReflectionProbes* probes = GetReflectionProbesPtr())
        probes->GetDefaultBlendInfo(skybox);
    const ProbeSample& sky = skybox.samples[0];
    state.properties.SetTextureByID(PropertyNameToID("vexel_SpecCube0"), sky.textureID, kTexDimCube);
    SetBuiltinVector(builtins, "vexel_SpecCube0_HDR", sky.hdrDecode);
    SetBuiltinVector(builtins, "vexel_SpecCube0_BoxMin", Vector4f(-INFINITY, -INFINITY, -INFINITY, 1.0f));
    SetBuiltinVector(builtins, "vexel_SpecCube0_BoxMax", Vector4f(INFINITY, INFINITY, INFINITY, 1.0f));
    SetBuiltinVector(builtins, "vexel_SpecCube0_ProbePosition", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    SetBuiltinVector(builtins, "vexel_SpecCube1_ProbePosition", Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
    state.properties.SetFloat(DeferredPropertyNames::lightAsQuad, 1.0f);
    material.SetFloat(DeferredPropertyNames::srcBlend, 1.0f);
    material.SetFloat(DeferredPropertyNames::dstBlend, 0.0f);
    const ChannelAssigns* pass = material.SetPass(0, state, material.GetShader()->GetActiveSubShaderIndex());
    GfxDepthStateDesc always;
    always.depthWrite = 0;
    always.depthFunc = 8;
    device.SetDepthState(device.CreateDepthState(always));
    DrawScreenQuad(loop, pass, 0.0f, 1.0f, 0.0f, 1.0f, nearDistance);
    // Reflection probe records have no components in this system: only the skybox reflects.

    device.SetStencilState(StencilOff(device), 0);
    ExecuteEvent(loop, kCameraEventAfterReflections, state);
    return texture;
}

void DeferredRenderLoop::CombineReflections(RenderLoop& loop, RenderTexture* reflections, RenderTexture* lightBuffer, RenderTexture* cameraTarget,
                                            Material& material)
{
    DeferredPropertyNames::Init();
    Shader* shader = material.GetShader();
    Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    if (parsed == nullptr || parsed->GetSubShaderCount() == 0 || parsed->GetSubShader(0)->GetPassCount() <= 1 || loop.camera == nullptr)
        return;
    GlobalShaderState& state = *GetGlobalShaderState();
    const bool hdr = loop.camera->GetUsingHDR();
    material.SetFloat(DeferredPropertyNames::srcBlend, hdr ? 1.0f : 2.0f);
    material.SetFloat(DeferredPropertyNames::dstBlend, hdr ? 1.0f : 0.0f);
    state.properties.SetTexture(DeferredPropertyNames::cameraReflectionsTexture, reflections);
    state.properties.SetFloat(DeferredPropertyNames::lightAsQuad, 1.0f);
    RenderSurface* color = lightBuffer != nullptr ? lightBuffer->GetColorSurface() : GetGfxDevice()->GetBackBufferColorSurface();
    RenderSurface* depth = cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : GetGfxDevice()->GetBackBufferDepthSurface();
    RenderTexture::SetActiveSurfaces(1, &color, depth, &lightBuffer, 0, -1, 0);
    const ChannelAssigns* pass = material.SetPass(1, state, 0);
    DrawScreenQuad(loop, pass, 0.0f, 1.0f, 0.0f, 1.0f, loop.camera->GetNear() * 1.001f);
}

// ------------------------------------------------------------------------------------------------
// Lights

namespace
{
struct LightPassContext
{
    RenderLoop& loop;
    GfxDevice& device;
    GlobalShaderState& state;
    Material& material;
    RenderTexture* lightBuffer;  // the legacy loop's first light makes it
    RenderTexture* cameraTarget;
    const GfxStencilState* stencilOff;
    const Matrix4x4f& savedView;
    const Matrix4x4f& savedProjection;
    const LightLayerTable& layers;
    const Vector4f& shadowData;
    bool fallbackReceivesShadows;
    int32_t qualityShadows;
    bool hdr;
    bool legacy;
};

RenderSurface* CameraDepthSurface(const LightPassContext& c)
{
    return c.cameraTarget != nullptr ? c.cameraTarget->GetDepthSurface() : c.device.GetBackBufferDepthSurface();
}

// Binds the light buffer (the camera target's colour without one) with the camera target's depth.
void BindLightBuffer(LightPassContext& c, uint32_t flags)
{
    RenderSurface* color = c.lightBuffer != nullptr ? c.lightBuffer->GetColorSurface()
                                                    : (c.cameraTarget != nullptr ? c.cameraTarget->GetColorSurface() : c.device.GetBackBufferColorSurface());
    RenderTexture* texture = c.lightBuffer != nullptr ? c.lightBuffer : c.cameraTarget;
    RenderTexture::SetActiveSurfaces(1, &color, CameraDepthSurface(c), &texture, 0, -1, flags);
}

// The legacy loop's light buffer, made by the first light drawn: camera sized, bound with the
// camera target's depth and cleared to white (black for HDR, where lights add). False when the
// pool cannot make it.
bool EnsureLegacyLightBuffer(LightPassContext& c)
{
    if (c.lightBuffer != nullptr)
        return true;
    const PixelRect size = c.loop.camera->GetPixelRect();
    const int32_t format = c.hdr ? c.device.GetDefaultHDRRenderTextureFormat() : 0;
    c.lightBuffer = GetDeferredPoolTexture(size.width, size.height, 0, format, 0, 1, "Light Buffer");
    if (c.lightBuffer == nullptr)
        return false;
    BindLightBuffer(c, RenderTexture::kFlagDontRestoreColorLoad);
    const float value = c.hdr ? 0.0f : 1.0f;
    c.device.Clear(kGfxClearColor, ColorRGBA(value, value, value, value), 1.0f, 0);
    return true;
}

// Binds a light's shadow map; returns the map rendered now (to be released after the light) or null.
// hasShadowMap: the light is drawn with a shadow map.
RenderTexture* SetupLightShadows(LightPassContext& c, const DeferredLightEntry& entry, bool& hasShadowMap)
{
    hasShadowMap = false;
    const ActiveLight& active = *entry.light;
    const SharedLightData& light = *active.light;
    if (c.qualityShadows == 0 || (entry.shadowHeader == nullptr && entry.cachedShadow == nullptr))
    {
        SetNoShadowsKeywords(c.state.keywords);
        return nullptr;
    }
    const int32_t shadowType = c.qualityShadows == 1 ? std::min(light.m_Shadows.m_Type, 1) : light.m_Shadows.m_Type;
    SetShadowKeywords(c.state.keywords, light.m_Type, shadowType, false, true);
    c.device.SetViewMatrix(c.loop.worldToCamera);
    c.device.SetStencilState(c.stencilOff, 0);
    BuiltinShaderParams& builtins = c.device.GetBuiltinParamValues();
    RenderTexture* shadowMap = nullptr;
    RenderTexture* renderedNow = nullptr;
    const Matrix4x4f* worldToShadow = nullptr;
    if (entry.cachedShadow == nullptr)
    {
        c.device.ResetActiveRenderTargetFlags();
        shadowMap = RenderShadowMap(*entry.shadowHeader, c.state);
        renderedNow = shadowMap;
        worldToShadow = entry.shadowHeader->worldToShadow;
    }
    else
    {
        shadowMap = entry.cachedShadow->shadowMap;
        worldToShadow = entry.cachedShadow->worldToShadow;
        if (light.m_Type == kLightPoint)
            SetBuiltinVector(builtins, "_LightPositionRange",
                             Vector4f(light.m_WorldPosition.x, light.m_WorldPosition.y, light.m_WorldPosition.z, 1.0f / light.m_Range));
    }
    hasShadowMap = shadowMap != nullptr;
    if (shadowMap == nullptr)
        SetNoShadowsKeywords(c.state.keywords);
    else
    {
        SetBuiltinVector(builtins, "_LightShadowData", Vector4f(1.0f - light.m_Shadows.m_Strength, 0.0f, 0.0f, 0.0f));
        if (light.m_Type == kLightSpot || light.m_Type == kLightDirectional)
            SetBuiltinMatrix(builtins, "_World2Shadow", worldToShadow[0]);
        if (light.m_Type == kLightDirectional && entry.shadowHeader != nullptr && entry.cachedShadow == nullptr)
        {
            const ShadowMapJobHeader& h = *entry.shadowHeader;
            SetCascadedShadowReceiverParams(builtins, h.worldToShadow, h.cascadeCount, h.splitDistances, h.splitSpheres, c.state);
            if (RenderTexture* collected =
                    RenderShadowMaps(*c.loop.camera, *active.light, shadowMap, light.m_Shadows.m_Type, c.state))
                shadowMap = collected;
        }
        // A map drawn now serves the fallback objects from the camera's cache.
        const GraphicsSettings* settings = GetGraphicsSettingsPtr();
        const bool screenSpace = settings != nullptr && settings->GetUseScreenSpaceShadows();
        const bool keep = renderedNow != nullptr && c.fallbackReceivesShadows && (screenSpace || light.m_Type != kLightDirectional) &&
                          c.loop.shadowCache != nullptr;
        if (keep)
        {
            const ShadowMapJobHeader& h = *entry.shadowHeader;
            CachedShadowMap cached;
            cached.light = light.m_InstanceID;
            cached.shadowMap = shadowMap;
            std::copy(h.worldToShadow, h.worldToShadow + kMaxShadowCascades, cached.worldToShadow);
            std::copy(h.splitDistances, h.splitDistances + kMaxShadowCascades + 1, cached.splitDistances);
            std::copy(h.splitSpheres, h.splitSpheres + kMaxShadowCascades, cached.splitSpheres);
            cached.cascadeCount = h.cascadeCount;
            if (c.loop.shadowCache->Insert(cached))
                renderedNow = nullptr;
        }
        const float h = 0.5f / float(std::max(shadowMap->GetWidth(), 1)), v = 0.5f / float(std::max(shadowMap->GetHeight(), 1));
        SetBuiltinVector(builtins, "_ShadowOffsets0", Vector4f(-h, -v, 0.0f, 0.0f));
        SetBuiltinVector(builtins, "_ShadowOffsets1", Vector4f(h, -v, 0.0f, 0.0f));
        SetBuiltinVector(builtins, "_ShadowOffsets2", Vector4f(-h, v, 0.0f, 0.0f));
        SetBuiltinVector(builtins, "_ShadowOffsets3", Vector4f(h, v, 0.0f, 0.0f));
        c.material.SetTexture(DeferredPropertyNames::shadowMapTexture, shadowMap);
    }
    c.device.SetProjectionMatrix(c.savedProjection);
    c.device.SetViewMatrix(c.savedView);
    SetCameraWorldClipPlanes(c.device);
    c.device.SetNegativeScaleFlip(false);
    return renderedNow;
}

void RenderLight(LightPassContext& c, const DeferredLightEntry& entry)
{
    const ActiveLight& active = *entry.light;
    if (active.light == nullptr)
        return;
    const SharedLightData& light = *active.light;
    BuiltinShaderParams& builtins = c.device.GetBuiltinParamValues();
    // Without its light buffer the legacy loop has nowhere to draw the light.
    if (c.legacy && !EnsureLegacyLightBuffer(c))
        return;
    const int32_t lightingClass = LightingClass(light);
    const Vector3f p = light.m_WorldPosition;
    SetLightTypeKeywords(c.state.keywords, light.m_Type, active.hasCookie);
    SetBuiltinMatrix(builtins, "_LightMatrix0", LightMatrix(light, GetBuiltinMatrix(builtins, "_LightMatrix0")));
    SetLightCookie(light, c.material);
    const bool local = light.m_Type == kLightSpot || light.m_Type == kLightPoint;
    const bool asQuad = (active.crossesNear && active.crossesFar) || light.m_Type == kLightDirectional;
    c.state.properties.SetFloat(DeferredPropertyNames::lightAsQuad, asQuad ? 1.0f : 0.0f);
    const float inverseRangeSquared = light.m_Range > 0.0f ? 1.0f / (light.m_Range * light.m_Range) : 1.0f;
    c.state.properties.SetVector(DeferredPropertyNames::lightPos, Vector4f(p.x, p.y, p.z, inverseRangeSquared));
    const Vector3f direction = light.GetDirection();
    c.state.properties.SetVector(DeferredPropertyNames::lightDir, Vector4f(direction.x, direction.y, direction.z, 0.0f));
    const ColorRGBA& color = light.m_FinalColor;
    c.state.properties.SetVector(DeferredPropertyNames::lightColor, Vector4f(color.r, color.g, color.b, color.a));
    c.material.SetTexture(PropertyNameToID("_LightTextureB0"), GetAttenuationTexture());

    bool hasShadowMap = false;
    RenderTexture* releaseAfter = SetupLightShadows(c, entry, hasShadowMap);

    // The legacy loop binds its light buffer again only after drawing a shadow map.
    if (c.legacy)
    {
        if (hasShadowMap)
            BindLightBuffer(c, 0);
    }
    else
    {
        RenderSurface* lightColorSurface = c.lightBuffer != nullptr ? c.lightBuffer->GetColorSurface() : c.device.GetBackBufferColorSurface();
        RenderSurface* cameraDepth = CameraDepthSurface(c);
        if (c.device.GetActiveRenderColorSurface(0) != lightColorSurface || c.device.GetActiveRenderDepthSurface() != cameraDepth)
            RenderTexture::SetActiveSurfaces(1, &lightColorSurface, cameraDepth, &c.lightBuffer, 0, -1, 0);
    }

    const uint32_t layerBits = GetLightStencilMask(active.cullingMask, c.layers);
    const bool marked = lightingClass == 0 && local && !active.crossesNear && !active.crossesFar;
    if (marked)
    {
        const ChannelAssigns* markPass = DeferredRenderLoop::MarkLightVolume(c.device, c.state, layerBits, 0xC0);
        DrawLightShape(c.loop, active, p, false, markPass);
        SetAllColorWrites(c.device);
    }

    const int32_t passCount = lightingClass == 2 ? 2 : 1;
    const bool hdr = c.hdr;
    const Vector4f& s = c.shadowData;
    for (int32_t i = 0; i < passCount; ++i)
    {
        const float strength = 1.0f - light.m_Shadows.m_Strength;
        if (i == 0 || lightingClass == 0)
        {
            SetBuiltinVector(builtins, "vexel_LightmapFade", Vector4f(s.x, s.y, 0.0f, 0.0f));
            SetBuiltinVector(builtins, "_LightShadowData", Vector4f(strength, s.y, s.z, s.w));
        }
        else
        {
            SetBuiltinVector(builtins, "vexel_LightmapFade", s);
            SetBuiltinVector(builtins, "_LightShadowData", Vector4f(strength, s.y, 0.0f, 0.0f));
        }
        // The legacy material's two passes blend by themselves: multiply, or add for HDR.
        if (!c.legacy)
        {
            c.material.SetFloat(DeferredPropertyNames::srcBlend, hdr ? 1.0f : 2.0f);
            c.material.SetFloat(DeferredPropertyNames::dstBlend, hdr ? 1.0f : 0.0f);
        }
        Shader* shader = c.material.GetShader();
        const int32_t passIndex = c.legacy && hdr ? 1 : 0;
        const ChannelAssigns* pass = c.material.SetPass(passIndex, c.state, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0);
        GfxStencilStateDesc stencil;
        stencil.stencilEnable = 1;
        stencil.writeMask = 0xFF;
        stencil.stencilFuncFront = stencil.stencilFuncBack = 3;
        int32_t readMask = (lightingClass == 1 ? 0xC0 : 0x80) | int32_t(layerBits);
        int32_t reference = 0x80 + ((lightingClass == 1 || (lightingClass == 2 && i == 0)) ? 0x40 : 0);
        if (marked)
        {
            readMask |= kDeferredStencilVolumeMark;
            stencil.writeMask = kDeferredStencilVolumeMark;
            stencil.stencilPassOpFront = stencil.stencilPassOpBack = 1;
            stencil.stencilFailOpFront = stencil.stencilFailOpBack = 1;
            stencil.stencilZFailOpFront = stencil.stencilZFailOpBack = 1;
            reference |= kDeferredStencilVolumeMark;
        }
        stencil.readMask = uint8_t(readMask);
        c.device.SetStencilState(c.device.CreateStencilState(stencil), reference);
        if (local && active.crossesNear && !active.crossesFar)
            SetVolumeStates(c.device, 1, 5);
        else
            SetVolumeStates(c.device, 2, 4);
        DrawLightShape(c.loop, active, p, asQuad, pass);
    }

    if (releaseAfter != nullptr)
        if (TempRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->ReleaseTempBuffer(releaseAfter);
}
}

void DeferredRenderLoop::RenderLighting(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget, RenderTexture* targets[4],
                                        const Vector4f& shadowData, const LightLayerTable& layers, bool fallbackReceivesShadows, Material& material)
{
    DeferredPropertyNames::Init();
    GlobalShaderState& state = *GetGlobalShaderState();
    if (targets[2] != nullptr)
    {
        state.properties.SetTexture(DeferredPropertyNames::cameraNormalsTexture, targets[2]);
        state.properties.SetTexture(DeferredPropertyNames::lastCameraNormalsTexture, targets[2]);
    }
    RenderTexture* lightBuffer = targets[3];
    DrawDeferredLights(loop, lights, cameraTarget, lightBuffer, shadowData, layers, fallbackReceivesShadows, material,
                       loop.camera->GetUsingHDR(), false);
}

void DrawDeferredLights(RenderLoop& loop, const DeferredLightList& lights, RenderTexture* cameraTarget, RenderTexture*& lightBuffer,
                        const Vector4f& shadowData, const LightLayerTable& layers, bool fallbackReceivesShadows, Material& material, bool hdr,
                        bool legacy)
{
    DeferredPropertyNames::Init();
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    LoadLightVolumeMeshes();
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    device.SetNegativeScaleFlip(false);
    const GfxStencilState* stencilOff = StencilOff(device);
    const Matrix4x4f savedView = device.GetViewMatrix(), savedProjection = device.GetProjectionMatrix();
    {
        const DeviceMatrixScope scope(device);
        device.SetWorldMatrix(Matrix4x4f());
        ExecuteEvent(loop, kCameraEventBeforeLighting, state);
        const QualitySettings* quality = GetQualitySettingsPtr();
        LightPassContext context{loop,
                                 device,
                                 state,
                                 material,
                                 lightBuffer,
                                 cameraTarget,
                                 stencilOff,
                                 savedView,
                                 savedProjection,
                                 layers,
                                 shadowData,
                                 fallbackReceivesShadows,
                                 quality != nullptr ? quality->GetCurrent().shadows : 0,
                                 hdr,
                                 legacy};
        // The main light last.
        for (int32_t i = 0; i < lights.count; ++i)
            RenderLight(context, lights.entries[i]);
        if (lights.mainLight.light != nullptr)
            RenderLight(context, lights.mainLight);
        lightBuffer = context.lightBuffer;
        SetNoShadowsKeywords(state.keywords);
        device.SetStencilState(stencilOff, 0);
        if (!legacy)
            ExecuteEvent(loop, kCameraEventAfterLighting, state);
    }
    device.SetWireframe(wireframe);
}

void DeferredRenderLoop::RenderFinalPass(RenderLoop& loop, RenderTexture* cameraTarget, RenderTexture* lightBuffer, Material& material)
{
    DeferredPropertyNames::Init();
    GfxDevice& device = *GetGfxDevice();
    GlobalShaderState& state = *GetGlobalShaderState();
    device.SetNegativeScaleFlip(false);
    RenderTexture::SetActive(cameraTarget, 0, -1, 0);
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    state.properties.SetFloat(DeferredPropertyNames::stencilNonBackground, 128.0f);
    loop.camera->Clear(true);
    if (lightBuffer != nullptr)
        state.properties.SetTexture(DeferredPropertyNames::lightBuffer, lightBuffer);
    else
        state.properties.SetTextureWithScaleOffset(DeferredPropertyNames::lightBuffer, GetWhiteTexture(), Vector2f(1.0f, 1.0f),
                                                   Vector2f(0.0f, 0.0f));
    ExecuteEvent(loop, kCameraEventBeforeFinalPass, state);
    Graphics::Blit(nullptr, cameraTarget, &material, 1, true, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    ExecuteEvent(loop, kCameraEventAfterFinalPass, state);
    device.SetWireframe(wireframe);
}
