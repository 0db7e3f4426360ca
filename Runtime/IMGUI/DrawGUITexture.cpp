#include "Runtime/IMGUI/DrawGUITexture.h"
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"

namespace
{
    const int kHideFlags = 61;
    const uint32_t kGUIChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

    InstanceID s_TextureMaterial = 0;  // main thread only
    InstanceID s_TextureShader = 0;

    float Snap(float v) { return std::floor(v + 0.5f); }
    bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }
}

Material* GetGUITextureMaterial()
{
    if (Material* material = dynamic_pptr_cast<Material>(::IDToPointer(s_TextureMaterial)))
        return material;
    Shader* shader = dynamic_pptr_cast<Shader>(GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-GUITexture.shader"));
    if (shader == nullptr)
        return nullptr;
    s_TextureShader = shader->GetInstanceID();
    Material* material = Material::CreateMaterial(shader, kHideFlags);
    s_TextureMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void ForgetGUITextureMaterial()
{
    s_TextureMaterial = 0;
    s_TextureShader = 0;
}

void FillNineSliceIndices(uint16_t* indices)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            const uint16_t k = uint16_t(4 * r + c);
            uint16_t* cell = indices + (r * 3 + c) * 6;
            cell[0] = k;
            cell[1] = uint16_t(k + 4);
            cell[2] = uint16_t(k + 1);
            cell[3] = uint16_t(k + 1);
            cell[4] = uint16_t(k + 4);
            cell[5] = uint16_t(k + 5);
        }
}

void SetGUIMainTexture(Material& material, Texture& texture)
{
    const int32_t id = PropertyNameToID("_MainTex");
    material.SetTexture(id, &texture);
    // A texture stored larger than its data (a padded non-power-of-two one) is sampled over its data only.
    const int32_t dataWidth = texture.GetStoredWidth(), dataHeight = texture.GetStoredHeight();
    Vector2f scale(1, 1);
    if (texture.GetDimension() == 2 && !(IsPowerOfTwo(dataWidth) && IsPowerOfTwo(dataHeight)) && texture.GetLightmapFormat() != 6)
    {
        const int32_t k = texture.GetMipLevelCount() > 1 ? Texture::GetMasterTextureLimit() : 0;
        const int32_t allocatedWidth = texture.GetGLWidth() >> k, allocatedHeight = texture.GetGLHeight() >> k;
        scale.x = allocatedWidth >= 1 ? float(dataWidth >> k) / float(allocatedWidth) : 1.0f;
        scale.y = allocatedHeight >= 1 ? float(dataHeight >> k) / float(allocatedHeight) : 1.0f;
    }
    material.SetTextureScaleAndOffset(id, scale, Vector2f(0, 0));
}

void DrawGUIGeometry(const GUIVertex* vertices, int vertexCount, const uint16_t* indices, int indexCount, Material& material)
{
    GfxDevice* device = GetGfxDevice();
    Shader* shader = material.GetShader();
    GlobalShaderState* global = GetGlobalShaderState();
    if (device == nullptr || shader == nullptr || global == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(GUIVertex), uint32_t(vertexCount), uint32_t(indexCount), kPrimitiveTriangles, chunk))
        return;
    std::memcpy(chunk.vertexData, vertices, sizeof(GUIVertex) * size_t(vertexCount));
    std::memcpy(chunk.indexData, indices, sizeof(uint16_t) * size_t(indexCount));
    vbo.ReleaseChunk(chunk, uint32_t(vertexCount), uint32_t(indexCount));
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kGUIChannels);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(*device, kGUIChannels) : nullptr;
    if (declaration == nullptr)
        return;
    const int32_t subShader = shader->GetActiveSubShaderIndex();
    const int32_t passCount = material.GetPassCount();
    for (int32_t pass = 0; pass < passCount; ++pass)
    {
        device->IncrementStatCounter();
        if (const ChannelAssigns* channels = material.SetPass(pass, *global, subShader))
            vbo.DrawChunk(chunk, *channels, kGUIChannels, declaration);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int left, int right, int top, int bottom,
                    ColorRGBA32 color, Material* material)
{
    Material* shared = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = shared;
    if (material == nullptr)
        return;
    const float L = Snap(screenRect.x), R = Snap(screenRect.x + screenRect.width);
    const float Yt = Snap(screenRect.y), Yb = Snap(screenRect.y + screenRect.height);
    const float uL = sourceRect.x, uR = sourceRect.x + sourceRect.width;
    const float vB = sourceRect.y, vT = sourceRect.y + sourceRect.height;
    GUIVertex vertices[16];
    uint16_t indices[54];
    int vertexCount, indexCount;
    if (left == 0 && right == 0 && top == 0 && bottom == 0)
    {
        vertices[0] = {L, Yb, 0, color, uL, vB};
        vertices[1] = {R, Yb, 0, color, uR, vB};
        vertices[2] = {L, Yt, 0, color, uL, vT};
        vertices[3] = {R, Yt, 0, color, uR, vT};
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(indices, quad, sizeof(quad));
        vertexCount = 4;
        indexCount = 6;
    }
    else
    {
        const float tw = float(texture->GetStoredWidth()), th = float(texture->GetStoredHeight());
        const float xs[4] = {L, L + left, R - right, R};
        const float us[4] = {uL, uL + left / tw, uR - right / tw, uR};
        const float ys[4] = {Yb, Yb - bottom, Yt + top, Yt};
        const float vs[4] = {vB, vB + bottom / th, vT - top / th, vT};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                vertices[4 * r + c] = {xs[c], ys[r], 0, color, us[c], vs[r]};
        FillNineSliceIndices(indices);
        vertexCount = 16;
        indexCount = 54;
    }
    material->UnshareMaterialData();
    material->BuildProperties();
    SetGUIMainTexture(*material, *texture);
    DrawGUIGeometry(vertices, vertexCount, indices, indexCount, *material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int left, int right, int top, int bottom, ColorRGBA32 color,
                    Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), left, right, top, bottom, color, material);
}
