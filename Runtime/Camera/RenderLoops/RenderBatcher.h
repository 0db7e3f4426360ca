// The per-draw facilities of every pass that draws objects one by one: the batcher that queues
// consecutive draws of one applied pass and renderer type for the renderer's multi-draw entry, the
// per-object draw state whose change forces a new pass set-up, the LOD fade and mirroring values,
// and the lightmap scale-offset vectors set only when they change.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Renderers/BatchDesc.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"

class GfxDevice;
class RenderNodeQueue;
struct ChannelAssigns;
class Shader;
struct RenderObjectData;
struct ShaderKeywordSet;
struct TransformInfo;
struct VisibleRendererData;
namespace Vexel
{
class Material;
}

// Bit 0 of a pass's flags: its draws may be queued and submitted together.
constexpr uint32_t kPassFlagCanBatch = 1u << 0;

class RenderBatcher
{
public:
    explicit RenderBatcher(void* ownerData = nullptr);
    RenderBatcher(const RenderBatcher&) = delete;
    RenderBatcher& operator=(const RenderBatcher&) = delete;

    // Per-object built-in values (spherical harmonics, probes, lightmap scale-offset) set between draws.
    ShaderPropertySheet& GetProperties() { return m_Properties; }
    // Hands the sheet's values to the device's built-in block and empties the sheet (storage kept).
    void ApplyProperties();

    void AddRenderer(BaseRenderer& renderer, const VisibleRendererData& node, int32_t subMesh, const ChannelAssigns* pass,
                     uint32_t passFlags);
    // The same with the renderer's own transform data (passes that draw outside the visible list).
    void AddRenderer(BaseRenderer& renderer, const TransformInfo& transform, int32_t subMesh, const ChannelAssigns* pass, uint32_t passFlags);
    void Flush();
    void DrawRendererNow(BaseRenderer& renderer, const VisibleRendererData& node, int32_t subMesh, const ChannelAssigns* pass);

    // The render nodes AddNode and DrawNodeNow index (passes that draw copies, not renderers); the
    // queue must outlive the batcher's pending items.
    void SetNodeQueue(const RenderNodeQueue* queue) { m_Nodes = queue; }
    // As AddRenderer for a node of the queue: batched by the node's can-batch flag and its renderer
    // type, drawn through the node's callbacks. Nothing without a queue.
    void AddNode(int32_t nodeIndex, int32_t subMesh, const ChannelAssigns* pass, uint32_t passFlags);
    void DrawNodeNow(int32_t nodeIndex, int32_t subMesh, const ChannelAssigns* pass);

    size_t GetPendingCount() const { return m_Items.size(); }
    void SetBatchingAllowed(bool allowed) { m_BatchingAllowed = allowed; }
    void* GetOwnerData() const { return m_OwnerData; }

private:
    void ApplyPendingProperties()
    {
        if (m_Properties.GetPropertyCount() > 0)
            ApplyProperties();
    }

    ShaderPropertySheet m_Properties;
    dynamic_array<BatchItem> m_Items{kMemTempAlloc};
    const ChannelAssigns* m_CurrentPass = nullptr;
    int32_t m_CurrentBatchType = -1;
    bool m_BatchingAllowed = true;
    void* m_OwnerData;
    const RenderNodeQueue* m_Nodes = nullptr;
};

struct DrawState
{
    const Vexel::Material* material = nullptr;
    const Shader* shader = nullptr;
    uint32_t propertyBlockKey = 0;  // the renderer's property block hash, 0 without a block
    uint32_t subShaderAndSign = 0;
    int32_t lightmapIndices = 0;
    float lodFade = 0.0f;

    static DrawState Build(const RenderObjectData& entry);
    // Any field but the LOD fade differs, or the fades differ (LODFadesDiffer).
    static bool Differs(const DrawState& a, const DrawState& b);
};

// LOD fades compare by class (zero, positive, negative): cross-fades in sixteenths, percentage
// fades to 1e-6.
bool LODFadesDiffer(float a, float b);

// The device's fade value and the keywords "LOD_FADE_CROSSFADE" (fade > 0) or "LOD_FADE_PERCENTAGE" (fade < 0).
void SetLODFade(GfxDevice& device, ShaderKeywordSet& keywords, float fade);
// -1 in the w of "vexel_WorldTransformParams" for a mirroring transform, else 1.
void SetObjectSign(GfxDevice& device, bool mirrored);

// Lightmap scale-offset vectors (1, 1, 0, 0) of objects that use no lightmap of their own.
const Vector4f kDefaultLightmapST(1.0f, 1.0f, 0.0f, 0.0f);

class LightmapSTState
{
public:
    // Writes the defaults unconditionally.
    void Init(RenderBatcher& batcher);
    // Writes the renderer's vectors (the defaults for a statically batched or unlightmapped one)
    // when they differ from the current ones, flushing the queued draws first; true when it wrote
    // them. Built-in values reach the programs when a pass is applied: a carried-over pass must be
    // applied again after a write.
    bool Set(const BaseRenderer& renderer, int32_t staticBatchMeshID);

private:
    void Write(const Vector4f& lightmapST, const Vector4f& dynamicST);

    RenderBatcher* m_Batcher = nullptr;
    Vector4f m_LightmapST = kDefaultLightmapST;
    Vector4f m_DynamicST = kDefaultLightmapST;
};
