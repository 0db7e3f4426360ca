#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include <cstring>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
constexpr size_t kDataAlignment = 16;

// The material's value of a tag: its own override, else the shader's; -1 when neither has it.
int32_t MaterialTagValue(Vexel::Material& material, int32_t tagID)
{
    if (tagID < 0)
        return -1;
    const int32_t value = material.GetTagOverride(tagID);
    if (value >= 0)
        return value;
    Shader* shader = material.GetShader();
    const Tincture::ParsedShader* parsed = shader != nullptr ? shader->GetParsedForm() : nullptr;
    return parsed != nullptr ? parsed->GetTag(tagID, true) : -1;
}
}

RenderNodeQueue::RenderNodeQueue(MemoryLabel label) : m_Label(label), m_Nodes(label), m_Data(label) {}

int32_t RenderNodeQueue::AddNode()
{
    const size_t index = m_Nodes.size();
    m_Nodes.resize_uninitialized(index + 1, true);
    std::memset(static_cast<void*>(&m_Nodes[index]), 0, sizeof(RenderNode));
    return int32_t(index);
}

void RenderNodeQueue::Reserve(size_t nodes, size_t dataBytes)
{
    m_Nodes.reserve(nodes);
    m_Data.reserve(dataBytes);
}

uint32_t RenderNodeQueue::ReserveData(size_t bytes)
{
    const size_t offset = (m_Data.size() + kDataAlignment - 1) & ~(kDataAlignment - 1);
    VEXEL_ASSERT(offset + bytes <= 0xFFFFFFFFu);
    m_Data.resize_uninitialized(offset + bytes, true);
    return uint32_t(offset);
}

void RenderNodeQueue::Clear()
{
    for (size_t i = 0; i < m_Nodes.size(); ++i)
    {
        RenderNode& node = m_Nodes[i];
        if (node.release != nullptr)
            node.release(*this, int32_t(i));
        RenderNodeMaterial* materials = GetData<RenderNodeMaterial>(node.materialsOffset);
        for (int32_t m = 0; m < node.materialCount; ++m)
            if (materials[m].material != nullptr)
                materials[m].material->Release();
        if (node.propertyBlock != nullptr)
            node.propertyBlock->Release();
    }
    dynamic_array<RenderNode> noNodes(m_Label);
    m_Nodes.swap(noNodes);
    dynamic_array<uint8_t> noData(m_Label);
    m_Data.swap(noData);
}

int32_t AppendBaseRenderNode(BaseRenderer& renderer, RenderNodeQueue& queue, int32_t listIndex, int32_t rendererIndex, int32_t replacementTagID)
{
    const int32_t index = queue.AddNode();
    const AABB& worldAABB = renderer.GetWorldAABB();
    const TransformInfo& info = renderer.GetTransformInfo();
    const int32_t materialCount = renderer.GetMaterialCount();

    RenderNode& node = queue[size_t(index)];
    node.listIndex = listIndex;
    node.rendererIndex = rendererIndex;
    node.worldMatrix = info.worldMatrix;
    node.transformType = info.transformType;
    node.materialCount = materialCount;
    node.propertyBlockHash = renderer.GetPropertyBlockHash();
    node.lightmapST = renderer.m_LightmapTilingOffset;
    node.lightmapSTDynamic = renderer.m_LightmapTilingOffsetDynamic;
    node.lightmapIndex = renderer.m_LightmapIndex;
    node.lightmapIndexDynamic = renderer.m_LightmapIndexDynamic;
    node.reflectionProbeUsage = renderer.m_ReflectionProbeUsage;
    node.worldAABB = worldAABB;
    node.rendererDataOffset = -1;
    node.rendererType = renderer.GetRendererType();
    node.renderer = &renderer;
    // Probes are sampled at the anchor when there is one; this system has no reflection probes.
    if (Transform* anchor = PPtr<Transform>(renderer.m_ProbeAnchor).Get())
        node.worldAABB.m_Center = anchor->GetPosition();
    node.reflectionProbes[0] = node.reflectionProbes[1] = -1;
    node.flags = uint8_t((renderer.CanRenderMultiple() ? kRenderNodeCanBatch : 0) |
                         (renderer.m_CastShadows == kShadowCastingTwoSided ? kRenderNodeTwoSidedShadows : 0) |
                         (renderer.m_ReceiveShadows != 0 ? kRenderNodeReceiveShadows : 0));

    const uint32_t materialsOffset = queue.ReserveData(sizeof(RenderNodeMaterial) * size_t(materialCount));
    const uint32_t subsetsOffset = queue.ReserveData(sizeof(int32_t) * size_t(materialCount));
    RenderNode& filled = queue[size_t(index)];
    filled.materialsOffset = materialsOffset;
    filled.subsetIndicesOffset = subsetsOffset;
    RenderNodeMaterial* materials = queue.GetData<RenderNodeMaterial>(materialsOffset);
    int32_t* subsets = queue.GetData<int32_t>(subsetsOffset);
    for (int32_t slot = 0; slot < materialCount; ++slot)
    {
        Vexel::Material* material = PPtr<Vexel::Material>(renderer.GetMaterialID(slot)).Get();
        if (material != nullptr)
        {
            materials[slot].material = material->AcquireSharedMaterialData();
            materials[slot].tagValue = MaterialTagValue(*material, replacementTagID);
        }
        else
        {
            Vexel::Material* fallback = Vexel::Material::GetDefault();
            materials[slot].material = fallback != nullptr ? fallback->AcquireSharedMaterialData() : nullptr;
            materials[slot].tagValue = -1;
        }
        subsets[slot] = renderer.GetSubMeshIndex(slot);
    }
    if (renderer.m_CustomProperties != nullptr)
    {
        renderer.m_CustomProperties->Retain();
        filled.propertyBlock = renderer.m_CustomProperties;
    }
    return index;
}
