#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include <cmath>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/Managers/BuildSettings.h"

namespace
{
constexpr int32_t kBuiltinVectorIDBits = 0x40000000;
constexpr int32_t kLODFadePercentageKeyword = 29;
constexpr int32_t kLODFadeCrossfadeKeyword = 30;

bool DynamicBatchingEnabled()
{
    const BuildSettings* settings = GetBuildSettingsPtr();
    return settings == nullptr || settings->enableDynamicBatching;
}

void WriteBuiltinVector(GfxDevice& device, int32_t index, const Vector4f& value)
{
    float* v = device.GetBuiltinParamValues().GetVector(index);
    v[0] = value.x;
    v[1] = value.y;
    v[2] = value.z;
    v[3] = value.w;
}

// A renderer's item (node index -1) through its render virtual, a node's through the node's draw
// callback when it has one.
void DrawItem(const BatchItem& item, const ChannelAssigns* pass, const RenderNodeQueue* nodes)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(item.worldMatrix, item.transformType);
    if (pass == nullptr)
        return;
    if (item.nodeIndex >= 0 && nodes != nullptr)
    {
        const RenderNode& node = (*nodes)[size_t(item.nodeIndex)];
        if (node.draw != nullptr)
        {
            node.draw(*nodes, item.nodeIndex, *pass, item.subMesh);
            return;
        }
    }
    if (item.renderer != nullptr)
        item.renderer->Render(item.subMesh, *pass);
}

BatchItem NodeItem(const RenderNodeQueue& nodes, int32_t nodeIndex, int32_t subMesh)
{
    const RenderNode& node = nodes[size_t(nodeIndex)];
    return BatchItem{node.worldMatrix, node.renderer, nodeIndex, subMesh, node.transformType};
}
}

RenderBatcher::RenderBatcher(void* ownerData) : m_Properties(kMemTempAlloc), m_OwnerData(ownerData)
{
    m_Items.reserve(128);
}

void RenderBatcher::ApplyProperties()
{
    // The per-object values are built-in vectors: they go into the device's built-in block,
    // which the next pass application uploads with the program's other built-ins.
    if (GfxDevice* device = GetGfxDevice())
    {
        for (int32_t i = 0; i < m_Properties.GetPropertyCount(); ++i)
        {
            const int32_t id = m_Properties.GetPropertyId(i);
            if ((uint32_t(id) & 0xC0000000u) == uint32_t(kBuiltinVectorIDBits) && (id & 0x3FFFFFFF) < kBuiltinVectorCount)
                WriteBuiltinVector(*device, id & 0x3FFFFFFF, m_Properties.GetVectorAt(i));
        }
    }
    m_Properties.Clear(true);
}

void RenderBatcher::AddRenderer(BaseRenderer& renderer, const VisibleRendererData& node, int32_t subMesh, const ChannelAssigns* pass,
                                uint32_t passFlags)
{
    AddRenderer(renderer, node.transform, subMesh, pass, passFlags);
}

void RenderBatcher::AddRenderer(BaseRenderer& renderer, const TransformInfo& transform, int32_t subMesh, const ChannelAssigns* pass,
                                uint32_t passFlags)
{
    ApplyPendingProperties();
    const bool canBatch = renderer.CanRenderMultiple() && (passFlags & kPassFlagCanBatch) != 0;
    const int32_t batchType = renderer.GetRendererType();
    if (pass != m_CurrentPass || batchType != m_CurrentBatchType || !canBatch)
    {
        Flush();
        m_CurrentPass = pass;
        m_CurrentBatchType = batchType;
    }
    const BatchItem item{transform.worldMatrix, &renderer, -1, subMesh, transform.transformType};
    if (canBatch)
        m_Items.push_back(item);
    else
        DrawItem(item, pass, m_Nodes);
}

void RenderBatcher::AddNode(int32_t nodeIndex, int32_t subMesh, const ChannelAssigns* pass, uint32_t passFlags)
{
    if (m_Nodes == nullptr)
        return;
    VEXEL_ASSERT(nodeIndex >= 0 && size_t(nodeIndex) < m_Nodes->size());
    ApplyPendingProperties();
    const RenderNode& node = (*m_Nodes)[size_t(nodeIndex)];
    const bool canBatch = (node.flags & kRenderNodeCanBatch) != 0 && (passFlags & kPassFlagCanBatch) != 0;
    const int32_t batchType = node.rendererType;
    if (pass != m_CurrentPass || batchType != m_CurrentBatchType || !canBatch)
    {
        Flush();
        m_CurrentPass = pass;
        m_CurrentBatchType = batchType;
    }
    const BatchItem item = NodeItem(*m_Nodes, nodeIndex, subMesh);
    if (canBatch)
        m_Items.push_back(item);
    else
        DrawItem(item, pass, m_Nodes);
}

void RenderBatcher::DrawNodeNow(int32_t nodeIndex, int32_t subMesh, const ChannelAssigns* pass)
{
    if (m_Nodes == nullptr)
        return;
    VEXEL_ASSERT(nodeIndex >= 0 && size_t(nodeIndex) < m_Nodes->size());
    ApplyPendingProperties();
    DrawItem(NodeItem(*m_Nodes, nodeIndex, subMesh), pass, m_Nodes);
}

void RenderBatcher::Flush()
{
    if (m_Items.empty())
        return;
    ApplyPendingProperties();
    if (m_Items.size() == 1)
        DrawItem(m_Items[0], m_CurrentPass, m_Nodes);
    else if (m_CurrentPass != nullptr)
    {
        const BatchDesc batch{m_Items.data(), int32_t(m_Items.size()), uint8_t(m_BatchingAllowed && DynamicBatchingEnabled() ? 1 : 0)};
        const BatchItem& first = m_Items[0];
        const RenderNode* node = first.nodeIndex >= 0 && m_Nodes != nullptr ? &(*m_Nodes)[size_t(first.nodeIndex)] : nullptr;
        if (node != nullptr && node->drawBatched != nullptr)
            node->drawBatched(*m_Nodes, batch, *m_CurrentPass);
        else if (first.renderer != nullptr)
            first.renderer->RenderMultiple(batch, *m_CurrentPass);
    }
    m_Items.clear();
}

void RenderBatcher::DrawRendererNow(BaseRenderer& renderer, const VisibleRendererData& node, int32_t subMesh, const ChannelAssigns* pass)
{
    ApplyPendingProperties();
    DrawItem(BatchItem{node.transform.worldMatrix, &renderer, -1, subMesh, node.transform.transformType}, pass, nullptr);
}

DrawState DrawState::Build(const RenderObjectData& entry)
{
    DrawState state;
    state.material = entry.material;
    state.shader = entry.shader;
    state.subShaderAndSign = entry.subShaderAndFlags;
    state.lightmapIndices = entry.lightmapIndices;
    if (entry.visibleNode != nullptr)
    {
        state.lodFade = entry.visibleNode->lodFade;
        if (entry.visibleNode->renderer != nullptr)
            state.propertyBlockKey = entry.visibleNode->renderer->GetPropertyBlockHash();
    }
    return state;
}

bool DrawState::Differs(const DrawState& a, const DrawState& b)
{
    if (a.material != b.material || a.shader != b.shader || a.propertyBlockKey != b.propertyBlockKey ||
        a.subShaderAndSign != b.subShaderAndSign || a.lightmapIndices != b.lightmapIndices)
        return true;
    return LODFadesDiffer(a.lodFade, b.lodFade);
}

bool LODFadesDiffer(float a, float b)
{
    auto fadeClass = [](float fade) { return fade > 0.0f ? 1 : (fade < 0.0f ? -1 : 0); };
    const int classA = fadeClass(a), classB = fadeClass(b);
    if (classA != classB)
        return true;
    if (classA < 0)
        return std::fabs(a - b) > 1e-6f;
    if (classA > 0)
        return std::floor(16.0f * a) != std::floor(16.0f * b);
    return false;
}

void SetLODFade(GfxDevice& device, ShaderKeywordSet& keywords, float fade)
{
    device.SetFadeValue(std::fabs(fade));
    keywords.Disable(kLODFadePercentageKeyword);
    keywords.Disable(kLODFadeCrossfadeKeyword);
    if (fade > 0.0f)
        keywords.Enable(kLODFadeCrossfadeKeyword);
    else if (fade < 0.0f)
        keywords.Enable(kLODFadePercentageKeyword);
}

void SetObjectSign(GfxDevice& device, bool mirrored)
{
    device.GetBuiltinParamValues().GetVector(kShaderVecWorldTransformParams)[3] = mirrored ? -1.0f : 1.0f;
}

void LightmapSTState::Init(RenderBatcher& batcher)
{
    m_Batcher = &batcher;
    Write(kDefaultLightmapST, kDefaultLightmapST);
}

bool LightmapSTState::Set(const BaseRenderer& renderer, int32_t staticBatchMeshID)
{
    if (m_Batcher == nullptr)
        return false;
    // A statically batched renderer (non-zero static-batch mesh id) never sets its own vectors.
    const bool own = staticBatchMeshID == 0 && renderer.HasLightmap();
    const Vector4f lightmapST = own ? renderer.GetLightmapST(false) : kDefaultLightmapST;
    const Vector4f dynamicST = own ? renderer.GetLightmapST(true) : kDefaultLightmapST;
    if (lightmapST == m_LightmapST && dynamicST == m_DynamicST)
        return false;
    Write(lightmapST, dynamicST);
    return true;
}

void LightmapSTState::Write(const Vector4f& lightmapST, const Vector4f& dynamicST)
{
    // Queued draws were set up with the previous vectors.
    m_Batcher->Flush();
    if (GfxDevice* device = GetGfxDevice())
    {
        WriteBuiltinVector(*device, kShaderVecLightmapST, lightmapST);
        WriteBuiltinVector(*device, kShaderVecDynamicLightmapST, dynamicST);
    }
    m_Batcher->GetProperties().SetVector(kBuiltinVectorIDBits | kShaderVecLightmapST, lightmapST);
    m_Batcher->GetProperties().SetVector(kBuiltinVectorIDBits | kShaderVecDynamicLightmapST, dynamicST);
    m_LightmapST = lightmapST;
    m_DynamicST = dynamicST;
}
