#include "Runtime/Graphics/Shaders/ShaderVariantCollection.h"
#include <cstring>
#include "Runtime/Graphics/ViewMath.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
// Position, normal, colour, two texture coordinates and tangent: what a 60-byte vertex holds.
const uint32_t kWarmUpChannels = 0x9F;
const uint32_t kWarmUpStride = 60;
const uint32_t kWarmUpVertices = 3;

// Three zero vertices as one strip; none on a device that draws nothing.
bool MakeWarmUpChunk(GfxDevice& device, DynamicVBOChunkHandle& chunk)
{
    if (device.GetRenderer() == kGfxRendererNone)
        return false;
    DynamicVBO& buffer = device.GetDynamicVBO();
    if (!buffer.GetChunk(kWarmUpStride, kWarmUpVertices, 0, kPrimitiveTriangleStrip, chunk))
        return false;
    std::memset(chunk.vertexData, 0, kWarmUpStride * kWarmUpVertices);
    buffer.ReleaseChunk(chunk, kWarmUpVertices, 0);
    return true;
}
}

ShaderVariantCollection::ShaderVariantCollection(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
ShaderVariantCollection::~ShaderVariantCollection() {}

template<class Visit>
void ShaderVariantCollection::ForEachVariantPass(Visit visit)
{
    const int32_t maximumLOD = Tincture::GetGlobalMaximumLOD();
    for (const auto& entry : m_Shaders)
    {
        Shader* shader = entry.first.Get();
        Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
        if (parsed == nullptr)
            continue;
        for (const VariantInfo& variant : entry.second.variants)
        {
            if (variant.passType < 0 || variant.passType >= kLightModeCount)
                continue;
            Tincture::Pass* found = nullptr;
            for (int32_t s = 0; s < parsed->GetSubShaderCount() && found == nullptr; ++s)
            {
                Tincture::SubShader* subShader = parsed->GetSubShader(s);
                if (subShader->GetLOD() > maximumLOD || subShader->GetValidPassCount() == 0)
                    continue;
                for (int32_t p = 0; p < subShader->GetPassCount() && found == nullptr; ++p)
                    if (subShader->GetPass(p)->GetLightMode() == variant.passType)
                        found = subShader->GetPass(p);
            }
            if (found != nullptr && found->GetType() == Tincture::kPassNormal)
                visit(variant, *parsed, *found);
        }
    }
}

void ShaderVariantCollection::WarmUpPass(const VariantInfo& variant, Tincture::ParsedShader& parsed, Tincture::Pass& pass,
                                         const DynamicVBOChunkHandle& chunk, GfxDevice& device)
{
    GlobalShaderState& global = *GetGlobalShaderState();
    global.keywords = variant.keywords;
    const ChannelAssigns* channels = pass.ApplyPass(0, &parsed.GetDefaultProperties(), global, &parsed, 0);
    if (channels == nullptr)
        return;
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(kWarmUpChannels);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(device, kWarmUpChannels) : nullptr;
    // A device that makes no declarations (the null device) draws without one.
    device.GetDynamicVBO().DrawChunk(chunk, *channels, kWarmUpChannels, declaration);
}

void ShaderVariantCollection::WarmUp()
{
    if (m_WarmedUp)
        return;
    m_WarmedUp = true;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* global = GetGlobalShaderState();
    if (m_Shaders.empty() || device == nullptr || global == nullptr)
        return;

    const bool beganFrame = !device->IsInsideFrame();
    if (beganFrame)
    {
        device->BeginFrame();
        if (!device->IsValidState())
        {
            device->EndFrame();
            return;
        }
    }
    DynamicVBOChunkHandle chunk;
    if (MakeWarmUpChunk(*device, chunk))
    {
        DeviceMatrixScope matrices(*device);
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f);
        const ShaderKeywordSet savedKeywords = global->keywords;
        ForEachVariantPass([&](const VariantInfo& variant, Tincture::ParsedShader& parsed, Tincture::Pass& pass) {
            WarmUpPass(variant, parsed, pass, chunk, *device);
        });
        global->keywords = savedKeywords;
    }
    if (beganFrame)
        device->EndFrame();
}

void WarmUpShaderVariantCollection(Object& collection)
{
    if (collection.IsDerivedFrom(ShaderVariantCollection::kClassID))
        static_cast<ShaderVariantCollection&>(collection).WarmUp();
}
