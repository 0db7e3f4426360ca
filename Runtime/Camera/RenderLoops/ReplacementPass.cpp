#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"

using Vexel::Material;

void ReplacementPass::AddObject(Material* material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement,
                                float z, NodeMap& map)
{
    if (material == nullptr)
        material = Material::GetDefault();
    ReplacementPassItem item;
    if (material != nullptr && FillItem(*material, slot, visible, replacement, z, map, [](Shader&, int32_t) { return true; }, item))
    {
        item.sortingKey = visible.renderer->m_SortingKey;
        items.push_back(item);
    }
}

void ReplacementPass::DrawItems(GfxDevice& device, RenderBatcher& batcher)
{
    for (const ReplacementPassItem& item : items)
    {
        const RenderNode& node = NodeOf(item);
        const SharedMaterialData* material = MaterialOf(node, item);
        Tincture::ParsedShader* parsed = item.shader->GetParsedForm();
        if (material == nullptr || parsed == nullptr || item.subShaderIndex >= parsed->GetSubShaderCount())
            continue;
        SetObjectState(device, node, item);
        const Tincture::SubShader& subShader = *parsed->GetSubShader(item.subShaderIndex);
        const int32_t subMesh = nodes.GetSubsetIndices(node)[item.subMesh];
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
            if (const ChannelAssigns* channels = ApplyWithMaterial(*subShader.GetPass(p), *material, parsed, p))
                batcher.DrawNodeNow(int32_t(item.nodeIndex), subMesh, channels);
    }
}

namespace
{
template<class Source>
void RenderReplacementPass(const Source& source, Shader* shader, const char* tag, const GlobalShaderState& state)
{
    ReplacementPass* pass = VEXEL_NEW(ReplacementPass, kMemTempJobAlloc);
    pass->Prepare(source, Replacement{shader, GetReplacementTagID(tag)});
    pass->Schedule(state);
}
}

void RenderReplacementPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, Shader* shader, const char* tag,
                                          const GlobalShaderState& state)
{
    RenderReplacementPass(visible, shader, tag, state);
}

void RenderReplacementPassFromList(const dynamic_array<RenderObjectData>& list, Shader* shader, const char* tag,
                                   const GlobalShaderState& state)
{
    RenderReplacementPass(list, shader, tag, state);
}
