#include "Runtime/Camera/Effects/CubemapFiltering.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

using Vexel::Material;

namespace
{
FastPropertyName kMainTex("_MainTex");
FastPropertyName kTexel("_Texel");
FastPropertyName kLevel("_Level");
FastPropertyName kScale("_Scale");
FastPropertyName kRadius("_Radius");
FastPropertyName kTexA("_TexA");
FastPropertyName kTexB("_TexB");
FastPropertyName kValue("_value");

constexpr float kFirstFaceDepth = 1.0f - 1.0f / 65536.0f;
constexpr float kFaceDepthStep = 1.0f / 65536.0f;
constexpr int32_t kFaceCount = 6;
constexpr int32_t kFilterPoint = 0, kFilterTrilinear = 2;

// Corner directions A, B, C, D of each face (OpenGL's face orientation: A at the face's texel
// origin, B along u, D along v).
const float kFaceCorners[kFaceCount][4][3] = {
    {{1, 1, 1}, {1, 1, -1}, {1, -1, -1}, {1, -1, 1}},      {{-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}, {-1, -1, -1}},
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},      {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {-1, -1, 1}},      {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}};

const char* const kShaderNames[kCubeFilterMaterialCount] = {"Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"};
// Main thread only; kept by instance id so that a material deleted with its shader is noticed.
InstanceID s_Materials[kCubeFilterMaterialCount] = {};

// The index of the 1 x 1 level of a cube `width` wide, limited to the levels the texture has.
int32_t LastLevelOf(const RenderTexture& texture)
{
    int32_t last = 0;
    while ((texture.GetWidth() >> (last + 1)) > 0)
        ++last;
    return std::min(last, std::max(texture.GetMipLevelCount() - 1, 0));
}

// Draws the faces of the mask of one level, each at the next depth.
struct FaceDrawer
{
    GfxDevice& device;
    uint32_t faceMask;
    float z = kFirstFaceDepth;

    void Draw(Material& material, RenderTexture& target, int32_t mip)
    {
        for (int32_t face = 0; face < kFaceCount; ++face)
        {
            if ((faceMask & (1u << face)) == 0)
                continue;
            DrawCubeFace(device, material, target, mip, face, z);
            z -= kFaceDepthStep;
        }
    }
    void Copy(Material& copy, RenderTexture& from, RenderTexture& to, int32_t level)
    {
        copy.SetTexture(kMainTex.index, &from);
        copy.SetFloat(kLevel.index, float(level));
        Draw(copy, to, level);
    }
};
}

Material* GetCubeFilterMaterial(CubeFilterMaterial which)
{
    const ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kShaderNames[which]) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = PPtr<Material>(s_Materials[which]).Get();
    if (material != nullptr && material->GetShaderInstanceID() == shader->GetInstanceID())
        return material;
    if (material != nullptr)
        Object::DeleteObject(material);
    material = Material::CreateMaterial(shader, Material::kDefaultMaterialHideFlags);
    s_Materials[which] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void DrawCubeFace(GfxDevice& device, Material& material, RenderTexture& target, int32_t mip, int32_t face, float z)
{
    RenderTexture::SetActive(&target, mip, face);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Tiled devices would otherwise load the face's old contents before drawing over all of it.
    if (caps.hasTiledGPU || caps.gles.clearOnRenderTargetBind)
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBA(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
    GlobalShaderState* state = GetGlobalShaderState();
    const ChannelAssigns* channels = state != nullptr ? material.SetPass(0, *state, 0) : nullptr;
    if (channels == nullptr)
        return;
    const float(*corner)[3] = kFaceCorners[face];
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateTexCoordAll(corner[0][0], corner[0][1], corner[0][2]);
    device.ImmediateVertex(0.0f, 0.0f, z);
    device.ImmediateTexCoordAll(corner[3][0], corner[3][1], corner[3][2]);
    device.ImmediateVertex(0.0f, 1.0f, z);
    device.ImmediateTexCoordAll(corner[2][0], corner[2][1], corner[2][2]);
    device.ImmediateVertex(1.0f, 1.0f, z);
    device.ImmediateTexCoordAll(corner[1][0], corner[1][1], corner[1][2]);
    device.ImmediateVertex(1.0f, 0.0f, z);
    device.ImmediateEnd();
}

bool BlendCubemaps(RenderTexture* texA, RenderTexture* texB, RenderTexture* target, float t)
{
    Material* blend = GetCubeFilterMaterial(kCubeFilterBlend);
    GfxDevice* device = GetGfxDevice();
    if (blend == nullptr || device == nullptr || texA == nullptr || texB == nullptr || target == nullptr)
        return false;
    blend->SetTexture(kTexA.index, texA);
    blend->SetTexture(kTexB.index, texB);
    blend->SetFloat(kValue.index, std::clamp(t, 0.0f, 1.0f));
    // Only the levels the target has: drawing a level it lacks would land on level 0.
    const int32_t levels = LastLevelOf(*target) + 1;
    {
        DeviceMatrixScope matrices(*device);
        for (int32_t m = 0; m < levels; ++m)
        {
            blend->SetFloat(kLevel.index, float(m));
            for (int32_t face = 0; face < kFaceCount; ++face)
                DrawCubeFace(*device, *blend, *target, m, face, kFirstFaceDepth);
        }
    }
    RenderTexture::SetActive(nullptr);
    return true;
}

float CubeResampleLevel(int32_t level, int32_t width)
{
    const float r = float(level) / 6.0f;
    const float b = std::pow(r, 1.9f) * 2.0f * float(width);
    if (b >= 256.0f)
        return 7.0f + (b - 256.0f) / 256.0f;
    if (b < 1.0f)
        return -1.0f;
    int32_t e = 8;
    while (std::ldexp(1.0f, e) > b)
        --e;
    const float power = std::ldexp(1.0f, e);
    return float(e - 1) + (b - power) / power;
}

int ConvolveCubemap(RenderTexture* src, RenderTexture* tmp, uint32_t flags, uint32_t faceMask, int32_t firstMip, int32_t lastMip,
                    bool complete)
{
    GfxDevice* device = GetGfxDevice();
    Material* blur = GetCubeFilterMaterial(kCubeFilterBlur);
    Material* copy = GetCubeFilterMaterial(kCubeFilterCopy);
    if (src == nullptr || tmp == nullptr || device == nullptr || blur == nullptr || copy == nullptr)
        return -1;
    src->SetFilterMode(kFilterPoint);
    tmp->SetFilterMode(kFilterPoint);
    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();

    const int32_t width = src->GetWidth();
    // Both chains must hold every level that is drawn.
    const int32_t last = std::min(LastLevelOf(*src), LastLevelOf(*tmp));
    const uint32_t first = uint32_t(firstMip), lastWanted = uint32_t(lastMip);
    const bool lastFace = (faceMask & (1u << 5)) != 0;
    int result = 0;
    {
        DeviceMatrixScope matrices(*device);
        FaceDrawer faces{*device, faceMask};
        bool reachedLast = false;
        for (int32_t i = 1; i <= last && width >= 2; ++i)
        {
            if (uint32_t(i) > lastWanted)
                break;
            if (uint32_t(i) < first)
            {
                if (src != tmp && i == firstMip - 1 && i % 2 == 0 && (flags & 1u) == 0)
                    faces.Copy(*copy, *src, *tmp, i);
                continue;
            }
            // Odd levels go from src into tmp, even ones back: each reads level i - 1 where the
            // step before left it.
            RenderTexture& from = i % 2 == 1 ? *src : *tmp;
            RenderTexture& to = i % 2 == 1 ? *tmp : *src;
            blur->SetTexture(kMainTex.index, &from);
            blur->SetFloat(kTexel.index, 1.0f / float(width >> i));
            blur->SetFloat(kScale.index, 1.0f);
            blur->SetFloat(kRadius.index, 3.0f);
            blur->SetFloat(kLevel.index, float(i - 1));
            faces.Draw(*blur, to, i);
            reachedLast = reachedLast || i == last;
        }

        if (reachedLast && complete)
        {
            // tmp takes the even levels (and those before the first) so that it holds the whole
            // blurred chain, which src's levels are then resampled from.
            for (int32_t j = 0; j <= last; ++j)
                if (j < firstMip || j % 2 == 0)
                    faces.Copy(*copy, *src, *tmp, j);
            tmp->SetFilterMode(kFilterTrilinear);
            copy->SetTexture(kMainTex.index, tmp);
            for (int32_t t = 1; t <= last; ++t)
            {
                copy->SetFloat(kLevel.index, t == last ? 7.0f : CubeResampleLevel(t, width));
                faces.Draw(*copy, *src, t);
            }
            result = lastFace ? 1 : 0;
        }
        else if (src != tmp && width >= 2)
        {
            int32_t copied = -1;
            for (int32_t i = 1; i <= last; i += 2)
                if (uint32_t(i) >= first && uint32_t(i) <= lastWanted)
                {
                    faces.Copy(*copy, *tmp, *src, i);
                    copied = i;
                }
            result = lastFace && copied == last ? 1 : 0;
        }
    }
    RenderTexture::SetActive(nullptr);
    if (result == 1)
        src->SetFilterMode(kFilterTrilinear);
    if (beganFrame)
        device->EndFrame();
    return result;
}
