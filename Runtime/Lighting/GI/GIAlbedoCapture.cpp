#include "Runtime/Lighting/GI/GIAlbedoCapture.h"
#include <cstring>
#include <vector>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Renderers/MeshDrawing.h"
#include "Runtime/Graphics/Renderers/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

Vector4f GIMetaVertexControl(uint32_t flags)
{
    return (flags & kGIMetaStaticLightmapUV) != 0 ? Vector4f(1, 0, 0, 0) : Vector4f(0, 1, 0, 0);
}

Vector4f GIMetaFragmentControl(uint32_t flags, bool albedoKind)
{
    const float albedo = (flags & kGIMetaAlbedo) != 0 || albedoKind ? 1.0f : 0.0f;
    const float emission = (flags & (kGIMetaRealtimeEmission | kGIMetaBakedEmission)) != 0 ? 1.0f : 0.0f;
    return Vector4f(albedo, emission, 0, 0);
}

bool GIEmissionDrawsMaterial(uint32_t controlFlags, uint32_t lightmapFlags)
{
    const bool black = (lightmapFlags & 4u) != 0;
    return ((controlFlags & kGIMetaRealtimeEmission) != 0 && (lightmapFlags & 1u) != 0 && !black) ||
           ((controlFlags & kGIMetaBakedEmission) != 0 && (lightmapFlags & 2u) != 0 && !black);
}

void GIDilatePass(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height, const uint32_t* chartMap)
{
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            if (source[at + 3] != 0)
            {
                std::memcpy(destination + at, source + at, 4);
                continue;
            }
            const uint32_t chart = chartMap != nullptr ? chartMap[at / 4] : 0;
            float alphaSum = 0.0f, colourSum[3] = {0, 0, 0};
            int32_t count = 0;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny)
                for (int32_t nx = x - 1; nx <= x + 1; ++nx)
                {
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t n = size_t(ny) * size_t(width) + size_t(nx);
                    if (chartMap != nullptr && chartMap[n] != chart)
                        continue;
                    const uint8_t* texel = source + n * 4;
                    if (texel[3] == 0)
                        continue;
                    const float alpha = float(texel[3]) / 255.0f;
                    alphaSum += alpha;
                    for (int c = 0; c < 3; ++c)
                        colourSum[c] += alpha * float(texel[c]) / 255.0f;
                    ++count;
                }
            if (count == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                destination[at + size_t(c)] = uint8_t(colourSum[c] / alphaSum * 255.0f);
            destination[at + 3] = uint8_t(alphaSum / float(count) * 255.0f);
        }
}

void GIScaleChartMap(const uint32_t* charts, int32_t chartWidth, int32_t chartHeight, int32_t width, int32_t height, uint32_t* out)
{
    if (charts == nullptr || out == nullptr || chartWidth <= 0 || chartHeight <= 0 || width <= 0 || height <= 0)
        return;
    for (int32_t y = 0; y < height; ++y)
    {
        const int64_t row = (int64_t(y) * 2 + 1) * chartHeight / (int64_t(height) * 2);
        for (int32_t x = 0; x < width; ++x)
        {
            const int64_t column = (int64_t(x) * 2 + 1) * chartWidth / (int64_t(width) * 2);
            out[size_t(y) * size_t(width) + size_t(x)] = charts[size_t(row) * size_t(chartWidth) + size_t(column)];
        }
    }
}

void GIDilateAndDownsample(const uint8_t* image, int32_t width, int32_t height, int32_t downsamples, int32_t passes,
                           const uint32_t* chartMap, uint8_t* destination)
{
    if (image == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return;
    const size_t bytes = size_t(width) * size_t(height) * 4;
    dynamic_array<uint8_t> buffers(kMemTempAlloc);
    buffers.resize_initialized(bytes * 2, 0);
    uint8_t* current = buffers.data();
    uint8_t* other = buffers.data() + bytes;
    std::memcpy(current, image, bytes);
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        GIDilatePass(current, other, width, height, chartMap);
        std::swap(current, other);
    }
    int32_t w = width, h = height;
    for (int32_t step = 0; step < downsamples && w > 1 && h > 1; ++step)
    {
        const int32_t hw = w / 2, hh = h / 2;
        for (int32_t y = 0; y < hh; ++y)
            for (int32_t x = 0; x < hw; ++x)
                for (int c = 0; c < 4; ++c)
                {
                    const auto at = [&](int32_t sx, int32_t sy) { return uint32_t(current[(size_t(sy) * size_t(w) + size_t(sx)) * 4 + size_t(c)]); };
                    const uint32_t sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    current[(size_t(y) * size_t(hw) + size_t(x)) * 4 + size_t(c)] = uint8_t(sum >> 2);
                }
        w = hw;
        h = hh;
    }
    std::memcpy(destination, current, size_t(w) * size_t(h) * 4);
}

namespace
{
// The last pass of light mode META in the material's active subshader, or -1.
int32_t MetaPassOf(const Vexel::Material* material)
{
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    const Tincture::SubShader* sub = parsed != nullptr && parsed->GetSubShaderCount() > 0 ? parsed->GetActiveSubShader() : nullptr;
    if (sub == nullptr)
        return -1;
    int32_t found = -1;
    for (int32_t i = 0; i < sub->GetPassCount(); ++i)
        if (sub->GetPass(i)->GetLightMode() == kLightModeMeta)
            found = i;
    return found;
}

void SetLightmapST(GfxDevice& device, const float st[4])
{
    for (int32_t index : {int32_t(kShaderVecLightmapST), int32_t(kShaderVecDynamicLightmapST)})
        std::memcpy(device.GetBuiltinParamValues().GetVector(index), st, 4 * sizeof(float));
}

void DrawMetaPass(GfxDevice& device, GlobalShaderState& state, const GIRendererAlbedoRecord* records, int32_t recordCount, uint32_t flags,
                  bool albedoKind)
{
    static const int32_t boostName = PropertyNameToID("vexel_OneOverOutputBoost");
    static const int32_t maxName = PropertyNameToID("vexel_MaxOutputValue");
    static const int32_t linearName = PropertyNameToID("vexel_UseLinearSpace");
    state.properties.SetVector(PropertyNameToID("vexel_MetaVertexControl"), GIMetaVertexControl(flags));
    state.properties.SetVector(PropertyNameToID("vexel_MetaFragmentControl"), GIMetaFragmentControl(flags, albedoKind));
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    const float boost = settings != nullptr && settings->GetGISettings().m_AlbedoBoost > 0.0f ? settings->GetGISettings().m_AlbedoBoost : 1.0f;
    state.properties.SetFloat(boostName, 1.0f / boost);
    state.properties.SetFloat(maxName, 0.97f);
    state.properties.SetFloat(linearName, GetActiveColorSpace() == PlayerSettings::kLinearColorSpace ? 1.0f : 0.0f);
    for (int32_t r = 0; r < recordCount; ++r)
    {
        MeshRenderer* renderer = dynamic_pptr_cast<MeshRenderer>(IDToPointer(records[r].instanceId));
        Mesh* mesh = renderer != nullptr ? renderer->GetCachedMesh() : nullptr;
        if (mesh == nullptr || renderer->GetMaterialCount() == 0)
            continue;
        SetLightmapST(device, records[r].lightmapST);
        for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
        {
            Vexel::Material* material = dynamic_pptr_cast<Vexel::Material>(IDToPointer(renderer->GetMaterialID(slot)));
            int32_t pass = MetaPassOf(material);
            if (pass < 0)
            {
                material = Vexel::Material::GetDefault();
                pass = MetaPassOf(material);
            }
            if (pass < 0)
            {
                ConsolePrintf("GI: material does not have Meta pass, and could not find default material. Object will not be affecting GI.\n");
                continue;
            }
            if (!albedoKind && !GIEmissionDrawsMaterial(flags, material->GetLightmapFlags()))
                continue;
            const ChannelAssigns* channels = material->SetPass(pass, state, material->GetShader()->GetActiveSubShaderIndex());
            if (channels == nullptr)
                continue;
            const dynamic_array<uint32_t>& subsets = renderer->GetSubsetIndices();
            const int32_t subset = size_t(slot) < subsets.size() ? int32_t(subsets[size_t(slot)]) : slot;
            DrawSubMesh(*channels, *mesh, subset, renderer->GetAdditionalVertexStreams());
        }
    }
}

bool Capture(int32_t width, int32_t height, const GIRendererAlbedoRecord* records, int32_t recordCount, uint8_t* destination,
             int32_t downsamples, int32_t passes, uint32_t flags, bool process, const uint32_t* chartMap, bool albedoKind)
{
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || state == nullptr || destination == nullptr || width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> image(size_t(width) * size_t(height) * 4, 0);
    RenderTexture* target = GetTemporaryRenderTexture(width, height, 0, 7, 0, albedoKind ? 0 : 1, 1);
    if (target == nullptr)
        return false;
    const bool begun = !device->IsInsideFrame();
    if (begun)
        device->BeginFrame();
    const bool sRGB = device->GetSRGBWrite();
    device->SetSRGBWrite(target->GetSRGBReadWrite());
    RenderTexture::SetActive(target);
    device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    const Matrix4x4f view = device->GetViewMatrix(), world = device->GetWorldMatrix(), projection = device->GetProjectionMatrix();
    device->SetFlipProjectionY(false);
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f);
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    DrawMetaPass(*device, *state, records, recordCount, flags, albedoKind);
    // Drawn again as wireframe so thin triangles cover their texels too; OpenGL ES has no
    // wireframe mode.
    if (!GetGraphicsCaps().usesOpenGLES)
    {
        const bool wireframe = device->GetWireframe();
        device->SetWireframe(true);
        DrawMetaPass(*device, *state, records, recordCount, flags, albedoKind);
        device->SetWireframe(wireframe);
    }
    ImageReference reference(width, height, width * 4, kTexFormatARGB32, image.data());
    const bool read = device->ReadbackImage(&reference, 0, 0, width, height, 0, 0);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);
    ReleaseTemporaryRenderTexture(target);
    if (begun)
        device->EndFrame();
    for (size_t i = 0; i < image.size(); i += 4)
    {
        const uint8_t a = image[i];
        image[i] = image[i + 1];
        image[i + 1] = image[i + 2];
        image[i + 2] = image[i + 3];
        image[i + 3] = a;
    }
    device->SetSRGBWrite(sRGB);
    RenderTexture::SetActive(nullptr);
    if (!read)
        return false;
    if (process)
        GIDilateAndDownsample(image.data(), width, height, downsamples, passes, chartMap, destination);
    else
        std::memcpy(destination, image.data(), image.size());
    return true;
}
}

bool CaptureGIAlbedo(int32_t width, int32_t height, const GIRendererAlbedoRecord* records, int32_t recordCount, uint8_t* destination,
                     int32_t downsamples, int32_t passes, uint32_t controlFlags, bool process, const uint32_t* chartMap)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || device->GetRenderer() == kGfxRendererNone)
    {
        ErrorString("Error: Global Illumination requires a graphics device to render albedo.");
        return false;
    }
    return Capture(width, height, records, recordCount, destination, downsamples, passes, controlFlags, process, chartMap, true);
}

bool CaptureGIEmission(int32_t width, int32_t height, const GIRendererAlbedoRecord* records, int32_t recordCount, uint8_t* destination,
                       int32_t downsamples, int32_t passes, uint32_t controlFlags, bool process, const uint32_t* chartMap)
{
    return Capture(width, height, records, recordCount, destination, downsamples, passes, controlFlags, process, chartMap, false);
}
