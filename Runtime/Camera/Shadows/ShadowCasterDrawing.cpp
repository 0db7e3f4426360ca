#include "Runtime/Camera/Shadows/ShadowCasterDrawing.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"

namespace
{
// Item buffers up to this size live on the stack.
constexpr size_t kStackItemBytes = 1999;
// Renderer types 5 to 8 (trails, lines, particles) cast without normal-offset bias.
constexpr uint8_t kFirstNoNormalBiasType = 5, kLastNoNormalBiasType = 8;
// Render nodes carry no sorting value of their own: the key's bits 16 to 31 stay 0.
constexpr uint32_t kNodeSortValue = 0;

int32_t LightShadowBiasIndex()
{
    static const int32_t index = [] {
        int32_t found = -1;
        IsBuiltinVectorParam("vexel_LightShadowBias", found);
        return found;
    }();
    return index;
}
}

uint64_t MakeShadowCasterSortKey(bool twoSided, const Shader* shader, uint32_t nodeSortValue, float depth)
{
    const uint32_t shaderID = shader != nullptr ? uint32_t(shader->GetInstanceID()) & 0x7FFFFFFFu : 0u;
    const uint32_t depthBits = uint32_t(int32_t(std::clamp(depth, 0.0f, 1.0f) * 16383.0f)) & 0x3FFFu;
    return (uint64_t(twoSided ? 1u : 0u) << 63) | (uint64_t(shaderID) << 32) | (uint64_t(nodeSortValue & 0xFFFFu) << 16) | depthBits;
}

float CalculateShadowCasterDepth(const Matrix4x4f& worldToClip, const Vector3f& c)
{
    const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(c.x, c.y, c.z, 1.0f));
    return clip.w != 0.0f ? clip.z / clip.w : 0.0f;
}

bool ShadowCasterFadesMatch(float a, float b)
{
    auto sign = [](float fade) { return fade > 0.0f ? 1 : (fade < 0.0f ? -1 : 0); };
    if (sign(a) != sign(b))
        return false;
    if (a < 0.0f)
        return std::fabs(a - b) <= 1e-6f;
    return int32_t(a * 16.0f) == int32_t(b * 16.0f);
}

size_t RenderShadowCasters(int32_t bit, const ShadowCullData& camera, GlobalShaderState& state, const dynamic_array<ShadowCasterEntry>& casters,
                           const dynamic_array<ShadowCasterPass>& passes, RenderNodeQueue& nodes)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return 0;
    // 1. The matrices the batcher's draws change.
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();

    // 2-3. One item per caster pass of the marked casters; small buffers on the stack.
    size_t count = 0;
    for (const ShadowCasterEntry& entry : casters)
        if ((entry.cascadeMask & (1 << bit)) != 0)
            count += size_t(entry.endPass - entry.firstPass);
    alignas(16) uint8_t stackItems[(kStackItemBytes + 15) & ~size_t(15)];
    const size_t bytes = count * sizeof(ShadowCasterSortItem);
    ShadowCasterSortItem* items = bytes <= kStackItemBytes ? reinterpret_cast<ShadowCasterSortItem*>(stackItems)
                                                           : static_cast<ShadowCasterSortItem*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16));
    const bool heapItems = bytes > kStackItemBytes;
    if (items == nullptr)
        return 0;
    size_t n = 0;
    for (size_t e = 0; e < casters.size(); ++e)
    {
        const ShadowCasterEntry& entry = casters[e];
        if ((entry.cascadeMask & (1 << bit)) == 0)
            continue;
        const float depth = CalculateShadowCasterDepth(camera.shadowWorldToClip, entry.bounds->m_Center);
        const bool twoSided = (nodes[entry.renderNode].flags & kRenderNodeTwoSidedShadows) != 0;
        for (int64_t p = entry.firstPass; p < entry.endPass; ++p)
            items[n++] = ShadowCasterSortItem{MakeShadowCasterSortKey(twoSided, passes[size_t(p)].shader, kNodeSortValue, depth), int32_t(e), p};
    }

    // 4. The one sort of the render passes; its jobs are done once the fence is.
    JobSyncPoint sortFence;
    ParallelIntroSort(items, count, ShadowCasterSortItemLess(), sortFence);
    SyncFence(sortFence);

    // 5. Statistics; nothing to draw clears nothing.
    device->GetFrameStats().shadowCasters += int32_t(count);
    if (count == 0)
    {
        if (heapItems)
            VEXEL_FREE(kMemTempAlloc, items);
        return 0;
    }

    // 6.
    device->SetGlobalDepthBias(1.0f, 1.0f);
    SetLODFade(*device, state.keywords, 0.0f);
    RenderBatcher batcher(&nodes);
    batcher.SetNodeQueue(&nodes);
    const int32_t biasIndex = LightShadowBiasIndex();
    float* bias = biasIndex >= 0 ? device->GetBuiltinParamValues().GetVector(biasIndex) : nullptr;
    const float lightNormalBias = bias != nullptr ? bias[2] : 0.0f;

    // 7. Passes are applied only when the state changes.
    bool havePrevious = false, applied = false;
    uint32_t previousKey = 0;
    int32_t previousGroup = 0;
    float previousFade = 0.0f;
    int32_t cullOverride = -1;
    const ChannelAssigns* channels = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const ShadowCasterSortItem& item = items[i];
        const ShadowCasterEntry& entry = casters[size_t(item.casterIndex)];
        RenderNode& node = nodes[entry.renderNode];
        const ShadowCasterPass& pass = passes[size_t(item.passIndex)];
        BaseRenderer* renderer = node.renderer;
        const float fade = entry.lodFade;
        // Static batch groups do not exist here: every renderer is in group 0.
        const int32_t group = 0;
        // a.
        if (renderer != nullptr && (renderer->m_TransformDirty || renderer->m_BoundsDirty))
        {
            renderer->UpdateTransformInfo();
            renderer->m_TransformDirty = renderer->m_BoundsDirty = false;
        }
        const uint32_t keyHigh = uint32_t(item.key >> 32);
        // b.
        if (havePrevious && keyHigh == previousKey && group == previousGroup && ShadowCasterFadesMatch(fade, previousFade))
        {
            if (pass.shader->IsBatchingDisabled(fade))
                batcher.Flush();
        }
        else
        {
            // c.
            batcher.Flush();
            SetLODFade(*device, state.keywords, fade);
            const int32_t wantedCull = (node.flags & kRenderNodeTwoSidedShadows) != 0 ? 0 : -1;
            if (wantedCull != cullOverride)
            {
                device->SetCullModeOverride(wantedCull);
                cullOverride = wantedCull;
            }
            const bool noNormalBias = node.rendererType >= kFirstNoNormalBiasType && node.rendererType <= kLastNoNormalBiasType;
            if (noNormalBias && bias != nullptr)
                bias[2] = 0.0f;
            // d.
            const ShaderKeywordSet savedKeywords = state.keywords;
            state.keywords = state.keywords | pass.material->keywords;
            int32_t passIndex = 0;
            Tincture::Pass* caster = pass.shader->GetShadowCasterPassToUse(pass.subShader, passIndex);
            Tincture::ParsedShader* parsed = pass.shader->GetParsedForm();
            channels = caster != nullptr && parsed != nullptr
                           ? caster->ApplyPass(uint32_t(pass.material->stateKey), &pass.material->GetProperties(), state, parsed, passIndex)
                           : nullptr;
            state.keywords = savedKeywords;
            if (bias != nullptr)
                bias[2] = lightNormalBias;
            previousKey = keyHigh;
            previousGroup = group;
            previousFade = fade;
            havePrevious = true;
            applied = channels != nullptr;
        }
        // e.
        if (applied)
        {
            if (renderer != nullptr)
                batcher.AddRenderer(*renderer, renderer->GetTransformInfo(), pass.subMesh, channels, kPassFlagCanBatch);
            else
                batcher.AddNode(int32_t(entry.renderNode), pass.subMesh, channels, kPassFlagCanBatch);
        }
    }

    // 8.
    batcher.Flush();
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
    device->SetGlobalDepthBias(0.0f, 0.0f);
    device->SetCullModeOverride(-1);
    if (heapItems)
        VEXEL_FREE(kMemTempAlloc, items);
    return count;
}
