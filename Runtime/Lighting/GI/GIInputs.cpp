#include "Runtime/Lighting/GI/GIInputs.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParamNames.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/GIAlbedoCapture.h"
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
const GISkyDrawFunctions* s_SkyDraw = nullptr;  // main thread only

// Rows 0..2 of the view rotation per buffer face (+X, -X, +Y, -Y, +Z, -Z).
const float kFaceAxes[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

void FillFace(float* buffer, int32_t resolution, int32_t face, const float rgba[4])
{
    float* texel = buffer + size_t(face) * size_t(resolution) * size_t(resolution) * 4;
    for (int32_t i = 0; i < resolution * resolution; ++i, texel += 4)
        std::memcpy(texel, rgba, 4 * sizeof(float));
}

// A read-back face (alpha first; bytes or floats) into the buffer as linear colour.
void ConvertFace(float* buffer, int32_t resolution, int32_t face, const void* pixels, int32_t format, float intensity)
{
    if (format != kTexFormatARGB32 && format != kTexFormatARGBFloat)
        return;
    const bool linearSpace = GetActiveColorSpace() == PlayerSettings::kLinearColorSpace;
    float* out = buffer + size_t(face) * size_t(resolution) * size_t(resolution) * 4;
    for (int32_t i = 0; i < resolution * resolution; ++i, out += 4)
    {
        for (int c = 0; c < 3; ++c)
        {
            float value;
            if (format == kTexFormatARGB32)
                value = intensity * float(static_cast<const uint8_t*>(pixels)[i * 4 + 1 + c]) / 255.0f;
            else
            {
                const float v = static_cast<const float*>(pixels)[i * 4 + 1 + c];
                value = intensity * (linearSpace ? LinearToGammaSpace(v) : v);
            }
            out[c] = GammaToLinearSpace(value);
        }
        out[3] = 1.0f;
    }
}

bool CaptureSkybox(float* buffer, int32_t resolution, Vexel::Material& skybox, const RenderSettings& settings)
{
    GfxDevice* device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (device == nullptr || s_SkyDraw == nullptr || !caps.hasRenderTextures)
        return false;
    const bool begun = !device->IsInsideFrame();
    if (begun)
    {
        device->BeginFrame();
        if (!device->IsValidState())
        {
            device->EndFrame();
            return false;
        }
    }
    const bool half = caps.hasHalfFloatRenderTargets;
    RenderTexture* target = GetTemporaryRenderTexture(resolution, resolution, 0, half ? 9 : 7, 0, 0, 1);
    if (target == nullptr)
    {
        if (begun)
            device->EndFrame();
        return false;
    }
    const int32_t format = half ? kTexFormatARGBFloat : kTexFormatARGB32;
    std::vector<float> pixels(size_t(resolution) * size_t(resolution) * 4);
    const Matrix4x4f view = device->GetViewMatrix(), world = device->GetWorldMatrix(), projection = device->GetProjectionMatrix();
    RenderTexture::SetActive(target);
    device->SetUserBackfaceMode(true);
    Matrix4x4f perspective;
    perspective.SetPerspective(90.0f, 1.0f, 0.1f, 10.0f);
    device->SetProjectionMatrix(perspective);
    Vector3f sun(0.0f, 0.0f, -1.0f);
    if (const Light* light = settings.GetSun())
        sun = light->GetGameObject().GetTransform().TransformDirection(sun);
    BuiltinShaderParams& builtins = device->GetBuiltinParamValues();
    const float sunVector[4] = {sun.x, sun.y, sun.z, 0.0f};
    std::memcpy(builtins.GetVector(kShaderVecLightPosition0), sunVector, sizeof(sunVector));
    int32_t colourIndex = -1;
    if (IsBuiltinVectorParam("_LightColor0", colourIndex))
        std::memset(builtins.GetVector(colourIndex), 0, 4 * sizeof(float));
    const bool sixPasses = skybox.GetPassCount() == 6;
    for (int32_t face = 0; face < 6; ++face)
    {
        Matrix4x4f faceView;
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column)
                faceView.Get(row, column) = kFaceAxes[face][row][column];
        device->SetViewMatrix(faceView);
        device->SetWorldMatrix(Matrix4x4f::identity);
        device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
        if (sixPasses)
            s_SkyDraw->drawFace(skybox, GISkyboxPassForFace(face));
        else
            s_SkyDraw->drawSphere(skybox);
        ImageReference image(resolution, resolution, resolution * (half ? 16 : 4), format, pixels.data());
        if (!device->ReadbackImage(&image, 0, 0, resolution, resolution, 0, 0))
            continue;
        if (!caps.usesOpenGLES)
            FlipImageY(image);
        ConvertFace(buffer, resolution, face, pixels.data(), format, settings.m_AmbientIntensity);
    }
    device->SetUserBackfaceMode(false);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);
    RenderTexture::SetActive(nullptr);
    ReleaseTemporaryRenderTexture(target);
    if (begun)
        device->EndFrame();
    return true;
}
}

void SetGISkyDrawFunctions(const GISkyDrawFunctions* functions) { s_SkyDraw = functions; }

int32_t GISkyboxPassForFace(int32_t face)
{
    static const int32_t kPasses[6] = {2, 3, 4, 5, 0, 1};
    return face >= 0 && face < 6 ? kPasses[face] : -1;
}

GIInputCounts& GetGIInputCounts()
{
    static GIInputCounts s_Counts;  // main thread only
    return s_Counts;
}

bool CaptureGIEnvironment(float* buffer, int32_t resolution)
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    if (buffer == nullptr || resolution <= 0 || settings == nullptr)
        return false;
    ++GetGIInputCounts().environmentCaptures;
    const float intensity = settings->m_AmbientIntensity;
    Vexel::Material* skybox = settings->GetSkyboxMaterial();
    if (settings->m_AmbientMode == 0 && skybox != nullptr)
        return CaptureSkybox(buffer, resolution, *skybox, *settings);
    if (settings->m_AmbientMode == 1)
    {
        // Each colour times the intensity, clamped and stored as a byte, then converted.
        const ColorRGBA* colours[6] = {&settings->m_AmbientEquatorColor, &settings->m_AmbientEquatorColor, &settings->m_AmbientSkyColor,
                                       &settings->m_AmbientGroundColor,  &settings->m_AmbientEquatorColor, &settings->m_AmbientEquatorColor};
        for (int32_t face = 0; face < 6; ++face)
        {
            uint8_t bytes[4] = {0, 0, 0, 0};  // alpha first, as read back
            const float channels[3] = {colours[face]->r, colours[face]->g, colours[face]->b};
            for (int c = 0; c < 3; ++c)
                bytes[1 + c] = uint8_t(std::min(1.0f, std::max(0.0f, channels[c] * intensity)) * 255.0f + 0.5f);
            std::vector<uint8_t> pixels(size_t(resolution) * size_t(resolution) * 4);
            for (size_t i = 0; i < pixels.size(); i += 4)
                std::memcpy(&pixels[i], bytes, 4);
            ConvertFace(buffer, resolution, face, pixels.data(), kTexFormatARGB32, 1.0f);
        }
        return true;
    }
    const ColorRGBA& sky = settings->m_AmbientSkyColor;
    const float flat[4] = {GammaToLinearSpace(sky.r * intensity), GammaToLinearSpace(sky.g * intensity), GammaToLinearSpace(sky.b * intensity),
                           sky.a * intensity};
    for (int32_t face = 0; face < 6; ++face)
        FillFace(buffer, resolution, face, flat);
    return true;
}

bool RefreshGISystemMaterials(const Hash128& systemGuid, RadiosityData* data, const EnlightenSceneMapping* mapping, bool emission,
                              bool alternateEmission)
{
    if (data == nullptr || mapping == nullptr || data->materialData == nullptr || data->GetAlbedoTextureData() == nullptr ||
        data->GetEmissiveTextureData() == nullptr)
        return false;
    int32_t width = 0, height = 0;
    if (!data->GetAlbedoTextureSize(width, height))
        return false;
    ++GetGIInputCounts().materialRefreshes;
    std::vector<GIRendererAlbedoRecord> records;
    const int32_t systemIndex = mapping->FindSystemIndexByHash(systemGuid);
    if (systemIndex >= 0)
    {
        const EnlightenSystemInformation& system = mapping->m_Systems[size_t(systemIndex)];
        for (uint32_t i = system.rendererIndex; i < system.rendererIndex + system.rendererSize && i < mapping->m_Renderers.size(); ++i)
        {
            const EnlightenRendererInformation& entry = mapping->m_Renderers[i];
            GIRendererAlbedoRecord record;
            record.instanceId = entry.renderer;
            const Vector4f st = GetRealtimeLightmapST(static_cast<const BaseRenderer*>(dynamic_pptr_cast<Renderer>(IDToPointer(entry.renderer))), entry);
            record.lightmapST[0] = st.x, record.lightmapST[1] = st.y, record.lightmapST[2] = st.z, record.lightmapST[3] = st.w;
            records.push_back(record);
        }
    }
    // The chart map steers the dilation; one of another size (the output's, typically half the
    // rendered size) is resampled to the rendered size, so no chart bleeds into its neighbours.
    const GIImage* charts = data->chartMap;
    std::vector<uint32_t> scaledCharts;
    const uint32_t* chartMap = nullptr;
    if (charts != nullptr && charts->texels != nullptr && charts->width > 0 && charts->height > 0)
    {
        chartMap = charts->texels;
        if (charts->width != width * 2 || charts->height != height * 2)
        {
            scaledCharts.resize(size_t(width) * size_t(height) * 4);
            GIScaleChartMap(charts->texels, charts->width, charts->height, width * 2, height * 2, scaledCharts.data());
            chartMap = scaledCharts.data();
        }
    }
    std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
    if (!CaptureGIAlbedo(width * 2, height * 2, records.data(), int32_t(records.size()), texels.data(), 1, 1, kGIMetaAlbedo, true, chartMap))
        return false;
    std::vector<uint8_t> emissive(texels.size(), 0);
    if (emission)
    {
        const uint32_t flags = alternateEmission ? kGIMetaRealtimeEmission | kGIMetaBakedEmission : kGIMetaRealtimeEmission;
        if (!CaptureGIEmission(width * 2, height * 2, records.data(), int32_t(records.size()), emissive.data(), 1, 1, flags, true, chartMap))
            return false;
    }
    std::memcpy(data->albedoTextureData, texels.data(), texels.size());
    std::memcpy(data->emissiveTextureData, emissive.data(), emissive.size());
    if (!GIKit::InitialiseAlbedoBufferFromTexture(data->GetAlbedoBuffer(), data->inputWorkspace, data->albedoTextureData, width, height, width * 4))
        return false;
    return GIKit::InitialiseEmissiveBufferFromTexture(data->GetEmissiveBuffer(), data->inputWorkspace, data->emissiveTextureData, width, height,
                                                      width * 4);
}

bool IssueGIAlbedoUpdate(const Hash128& systemGuid, RadiosityData* data, GIKit::UpdateManager* manager)
{
    if (data == nullptr || manager == nullptr || data->materialData == nullptr)
        return false;
    GIKit::AlbedoBuffer* albedo = data->GetAlbedoBuffer();
    GIKit::EmissiveBuffer* emissive = data->GetEmissiveBuffer();
    GIKit::DynamicMaterialWorkspace* workspace = data->GetDynamicMaterialWorkspace();
    if (albedo == nullptr || emissive == nullptr || workspace == nullptr)
        return false;
    ++GetGIInputCounts().albedoIssues;
    GIKit::UpdateAlbedoBuffer(albedo, workspace);
    GIKit::UpdateEmissiveBuffer(emissive, workspace);
    GIKit::SystemAlbedoData record;
    record.albedo = albedo;
    record.emissive = emissive;
    record.last = true;
    manager->SetSystemAlbedoData(ToKitGuid(systemGuid), record);
    return true;
}

bool SetGIRendererEmission(const Hash128& instanceHash, const Hash128& systemGuid, RadiosityData* data, const ColorRGBA& emission)
{
    if (data == nullptr || data->materialData == nullptr)
        return false;
    GIKit::DynamicMaterialWorkspace* workspace = data->GetDynamicMaterialWorkspace();
    uint8_t* texture = data->GetEmissiveTextureData();
    GIKit::EmissiveBuffer* buffer = data->GetEmissiveBuffer();
    int32_t width = 0, height = 0;
    if (workspace == nullptr || texture == nullptr || buffer == nullptr || !data->GetAlbedoTextureSize(width, height))
        return false;
    const float linear[3] = {GammaToLinearSpace(emission.r), GammaToLinearSpace(emission.g), GammaToLinearSpace(emission.b)};
    const GIKit::Guid instance = ToKitGuid(instanceHash), system = ToKitGuid(systemGuid);
    if (!GIKit::InitialiseMaterialEmissiveAsDynamic(workspace, instance, system) || !GIKit::SetMaterialEmissiveColour(workspace, instance, system, linear))
        return false;
    return GIKit::InitialiseEmissiveBufferFromTexture(buffer, data->inputWorkspace, texture, width, height, width * 4);
}
