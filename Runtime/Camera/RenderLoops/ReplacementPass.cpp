#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"

using Vexel::Material;

namespace
{
// Bit 2 of a node's transform type: the transform mirrors (odd negative scale).
constexpr int32_t kOddNegativeScaleTransform = 4;
}

void ReplacementPass::Prepare(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement)
{
    BeginPrepare(visible.size() / 4);
    NodeMap map;
    ForEachVisibleSlot(visible, [&](Material* material, int32_t slot, const VisibleRendererData& node, float z) {
        if (material == nullptr)
            material = Material::GetDefault();
        if (material != nullptr)
            AddObject(*material, slot, node, replacement, z, map);
    });
}

void ReplacementPass::Prepare(const dynamic_array<RenderObjectData>& list, const Replacement& replacement)
{
    BeginPrepare(list.size() / 4);
    NodeMap map;
    ForEachListedSlot(list, [&](Material* material, int32_t slot, const VisibleRendererData& node, float z) {
        if (material == nullptr)
            material = Material::GetDefault();
        if (material != nullptr)
            AddObject(*material, slot, node, replacement, z, map);
    });
}

void ReplacementPass::AddObject(Material& material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement,
                                float z, NodeMap& map)
{
    Shader* shader = replacement.shader != nullptr ? replacement.shader : material.GetShader();
    if (shader == nullptr)
        return;
    const int32_t subShader = Vexel::SelectSubShaderForReplacement(material, replacement.shader, replacement.tagID, -1);
    if (subShader < 0)
        return;
    const int32_t nodeIndex = NodeFor(map, visible, replacement.tagID);
    if (nodeIndex < 0)
        return;
    ReplacementPassItem item;
    item.sortKey = MakeDepthSortKey(subShader, visible.renderer->GetMeshBatchKey(), z, material.GetInstanceID());
    item.nodeIndex = uint32_t(nodeIndex);
    item.subShaderIndex = subShader;
    item.shader = shader;
    item.subMesh = slot;
    item.lodFade = visible.lodFade;
    item.sortingKey = visible.renderer->m_SortingKey;
    items.push_back(item);
}

void ReplacementPass::Schedule(const GlobalShaderState& state) { ScheduleDraw(state, &SortReplacementPassItems, &ReplacementPass::Draw); }

void ReplacementPass::Draw(void* userData)
{
    ReplacementPass& pass = *static_cast<ReplacementPass*>(userData);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
    {
        pass.nodes.Clear();
        return;
    }
    RenderBatcher batcher(&pass);
    batcher.SetNodeQueue(&pass.nodes);
    device->SetViewMatrix(pass.worldToCamera);
    for (const ReplacementPassItem& item : pass.items)
    {
        VEXEL_ASSERT(item.nodeIndex < pass.nodes.size());
        const RenderNode& node = pass.nodes[item.nodeIndex];
        VEXEL_ASSERT(item.subMesh >= 0 && item.subMesh < node.materialCount);
        const SharedMaterialData* material = pass.nodes.GetMaterials(node)[item.subMesh].material;
        Tincture::ParsedShader* parsed = item.shader->GetParsedForm();
        if (material == nullptr || parsed == nullptr || item.subShaderIndex >= parsed->GetSubShaderCount())
            continue;
        SetLODFade(*device, pass.shaderState.keywords, item.lodFade);
        SetObjectSign(*device, (node.transformType & kOddNegativeScaleTransform) != 0);
        const Tincture::SubShader& subShader = *parsed->GetSubShader(item.subShaderIndex);
        const int32_t subMesh = pass.nodes.GetSubsetIndices(node)[item.subMesh];
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
            if (const ChannelAssigns* channels = pass.ApplyWithMaterial(*subShader.GetPass(p), *material, parsed, p))
                batcher.DrawNodeNow(int32_t(item.nodeIndex), subMesh, channels);
    }
    pass.nodes.Clear();
}

void RenderReplacementPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, Shader* shader, const char* tag,
                                          const GlobalShaderState& state)
{
    ReplacementPass* pass = VEXEL_NEW(ReplacementPass, kMemTempJobAlloc);
    pass->Prepare(visible, Replacement{shader, GetReplacementTagID(tag)});
    pass->Schedule(state);
}

void RenderReplacementPassFromList(const dynamic_array<RenderObjectData>& list, Shader* shader, const char* tag,
                                   const GlobalShaderState& state)
{
    ReplacementPass* pass = VEXEL_NEW(ReplacementPass, kMemTempJobAlloc);
    pass->Prepare(list, Replacement{shader, GetReplacementTagID(tag)});
    pass->Schedule(state);
}
