#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/Lighting/SharedLightData.h"

using Vexel::Material;

namespace
{
// What forces a new pass set-up between two items.
struct DepthDrawState
{
    const SharedMaterialData* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    float lodFade = 0.0f;
    uint32_t propertyBlock = 0;
};

bool DepthDrawStatesEqual(const DepthDrawState& a, const DepthDrawState& b)
{
    return a.material == b.material && a.shader == b.shader && a.subShader == b.subShader && a.propertyBlock == b.propertyBlock &&
           !LODFadesDiffer(a.lodFade, b.lodFade);
}

void ZeroShadowBias(GfxDevice& device)
{
    static int32_t index = -1;
    if (index < 0 && !IsBuiltinVectorParam("vexel_LightShadowBias", index))
        return;
    float* bias = device.GetBuiltinParamValues().GetVector(index);
    bias[0] = bias[1] = bias[2] = bias[3] = 0.0f;
}
}

void DepthPass::AddObject(Material* material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                          NodeMap& map)
{
    if (material == nullptr || material->GetActualRenderQueue() > kOpaqueQueueLast)
        return;
    const auto hasCaster = [](Shader& shader, int32_t subShader) {
        int32_t casterIndex = 0;
        return shader.GetShadowCasterPassToUse(subShader, casterIndex) != nullptr;
    };
    DepthPassItem item;
    if (FillItem(*material, slot, visible, replacement, z, map, hasCaster, item))
        items.push_back(item);
}

void DepthPass::DrawItems(GfxDevice& device, RenderBatcher& batcher)
{
    ZeroShadowBias(device);
    // Casters write depth as for a hard-shadowed directional light.
    SetShadowKeywords(shaderState.keywords, kLightDirectional, 1, false, true);

    DepthDrawState previous;
    bool hasPrevious = false;
    const ChannelAssigns* channels = nullptr;
    for (const DepthPassItem& item : items)
    {
        const RenderNode& node = NodeOf(item);
        const SharedMaterialData* material = MaterialOf(node, item);
        if (material == nullptr)
            continue;
        const DepthDrawState current{material, item.shader, item.subShaderIndex, item.lodFade, node.propertyBlockHash};
        if (!hasPrevious || !DepthDrawStatesEqual(previous, current))
        {
            batcher.Flush();
            previous = current;
            hasPrevious = true;
            SetObjectState(device, node, item);
            int32_t passIndex = 0;
            Tincture::Pass* caster = item.shader->GetShadowCasterPassToUse(item.subShaderIndex, passIndex);
            channels = caster != nullptr ? ApplyWithMaterial(*caster, *material, item.shader->GetParsedForm(), passIndex) : nullptr;
        }
        else if (batchBreak && (node.flags & kRenderNodeCanBatch) == 0)
            batcher.Flush();
        if (channels != nullptr)
            batcher.AddNode(int32_t(item.nodeIndex), nodes.GetSubsetIndices(node)[item.subMesh], channels, kPassFlagCanBatch);
    }
    batcher.Flush();
}

namespace
{
template<class Source>
void RenderDepthPass(const Source& source, const Replacement& replacement, bool batchBreak, const GlobalShaderState& state)
{
    DepthPass* pass = VEXEL_NEW(DepthPass, kMemTempJobAlloc);
    pass->batchBreak = batchBreak;
    pass->Prepare(source, replacement);
    pass->Schedule(state);
}
}

void RenderDepthPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement, bool batchBreak,
                                    const GlobalShaderState& state)
{
    RenderDepthPass(visible, replacement, batchBreak, state);
}

void RenderDepthPassFromList(const dynamic_array<RenderObjectData>& list, const Replacement& replacement, bool batchBreak,
                             const GlobalShaderState& state)
{
    RenderDepthPass(list, replacement, batchBreak, state);
}
