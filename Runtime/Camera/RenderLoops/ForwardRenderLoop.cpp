#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Culling/ForwardLightSelection.h"
#include "Runtime/Camera/Effects/ReflectionProbes.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Camera/RenderLoops/ForwardLightPasses.h"
#include "Runtime/Camera/RenderLoops/PerObjectProperties.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/Shadows/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowSettings.h"
#include "Runtime/Camera/Shadows/ShadowShaderParams.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"
#include "Runtime/Graphics/Shaders/Shader.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Lighting/ForwardLightsBlock.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/SharedLightData.h"

using Vexel::Material;

namespace
{
    std::atomic<uint64_t> s_ForwardBaseDraws{0};
// Light blocks are reserved at this size per object before the loop.
constexpr size_t kLightBlockBytesPerObject = 160;
// The devices of this platform decode no RGBM lightmaps.
constexpr bool kRGBMLightmaps = false;

bool IsLightmapped(const RenderObjectData& object) { return (uint32_t(object.lightmapIndices) & 0xFFFFu) < kNoLightmapIndex; }

// The render manager's queue-keyed renderables of one pass, each run at most once, in queue order.
class QueueRenderables
{
public:
    QueueRenderables(const RenderLoop& loop, bool skip) : m_Skip(skip), m_RangeLast(loop.queueRangeLast)
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr || m_Skip)
            return;
        m_Renderables = &manager->GetCustomRenderables();
        m_Next = m_Renderables->lower_bound(loop.queueRangeFirst);
        m_CameraID = loop.camera != nullptr ? loop.camera->GetInstanceID() : 0;
        m_Results = loop.cullResults;
    }
    // Runs the ones not run yet whose queue is at most `queue`, and below the range's end.
    void RunUpTo(int32_t queue, ShaderPropertySheet& properties)
    {
        if (m_Renderables == nullptr)
            return;
        while (m_Next != m_Renderables->end() && m_Next->first <= queue && m_Next->first < m_RangeLast)
        {
            Renderable* renderable = m_Next->second;
            ++m_Next;
            if (renderable != nullptr && m_Results != nullptr)
                renderable->RenderRenderable(m_CameraID, *m_Results, properties);
        }
    }
    void RunRest(ShaderPropertySheet& properties) { RunUpTo(m_RangeLast - 1, properties); }

private:
    bool m_Skip;
    int32_t m_RangeLast;
    const RenderManager::Renderables* m_Renderables = nullptr;
    RenderManager::Renderables::const_iterator m_Next;
    InstanceID m_CameraID = 0;
    const CullResults* m_Results = nullptr;
};

bool LightBlocksEqual(const ForwardLightsBlock& a, const ForwardLightsBlock& b)
{
    if (a.mainLight != b.mainLight || a.addLightCount != b.addLightCount || a.vertexLightCount != b.vertexLightCount)
        return false;
    if (std::fabs(a.lastAddLightBlend - b.lastAddLightBlend) > 1e-6f || std::fabs(a.lastVertexLightBlend - b.lastVertexLightBlend) > 1e-6f)
        return false;
    const int32_t count = a.addLightCount + a.vertexLightCount;
    for (int32_t i = 0; i < count; ++i)
        if (a.GetLights()[i] != b.GetLights()[i])
            return false;
    return true;
}

// One draw's state: what forces a new pass set-up when it changes.
struct ForwardDrawState
{
    DrawState state;
    const Tincture::Pass* pass = nullptr;
    const ForwardLightsBlock* lights = nullptr;
};

bool ForwardDrawStatesEqual(const ForwardDrawState& a, const ForwardDrawState& b)
{
    return a.pass == b.pass && a.lights != nullptr && b.lights != nullptr && !DrawState::Differs(a.state, b.state) &&
           LightBlocksEqual(*a.lights, *b.lights);
}

// Keeps the device's scissor and puts it back.
struct ScissorState
{
    explicit ScissorState(GfxDevice& device) : enabled(device.IsScissorEnabled()), rect(device.GetScissorRect()) {}
    void Restore(GfxDevice& device) const
    {
        if (enabled)
            device.SetScissorRect(rect);
        else
            device.DisableScissor();
    }
    bool enabled;
    RectInt rect;
};
}

uint64_t GetForwardBaseDrawCount() { return s_ForwardBaseDraws.load(std::memory_order_relaxed); }

bool IsForwardPassAccepted(uint32_t enabledOptions, uint32_t requiredOptions, int32_t passType, bool lightmapped, bool rgbm, bool vertexLit,
                           bool hasAdditiveLights)
{
    if ((requiredOptions & enabledOptions) != requiredOptions)
        return false;
    if (vertexLit)
    {
        switch (passType)
        {
            case kLightModeAlways: return true;
            case kLightModeVertex: return !lightmapped;
            case kLightModeVertexLM: return lightmapped && !rgbm;
            case kLightModeVertexLMRGBM: return lightmapped && rgbm;
            default: return false;
        }
    }
    switch (passType)
    {
        case kLightModeAlways:
        case kLightModeForwardBase: return true;
        case kLightModeForwardAdd: return hasAdditiveLights;
        default: return false;
    }
}

ForwardRenderLoop::ForwardRenderLoop(RenderLoop& renderLoop, RenderObjectDataList& objects) : loop(renderLoop), list(objects) {}

void RunForwardRenderLoop(RenderLoop& loop, RenderObjectDataList& list, bool opaque, bool insideDeferred, const ActiveLights& activeLights,
                          bool clearFirst, uint32_t setupFlags)
{
    VEXEL_ASSERT(loop.cullResults != nullptr);
    CullResults& results = *loop.cullResults;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool vertexLitPath = results.renderPath == kRenderLoopVertexLit;
    ForwardLightSettings input;
    input.pixelLightCount = vertexLitPath || quality == nullptr ? 0 : quality->GetCurrent().pixelLightCount;
    const uint32_t enabledOptions = quality != nullptr && quality->GetCurrent().softVegetation ? 1u : 0u;
    // Objects without light probes start from the scene's ambient probe; the ambient built-in
    // vectors follow the render settings' current colours. Without render settings both stay zero.
    if (RenderSettings* settings = GetRenderSettingsPtr())
    {
        std::memcpy(input.ambientSH, settings->GetFinalAmbientProbe().sh, sizeof(input.ambientSH));
        settings->SetupAmbient();
    }
    if (results.perObjectLightsFence.HasGroup())
        SyncFence(results.perObjectLightsFence);

    ForwardRenderLoop context(loop, list);
    context.gatherShadows = opaque && !vertexLitPath && loop.camera != nullptr && loop.camera->NeedsShadowDepthTexture();
    context.shadowDistance = vertexLitPath || quality == nullptr ? 0.0f : quality->GetCurrent().shadowDistance;
    if (context.gatherShadows)
        context.shadowReceivers.resize_initialized(list.size(), 0);
    const bool hasLightLists = results.perObjectLightOffsets.size() == results.visibleRenderers.size() + 1;
    context.blockOffsets.reserve(list.size());
    context.lightBlocks.reserve(list.size() * kLightBlockBytesPerObject);
    context.items.reserve(list.size() * 2);
    for (size_t n = 0; n < list.size(); ++n)
    {
        RenderObjectData& object = list[n];
        context.blockOffsets.push_back(uint32_t(context.lightBlocks.size()));
        Tincture::ParsedShader* parsed = object.shader != nullptr ? object.shader->GetParsedForm() : nullptr;
        if (parsed == nullptr)
            continue;
        const bool lightmapped = IsLightmapped(object);
        bool vertexLit = false;
        int32_t subShader = object.GetSubShaderIndex();
        if (subShader < 0)
        {
            subShader = vertexLitPath ? -1 : parsed->GetPathChoice(kRenderPathForward);
            if (subShader < 0)
            {
                subShader = parsed->GetPathChoice(lightmapped ? kRenderPathVertexLightmapped : kRenderPathVertex);
                vertexLit = true;
            }
            if (subShader < 0)
                continue;
            object.subShaderAndFlags = uint16_t((object.subShaderAndFlags & kOddNegativeScaleBit) | (uint16_t(subShader) & 0x7FFF));
        }
        if (subShader >= parsed->GetSubShaderCount())
            continue;
        const Tincture::SubShader& sub = *parsed->GetSubShader(subShader);

        input.flags = (lightmapped ? kForwardLightingLightmapped : 0u) | (vertexLit ? kForwardLightingVertexLit : 0u) |
                      (!vertexLit && !sub.HasForwardAddPass() ? kForwardLightingNoAddLights : 0u);
        const PerObjectLightEntry* objectLights = nullptr;
        size_t objectLightCount = 0;
        ForwardLightRenderer lit;
        if (const VisibleRendererData* node = object.visibleNode)
        {
            const size_t visible = size_t(node - results.visibleRenderers.data());
            if (hasLightLists && visible < results.visibleRenderers.size())
            {
                objectLights = results.perObjectLightIndices.data() + results.perObjectLightOffsets[visible];
                objectLightCount = size_t(results.perObjectLightOffsets[visible + 1] - results.perObjectLightOffsets[visible]);
            }
            lit.layer = node->renderer != nullptr ? node->renderer->GetLayer() : 0;
            lit.bounds = node->transform.worldAABB;
            lit.offscreenLightsAdded = node->offscreenLit != 0;
        }
        SelectForwardLights(context.lightBlocks, objectLights, objectLightCount, activeLights, lit, input);
        const ForwardLightsBlock& block = GetForwardLightsBlock(context.lightBlocks, context.blockOffsets[n]);
        const bool hasAdditiveLights = block.addLightCount > 0;
        if (context.gatherShadows)
            context.GatherShadowReceivers(n, block, sub);

        int32_t accepted = 0;
        for (int32_t p = 0; p < sub.GetPassCount() && accepted < 2; ++p)
        {
            const Tincture::Pass& pass = *sub.GetPass(p);
            if (IsForwardPassAccepted(enabledOptions, pass.GetSoftVegetation() ? 1u : 0u, pass.GetLightMode(), lightmapped, kRGBMLightmaps,
                                      vertexLit, hasAdditiveLights))
                ++accepted;
        }
        bool first = true;
        for (int32_t p = 0; p < sub.GetPassCount(); ++p)
        {
            const Tincture::Pass& pass = *sub.GetPass(p);
            if (!IsForwardPassAccepted(enabledOptions, pass.GetSoftVegetation() ? 1u : 0u, pass.GetLightMode(), lightmapped, kRGBMLightmaps,
                                       vertexLit, hasAdditiveLights))
                continue;
            uint32_t flags = uint32_t(p) | (uint32_t(pass.GetLightMode()) << kForwardPassTypeShift);
            if (accepted >= 2)
                flags |= kForwardMultiPassBit;
            if (first)
                flags |= kForwardFirstPassBit;
            first = false;
            context.items.push_back(ForwardPassItem{&pass, int32_t(n), flags});
        }
    }

    context.PrepareShadowRecords();
    JobSyncPoint sortFence;
    if (opaque)
    {
        const bool coarse = UseCoarseOpaqueDistanceSort(loop.camera != nullptr ? loop.camera->GetOpaqueSortMode() : 0, false);
        SortOpaqueForwardItems(list.data(), context.items.data(), context.items.size(), coarse, sortFence);
    }
    else
        SortTransparentForwardItems(list.data(), context.items.data(), context.items.size(), sortFence);
    context.Draw(sortFence, insideDeferred, clearFirst, opaque, setupFlags);
}

void ForwardRenderLoop::Draw(JobSyncPoint& sortFence, bool insideDeferred, bool clearFirst, bool opaque, uint32_t setupFlags)
{
    // The render loop runs camera events 10/11 (opaque) and 16/17 (transparent) around this call.
    (void)opaque;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState* state = GetGlobalShaderState();
    if (device == nullptr || state == nullptr)
    {
        SyncFence(sortFence);
        ReleaseShadowHeaders();
        return;
    }
    SetNoShadowsKeywords(state->keywords);
    const ScissorState scissor(*device);
    if (loop.camera != nullptr)
        SetBuiltinVector(device->GetBuiltinParamValues(), "vexel_ShadowFadeCenterAndType",
                         GetShadowFadeCenterAndType(*loop.camera, shadowFadeDistance, shadowFadeRadius));
    softShadows = GetSoftShadowsEnabled();

    // The shadow maps first: drawing them changes the target, which the camera then sets again.
    if (mainShadow.light != nullptr && (mainShadow.cached != nullptr || mainShadow.header != nullptr))
        RenderLightShadowMap(mainShadow, *state);
    for (ForwardShadowRecord& record : shadows)
        if (record.cached != nullptr || record.header != nullptr)
            RenderLightShadowMap(record, *state);
    if (HasShadowRecords())
    {
        if (loop.camera != nullptr)
            loop.camera->SetupRender(*state, setupFlags | kRenderFlagSetRenderTarget);
        SetNoShadowsKeywords(state->keywords);
    }
    const bool anyShadows = HasShadowRecords();

    device->SetViewMatrix(loop.worldToCamera);
    if (clearFirst && loop.camera != nullptr)
        loop.camera->Clear(false);
    else
        device->ResetActiveRenderTargetFlags();
    SyncFence(sortFence);

    RenderBatcher batcher(this);
    SHPropertySetter sh;
    sh.Init(batcher);
    // Every renderer's probe record starts from the probes' default one.
    const ReflectionProbes* reflectionProbes = GetReflectionProbesPtr();
    ReflectionProbeBlendInfo probeInfo;
    if (reflectionProbes != nullptr)
        reflectionProbes->GetDefaultBlendInfo(probeInfo);
    ReflectionProbeProperties probes;
    probes.Init(batcher, probeInfo);
    LightmapSTState lightmapST;
    lightmapST.Init(batcher);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    if (lightmaps != nullptr)
        lightmaps->SetLightmapDecodeProperties(*state);

    QueueRenderables renderables(loop, loop.skipQueueRenderables);
    int32_t threshold = loop.queueRangeFirst;
    ForwardDrawState previous;
    const ChannelAssigns* channels = nullptr;
    const float kNoSH[kSHCoefficientCount] = {};
    for (const ForwardPassItem& item : items)
    {
        RenderObjectData& object = list[size_t(item.objectIndex)];
        if (object.queue > threshold)
        {
            batcher.Flush();
            renderables.RunUpTo(object.queue, state->properties);
            threshold = object.queue;
        }
        const VisibleRendererData* node = object.visibleNode;
        BaseRenderer* renderer = node != nullptr ? node->renderer : nullptr;
        if (renderer == nullptr || object.material == nullptr)
            continue;
        const int32_t passType = int32_t(item.PassType());
        Tincture::Pass* pass = const_cast<Tincture::Pass*>(item.pass);

        ForwardDrawState current;
        current.state = DrawState::Build(object);
        current.pass = item.pass;
        current.lights = &GetForwardLightsBlock(lightBlocks, blockOffsets[size_t(item.objectIndex)]);
        const bool receivesShadows = anyShadows && !shadowReceivers.empty() && shadowReceivers[size_t(item.objectIndex)] != 0;

        bool setUpPass = true;
        if (passType != kLightModeForwardAdd && ForwardDrawStatesEqual(previous, current))
        {
            setUpPass = false;
            const bool notStaticBatched = object.staticBatchMeshID == 0;
            if ((notStaticBatched && (item.flags & kForwardMultiPassBit) != 0) || (notStaticBatched && insideDeferred) ||
                object.shader->IsBatchingDisabled(current.state.lodFade))
                batcher.Flush();
        }
        else
        {
            batcher.Flush();
            previous = current;
            SetLODFade(*device, state->keywords, current.state.lodFade);
            SetObjectSign(*device, object.IsMirrored());
            // The lightmap indices are part of the draw state: a renderer in other lightmaps
            // flushes first, so its keywords and textures never reach a pending batch.
            if (lightmaps != nullptr)
                lightmaps->SetupRendererLightmaps(uint32_t(object.lightmapIndices), *state);
        }

        // Built-in values reach the programs when a pass is applied: a carried-over pass is applied
        // again when they change.
        if (lightmapST.Set(*renderer, object.staticBatchMeshID))
            setUpPass = true;
        if (sh.Set(passType == kLightModeForwardBase ? current.lights->sh : kNoSH))
            setUpPass = true;
        if (reflectionProbes != nullptr)
            reflectionProbes->GetBlendInfo(*renderer, node->transform.worldAABB, probeInfo);
        if (probes.Set(probeInfo))
            setUpPass = true;

        if (passType == kLightModeForwardAdd)
        {
            // One draw per additive light, never batched.
            const int32_t count = current.lights->addLightCount;
            for (int32_t i = 0; i < count; ++i)
            {
                const ActiveLight& light = *current.lights->GetLights()[i];
                SetupForwardAddLight(*light.light, i == count - 1 ? current.lights->lastAddLightBlend : 1.0f, *device, *state);
                const bool local = light.type != kLightDirectional;
                if (local && loop.camera != nullptr)
                {
                    const PixelRect rect = loop.camera->GetPixelRect();
                    SetLightScissor(light.screenRect, RectInt{rect.x, rect.y, rect.width, rect.height}, false, *device);
                }
                bool shadowed = false;
                if (receivesShadows && light.light->HasShadows())
                    if (const ForwardShadowRecord* record = FindShadowRecord(&light))
                    {
                        BindShadowMap(light, record->shadowMap, record->worldToShadow, *state);
                        SetShadowKeywords(state->keywords, light.type, light.light->m_Shadows.m_Type, light.type == kLightDirectional,
                                          softShadows);
                        shadowed = true;
                    }
                const ChannelAssigns* added = object.material->SetPassWithShader(pass, *state, object.shader, int32_t(item.PassIndex()));
                if (added != nullptr)
                    batcher.DrawRendererNow(*renderer, *node, object.subMesh, added);
                if (shadowed)
                    SetNoShadowsKeywords(state->keywords);
                if (local)
                    scissor.Restore(*device);
            }
            previous = ForwardDrawState();
            channels = nullptr;
            continue;
        }
        if (setUpPass)
        {
            if (passType == kLightModeVertex || passType == kLightModeVertexLM || passType == kLightModeVertexLMRGBM)
            {
                device->SetWorldMatrix(Matrix4x4f::identity);
                SetupVertexLights(current.lights->vertexLightCount, current.lights->GetLights() + current.lights->addLightCount, *device,
                                  *state);
            }
            else if (passType == kLightModeForwardBase)
            {
                SetupForwardBaseLights(*current.lights, *device, *state);
                const ActiveLight* main = current.lights->mainLight;
                if (receivesShadows && main != nullptr && main->light->HasShadows())
                    if (const ForwardShadowRecord* record = FindShadowRecord(main))
                    {
                        BindShadowMap(*main, record->shadowMap, record->worldToShadow, *state);
                        SetShadowKeywords(state->keywords, main->type, main->light->m_Shadows.m_Type, main->type == kLightDirectional,
                                          softShadows);
                    }
            }
            else
                SetupVertexLights(0, nullptr, *device, *state);
            channels = object.material->SetPassWithShader(pass, *state, object.shader, int32_t(item.PassIndex()));
        }
        if (channels != nullptr)
            batcher.AddRenderer(*renderer, *node, object.subMesh, channels, kPassFlagCanBatch);
        if (channels != nullptr && passType == kLightModeForwardBase)
            s_ForwardBaseDraws.fetch_add(1, std::memory_order_relaxed);
        if (passType == kLightModeForwardBase)
            SetNoShadowsKeywords(state->keywords);
    }
    batcher.Flush();
    SetNoShadowsKeywords(state->keywords);
    scissor.Restore(*device);
    renderables.RunRest(state->properties);
    device->SetViewMatrix(loop.worldToCamera);
    // Without a stereo device no map is flagged to go back after the pass.
    ReleaseShadowHeaders();
}
