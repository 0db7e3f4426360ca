#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/SpriteRendererAnimationBinding.h"
#include <cmath>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/Math/VertexTransformKernels.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Renderers/MeshBatching.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObjects/GameObject.h"
#include "Runtime/Objects/Managers/BuiltinResourceManager.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// Main thread only.
int32_t s_MainTexID = -1;
int32_t s_AlphaTexID = -1;
int32_t s_MainTexTexelSizeID = -1;
InstanceID s_DefaultMaterial = 0;

const char kDefaultSpriteMaterialName[] = "Sprites-Default.mat";
const char kExternalAlphaKeyword[] = "ETC1_EXTERNAL_ALPHA";

enum : uint32_t
{
    kChannelPosition = 1u << 0,
    kChannelNormal = 1u << 1,
    kChannelColor = 1u << 2,
    kChannelTexCoord0 = 1u << 3,
    kChannelTangent = 1u << 7
};
static_assert(uint32_t(kChannelNormal) == uint32_t(kSpriteChannelNormalBit) && uint32_t(kChannelTangent) == uint32_t(kSpriteChannelTangentBit),
              "the sprite vertex kernels take the channel mask");

void LoadDefaultSpriteMaterial()
{
    Object* material = GetBuiltinResourceManager().GetResource(kClassID_Material, kDefaultSpriteMaterialName);
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

bool RendersInLinearSpace() { return GetActiveColorSpace() == PlayerSettings::kLinearColorSpace; }

uint8_t ChannelToByte(float value)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;  // NaN gives 0
    return uint8_t(clamped * 255.0f + 0.5f);
}

VertexDeclaration* SpriteVertexDeclaration(GfxDevice& device, uint32_t mask)
{
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormatForChannels(mask);
    return format != nullptr ? format->GetVertexDeclaration(device, mask) : nullptr;
}

// The record one geometry job fills: the device writes the output header, the main thread the
// sprites. Allocated under TempJobAlloc and freed by the job.
struct SpriteBatch
{
    GeometryJobOutput output;
    SharedSpriteRenderData* sprites[SpriteRenderer::kSpritesPerJob];
    ColorRGBA colors[SpriteRenderer::kSpritesPerJob];
    int32_t masks[SpriteRenderer::kSpritesPerJob];
    Matrix4x4f matrices[SpriteRenderer::kSpritesPerJob];
    int32_t baseVertex;
    int32_t count;
    uint32_t vertexCount;
    uint32_t indexCount;
    bool linear;
};

// On a worker: reads only its batch and the sprite data it holds, writes only its part of the chunk.
void FillSpriteBatch(void* data)
{
    SpriteBatch* batch = static_cast<SpriteBatch*>(data);
    if (batch->output.vertexData != nullptr && batch->output.indexData != nullptr)
    {
        uint8_t* vertexWrite = static_cast<uint8_t*>(batch->output.vertexData);
        uint16_t* indexWrite = batch->output.indexData;
        uint32_t base = uint32_t(batch->baseVertex);
        for (int32_t i = 0; i < batch->count; ++i)
        {
            const SharedSpriteRenderData& sprite = *batch->sprites[i];
            const uint32_t vertexCount = uint32_t(sprite.vertices.size());
            AppendSpriteGeometry(vertexWrite, indexWrite, uint32_t(batch->masks[i]),
                                 reinterpret_cast<const uint8_t*>(sprite.vertices.data()), batch->matrices[i], vertexCount,
                                 sprite.indices.data(), uint32_t(sprite.indices.size()),
                                 SpriteVertexColor(batch->colors[i], batch->linear), base);
            base += vertexCount;
        }
    }
    for (int32_t i = 0; i < batch->count; ++i)
        batch->sprites[i]->Release();
    VEXEL_DELETE(batch, kMemTempJobAlloc);
}

Matrix4x4f FlipMatrix(bool flipX, bool flipY)
{
    Matrix4x4f m;
    m.Get(0, 0) = flipX ? -1.0f : 1.0f;
    m.Get(1, 1) = flipY ? -1.0f : 1.0f;
    return m;
}
}

ColorRGBA32 SpriteVertexColor(const ColorRGBA& color, bool linearColorSpace)
{
    const ColorRGBA c = linearColorSpace ? GammaToLinearSpace(color) : color;
    return ColorRGBA32(ChannelToByte(c.r), ChannelToByte(c.g), ChannelToByte(c.b), ChannelToByte(c.a));
}

uint32_t SpriteChannelMask(uint32_t passChannels)
{
    uint32_t mask = kChannelPosition | kChannelColor | kChannelTexCoord0;
    if ((passChannels & kChannelNormal) != 0)
        mask |= kChannelNormal | (passChannels & kChannelTangent);
    return mask;
}

uint32_t SpriteVertexStride(uint32_t spriteChannels)
{
    if ((spriteChannels & kChannelNormal) == 0)
        return 24;
    return (spriteChannels & kChannelTangent) != 0 ? 52 : 36;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererType, label, mode) {}

SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::InitializeClass()
{
    s_MainTexID = PropertyNameToID("_MainTex");
    s_AlphaTexID = PropertyNameToID("_AlphaTex");
    s_MainTexTexelSizeID = PropertyNameToID("_MainTex_TexelSize");
    GetEngineEventCallbacks().initializedEngineGraphics.Register(&LoadDefaultSpriteMaterial);
    RegisterSpriteRendererAnimationBinding();
}

void SpriteRenderer::CleanupClass()
{
    GetEngineEventCallbacks().initializedEngineGraphics.Unregister(&LoadDefaultSpriteMaterial);
    s_DefaultMaterial = 0;
    CleanupSpriteRendererAnimationBinding();
}

Vexel::Material* SpriteRenderer::GetDefaultSpriteMaterial() { return PPtr<Vexel::Material>(s_DefaultMaterial).Get(); }

void SpriteRenderer::Reset()
{
    Super::Reset();
    SetMaterialCount(1);
    SetMaterial(GetDefaultSpriteMaterial() != nullptr ? s_DefaultMaterial : 0, 0);
}

void SpriteRenderer::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    SetBoundsDirty();
    UpdateSpriteProperties();
}

Sprite* SpriteRenderer::GetSprite() const { return PPtr<Sprite>(m_Sprite).Get(); }

void SpriteRenderer::SetSprite(InstanceID sprite)
{
    if (sprite == m_Sprite)
        return;
    m_Sprite = sprite;
    SetBoundsDirty();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    Sprite* sprite = GetSprite();
    if (sprite == nullptr)
        return;
    ShaderPropertySheet& properties = GetWritablePropertySheet();
    properties.ReserveProperties(3);
    SetSpriteTextures(properties, sprite->GetSpriteRenderData());
    properties.UpdateHash();
    // On the material objects themselves: every user of a shared material sees the keyword.
    const bool externalAlpha = PPtr<Texture2D>(sprite->GetSpriteRenderData().alphaTexture).Get() != nullptr;
    for (InstanceID id : m_Materials)
        if (Vexel::Material* material = PPtr<Vexel::Material>(id).Get())
        {
            if (externalAlpha)
                material->EnableKeyword(kExternalAlphaKeyword);
            else
                material->DisableKeyword(kExternalAlphaKeyword);
        }
}

void SpriteRenderer::SetSpriteTextures(ShaderPropertySheet& properties, const SpriteRenderData& data)
{
    if (const Texture2D* texture = PPtr<Texture2D>(data.texture).Get())
    {
        properties.SetTextureByID(s_MainTexID, texture->GetTextureHandle(), 2);
        properties.SetVector(s_MainTexTexelSizeID, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                            float(texture->GetStoredWidth()), float(texture->GetStoredHeight())));
    }
    else
    {
        properties.SetTextureByID(s_MainTexID, 0, 2);
        properties.SetVector(s_MainTexTexelSizeID, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    }
    if (data.alphaTexture != 0)
        if (const Texture2D* alpha = PPtr<Texture2D>(data.alphaTexture).Get())
            properties.SetTextureByID(s_AlphaTexID, alpha->GetTextureHandle(), 2);
}

SharedSpriteRenderData* SpriteRenderer::AcquireSpriteRenderData() const
{
    Sprite* sprite = GetSprite();
    if (sprite == nullptr)
        return nullptr;
    SharedSpriteRenderData& data = sprite->GetRenderData();
    if (data.vertices.empty() || data.indices.empty())
        return nullptr;
    data.Retain();
    return &data;
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* sprite = GetSprite();
    m_TransformInfo.localAABB = sprite != nullptr ? sprite->GetBounds(Vector2f(0.0f, 0.0f), m_FlipX, m_FlipY) : AABB::zero;
}

void SpriteRenderer::UpdateTransformInfo()
{
    if (m_TransformDirty)
    {
        Transform* transform = GetRenderTransform();
        int32_t type = 0;
        if (transform != nullptr)
            type = int32_t(transform->CalculateWorldMatrixAndType(m_TransformInfo.worldMatrix));
        else
            m_TransformInfo.worldMatrix.SetIdentity();
        // The flips are drawn by the vertices' own matrix: a sprite reports non-uniform scale and
        // never mirroring.
        m_TransformInfo.transformType = (type & ~7) | 2;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
}

void SpriteRenderer::Render(int32_t subsetIndex, const ChannelAssigns& channels)
{
    if (subsetIndex >= 1)
    {
        const char* name = m_GameObject != nullptr ? m_GameObject->GetName() : "";
        WarningStringObject(FormatString("%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset "
                                         "the SpriteRenderer's material list.", name).c_str(),
                            GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    SharedSpriteRenderData* data = AcquireSpriteRenderData();
    if (data == nullptr)
        return;
    const uint32_t mask = SpriteChannelMask(channels.sourceMask);
    const uint32_t vertexCount = uint32_t(data->vertices.size()), indexCount = uint32_t(data->indices.size());
    DynamicVBOChunkHandle chunk;
    VertexDeclaration* declaration = device != nullptr ? SpriteVertexDeclaration(*device, mask) : nullptr;
    if (declaration != nullptr &&
        device->GetDynamicVBO().GetChunk(SpriteVertexStride(mask), vertexCount, indexCount, kPrimitiveTriangles, chunk))
    {
        DynamicVBO& vbo = device->GetDynamicVBO();
        uint8_t* vertexWrite = static_cast<uint8_t*>(chunk.vertexData);
        uint16_t* indexWrite = chunk.indexData;
        // The render loop has set the renderer's world matrix; the flips stay in the vertices.
        AppendSpriteGeometry(vertexWrite, indexWrite, mask, reinterpret_cast<const uint8_t*>(data->vertices.data()),
                             FlipMatrix(m_FlipX, m_FlipY), vertexCount, data->indices.data(), indexCount,
                             SpriteVertexColor(m_Color, RendersInLinearSpace()), 0);
        vbo.ReleaseChunk(chunk, vertexCount, indexCount);
        // The sprite's textures, over the pass the caller applied.
        if (m_CustomProperties != nullptr)
        {
            dynamic_array<uint8_t> stream(kMemTempAlloc);
            ApplyPropertyBlock(*device, *m_CustomProperties, true, stream);
        }
        vbo.DrawChunk(chunk, channels, mask, declaration);
    }
    data->Release();
}

void SpriteRenderer::RenderMultiple(const BatchDesc& batch, const ChannelAssigns& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || batch.count <= 0)
        return;
    // Sprites are transformed on the CPU; the flips are in their matrices, so nothing mirrors.
    device->SetWorldMatrixAndType(Matrix4x4f(), 0);
    const uint32_t mask = SpriteChannelMask(channels.sourceMask);
    const uint32_t stride = SpriteVertexStride(mask);
    VertexDeclaration* declaration = SpriteVertexDeclaration(*device, mask);
    if (declaration == nullptr)
        return;
    const bool linear = RendersInLinearSpace();
    dynamic_array<GeometryJobData> records(kMemTempAlloc);
    records.reserve(kMaxJobsPerDraw);
    dynamic_array<uint8_t> blockStream(kMemTempAlloc);
    int32_t next = 0;
    // One draw a pass; every turn of the inner loop consumes a node or ends the pass before a node
    // that fits the next one, so the outer loop always advances.
    while (next < batch.count)
    {
        const uint32_t jobID = device->GetGeometryJobs().AllocateHandle();
        uint32_t vertexTotal = 0, indexTotal = 0, opened = 0;
        SpriteBatch* open = nullptr;
        // The property block of the pass's first sprite, which its draw applies: a sprite whose
        // block holds other values (another texture) starts the next pass, so that it is never
        // drawn with this one's textures.
        const ShaderPropertySheet* passBlock = nullptr;
        bool passStarted = false;
        records.clear();
        auto close = [&]() {
            records.push_back(GeometryJobData());
            GeometryJobData& record = records.back();
            record.handle = jobID;
            record.output = &open->output;
            record.userData = open;
            record.vertexStride = stride;
            record.vertexCount = open->vertexCount;
            record.indexCount = open->indexCount;
            open = nullptr;
        };
        while (next < batch.count)
        {
            const BatchItem& item = batch.items[next];
            const SpriteRenderer& renderer = *static_cast<const SpriteRenderer*>(item.renderer);
            SharedSpriteRenderData* data = renderer.AcquireSpriteRenderData();
            if (data == nullptr)
            {
                ++next;
                continue;
            }
            const uint32_t vertexCount = uint32_t(data->vertices.size());
            if (vertexCount >= kMaxVerticesPerDraw)
            {
                // It could never fit a draw: skip it rather than end every pass before it.
                LogMessageOnce(FormatString("Sprite of %u vertices is not drawn in a batch: a batched draw holds fewer than %u",
                                            vertexCount, uint32_t(kMaxVerticesPerDraw)),
                               kLogModeError, renderer.GetInstanceID());
                data->Release();
                ++next;
                continue;
            }
            if (vertexTotal + vertexCount >= kMaxVerticesPerDraw ||
                (passStarted && !SamePropertyBlockValues(passBlock, renderer.m_CustomProperties)))
            {
                data->Release();
                break;
            }
            if (!passStarted)
            {
                passBlock = renderer.m_CustomProperties;
                passStarted = true;
            }
            if (open == nullptr)
            {
                open = VEXEL_NEW(SpriteBatch, kMemTempJobAlloc);
                open->baseVertex = int32_t(vertexTotal);
                open->count = 0;
                open->vertexCount = open->indexCount = 0;
                open->linear = linear;
                ++opened;
            }
            const int32_t slot = open->count++;
            open->sprites[slot] = data;
            open->colors[slot] = renderer.m_Color;
            open->masks[slot] = int32_t(mask);
            open->matrices[slot] = item.worldMatrix * FlipMatrix(renderer.m_FlipX, renderer.m_FlipY);
            open->vertexCount += vertexCount;
            open->indexCount += uint32_t(data->indices.size());
            vertexTotal += vertexCount;
            indexTotal += uint32_t(data->indices.size());
            ++next;
            if (uint32_t(open->count) == kSpritesPerJob)
                close();
            if (opened == kMaxJobsPerDraw)
                break;
        }
        if (open != nullptr)
            close();
        VEXEL_ASSERT(records.size() <= kMaxJobsPerDraw);
        DynamicVBOChunkHandle chunk;
        if (!records.empty())
            device->ScheduleDynamicVBOGeometryJobs(&FillSpriteBatch, records.data(), uint32_t(records.size()), kPrimitiveTriangles,
                                                   &chunk);
        // Waiting frees the job id too (also for a pass that made no records).
        device->WaitGeometryJob(jobID);
        if (!records.empty())
        {
            if (passBlock != nullptr)
                ApplyPropertyBlock(*device, *passBlock, true, blockStream);
            const DynamicVBODrawRange range{stride, 0, vertexTotal, 0, indexTotal};
            device->GetDynamicVBO().DrawChunkRanges(chunk, channels, mask, declaration, &range, 1);
        }
    }
}
