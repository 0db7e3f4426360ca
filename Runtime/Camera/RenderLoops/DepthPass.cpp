#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

using Vexel::Material;

namespace
{
// Bit 2 of a node's transform type: the transform mirrors (odd negative scale).
constexpr int32_t kOddNegativeScaleTransform = 4;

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

void DepthPass::Prepare(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement)
{
    BeginPrepare(visible.size() / 2);
    NodeMap map;
    ForEachVisibleSlot(visible, [&](Material* material, int32_t slot, const VisibleRendererData& node, float z) {
        if (material != nullptr)
            AddObject(*material, slot, node, replacement, z, map);
    });
}

void DepthPass::Prepare(const dynamic_array<RenderObjectData>& list, const Replacement& replacement)
{
    BeginPrepare(list.size() / 2);
    NodeMap map;
    ForEachListedSlot(list, [&](Material* material, int32_t slot, const VisibleRendererData& node, float z) {
        if (material != nullptr)
            AddObject(*material, slot, node, replacement, z, map);
    });
}

void DepthPass::AddObject(Material& material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                          NodeMap& map)
{
    if (material.GetActualRenderQueue() > kOpaqueQueueLast)
        return;
    Shader* shader = replacement.shader != nullptr ? replacement.shader : material.GetShader();
    if (shader == nullptr)
        return;
    const int32_t subShader = Vexel::SelectSubShaderForReplacement(material, replacement.shader, replacement.tagID, -1);
    int32_t casterIndex = 0;
    if (subShader < 0 || shader->GetShadowCasterPassToUse(subShader, casterIndex) == nullptr)
        return;
    const int32_t nodeIndex = NodeFor(map, visible, replacement.tagID);
    if (nodeIndex < 0)
        return;
    DepthPassItem item;
    item.sortKey = MakeDepthSortKey(subShader, visible.renderer->GetMeshBatchKey(), z, material.GetInstanceID());
    item.nodeIndex = uint32_t(nodeIndex);
    item.subShaderIndex = subShader;
    item.shader = shader;
    item.subMesh = slot;
    item.lodFade = visible.lodFade;
    items.push_back(item);
}

void DepthPass::Schedule(const GlobalShaderState& state) { ScheduleDraw(state, &SortDepthPassItems, &DepthPass::Draw); }

void DepthPass::Draw(void* userData)
{
    DepthPass& pass = *static_cast<DepthPass*>(userData);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
    {
        pass.nodes.Clear();
        return;
    }
    RenderBatcher batcher(&pass);
    batcher.SetNodeQueue(&pass.nodes);
    device->SetViewMatrix(pass.worldToCamera);
    ZeroShadowBias(*device);
    // Casters write depth as for a hard-shadowed directional light.
    SetShadowKeywords(pass.shaderState.keywords, kLightDirectional, 1, false, true);

    DepthDrawState previous;
    bool hasPrevious = false;
    const ChannelAssigns* channels = nullptr;
    for (const DepthPassItem& item : pass.items)
    {
        VEXEL_ASSERT(item.nodeIndex < pass.nodes.size());
        const RenderNode& node = pass.nodes[item.nodeIndex];
        VEXEL_ASSERT(item.subMesh >= 0 && item.subMesh < node.materialCount);
        const SharedMaterialData* material = pass.nodes.GetMaterials(node)[item.subMesh].material;
        if (material == nullptr)
            continue;
        const DepthDrawState current{material, item.shader, item.subShaderIndex, item.lodFade, node.propertyBlockHash};
        if (!hasPrevious || !DepthDrawStatesEqual(previous, current))
        {
            batcher.Flush();
            previous = current;
            hasPrevious = true;
            SetLODFade(*device, pass.shaderState.keywords, item.lodFade);
            SetObjectSign(*device, (node.transformType & kOddNegativeScaleTransform) != 0);
            int32_t passIndex = 0;
            Tincture::Pass* caster = item.shader->GetShadowCasterPassToUse(item.subShaderIndex, passIndex);
            channels = caster != nullptr ? pass.ApplyWithMaterial(*caster, *material, item.shader->GetParsedForm(), passIndex) : nullptr;
        }
        else if (pass.batchBreak && (node.flags & kRenderNodeCanBatch) == 0)
            batcher.Flush();
        if (channels != nullptr)
            batcher.AddNode(int32_t(item.nodeIndex), pass.nodes.GetSubsetIndices(node)[item.subMesh], channels, kPassFlagCanBatch);
    }
    batcher.Flush();
    pass.nodes.Clear();
}

void RenderDepthPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement, bool batchBreak,
                                    const GlobalShaderState& state)
{
    DepthPass* pass = VEXEL_NEW(DepthPass, kMemTempJobAlloc);
    pass->batchBreak = batchBreak;
    pass->Prepare(visible, replacement);
    pass->Schedule(state);
}

void RenderDepthPassFromList(const dynamic_array<RenderObjectData>& list, const Replacement& replacement, bool batchBreak,
                             const GlobalShaderState& state)
{
    DepthPass* pass = VEXEL_NEW(DepthPass, kMemTempJobAlloc);
    pass->batchBreak = batchBreak;
    pass->Prepare(list, replacement);
    pass->Schedule(state);
}
