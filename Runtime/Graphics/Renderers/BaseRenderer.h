// The part of a renderer that culling, the renderer scene and the render loops see: bounds, layer,
// LOD data, the scene handle, the transform data copied for drawing, lightmap and probe data, the
// sorting key, the property block and the visibility notices. The renderer component (Renderer,
// Renderers/Renderer.h) derives from it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Math/AABB.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/ShaderPropertySheet.h"
#include "Runtime/Objects/BaseClasses/ObjectDefines.h"

struct BatchDesc;
struct ChannelAssigns;
class RenderNodeQueue;

typedef int32_t SceneHandle;
constexpr SceneHandle kInvalidSceneHandle = -1;
constexpr int kRendererTypeCount = 11;
// A lightmap index of 0xFFFE or above means no lightmap.
constexpr uint16_t kNoLightmapIndex = 0xFFFE;

enum ShadowCastingMode : uint8_t
{
    kShadowCastingOff = 0,
    kShadowCastingOn = 1,
    kShadowCastingTwoSided = 2,
    kShadowCastingShadowsOnly = 3
};

enum LightProbeUsage : uint8_t
{
    kLightProbeUsageOff = 0,
    kLightProbeUsageBlendProbes = 1,
    kLightProbeUsageSecondSet = 2
};

// Copied as one block into each visible renderer's record.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    int32_t transformType = 0;
};

// The renderer's place in a LOD group: manager and group index and the mask of its LOD levels
// (0 when it is in no group).
struct RendererLODData
{
    uint16_t managerIndex = 0;
    uint16_t groupIndex = 0;
    uint32_t mask = 0;
};

class BaseRenderer
{
public:
    explicit BaseRenderer(uint8_t rendererType) : m_RendererType(rendererType) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    virtual void RendererBecameVisible() { m_Visible = true; }
    virtual void RendererBecameInvisible() { m_Visible = false; }
    virtual int GetLayer() const = 0;
    // Refreshes m_TransformInfo (world matrix, transform type, bounds).
    virtual void UpdateTransformInfo() = 0;
    // True when the renderer's object wants "OnWillRenderObject" before it is drawn.
    virtual bool NeedsCullCallback() const { return false; }
    virtual void SendOnWillRenderObject() {}

    // Drawing: one sub-mesh with the applied pass's channels, or several queued items at once.
    // Renderers that draw nothing keep the defaults.
    virtual void Render(int32_t /*subMesh*/, const ChannelAssigns& /*channels*/) {}
    virtual bool CanRenderMultiple() const { return false; }
    // Called only for renderers whose CanRenderMultiple answers true.
    virtual void RenderMultiple(const BatchDesc& /*batch*/, const ChannelAssigns& /*channels*/) {}
    // Queue sorting: a bias subtracted from the distance (particle renderers), the material
    // slots and the sub-mesh each slot draws.
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int32_t GetMaterialCount() const { return 0; }
    virtual InstanceID GetMaterialID(int32_t /*slot*/) const { return 0; }
    virtual int32_t GetSubMeshIndex(int32_t slot) const { return slot; }
    // The instance id of the combined mesh a statically batched renderer draws from (0: not
    // statically batched), and the key that groups draws of one mesh (its mesh id pool id).
    virtual int32_t GetStaticBatchMeshID() const { return 0; }
    virtual int32_t GetMeshBatchKey() const { return 0; }
    // A value no renderer of this system overrides (0); the legacy deferred path orders draws of
    // one material at one distance by it, larger first.
    virtual uint16_t GetReservedValue() const { return 0; }
    // Lightmap scale and offset, static or realtime; a renderer that keeps lightmaps stores them.
    virtual Vector4f GetLightmapST(bool dynamic) const { return dynamic ? m_LightmapTilingOffsetDynamic : m_LightmapTilingOffset; }
    // Appends the renderer's render node to the queue and answers its index, or -1 when the
    // renderer adds no node. The node of every drawing renderer is filled by Renderer (see
    // RenderNodeQueue.h); a renderer that is no Renderer adds none.
    virtual int32_t AddAsRenderNode(RenderNodeQueue& /*queue*/, int32_t /*listIndex*/, int32_t /*rendererIndex*/, int32_t /*replacementTagID*/)
    {
        return -1;
    }

    // World bounds, refreshing dirty transform information first.
    const AABB& GetWorldAABB()
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            m_TransformDirty = m_BoundsDirty = false;
        }
        return m_TransformInfo.worldAABB;
    }
    const AABB& GetLocalAABB()
    {
        GetWorldAABB();
        return m_TransformInfo.localAABB;
    }
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }

    uint8_t GetRendererType() const { return m_RendererType; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    const RendererLODData& GetLODData() const { return m_LODData; }
    bool IsVisibleInScene() const { return m_Visible; }

    bool HasLightmap() const { return m_LightmapIndex < kNoLightmapIndex || m_LightmapIndexDynamic < kNoLightmapIndex; }
    // Static index in the low 16 bits, realtime index in the high 16 bits.
    uint32_t GetLightmapIndices() const { return uint32_t(m_LightmapIndex) | (uint32_t(m_LightmapIndexDynamic) << 16); }
    // The property block's content hash, 0 without a block: the key render nodes and the loops'
    // draw states compare, so a renderer whose block differs from the previous one's gets its pass
    // set up again. Owners recompute the hash after writing the block.
    uint32_t GetPropertyBlockHash() const { return m_CustomProperties != nullptr ? m_CustomProperties->GetHash() : 0; }

    TransformInfo m_TransformInfo;
    RendererLODData m_LODData;
    Vector4f m_LightmapTilingOffset = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    Vector4f m_LightmapTilingOffsetDynamic = Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
    // Handed to the render node unchanged.
    int32_t m_ReflectionProbeUsage = 0;
    // The transform whose position stands in for the bounds' centre when probes are sampled (0: none).
    InstanceID m_ProbeAnchor = 0;
    // The property block: a reference-counted sheet shared with render nodes in flight; null without
    // one. Its owner (Renderer) releases it.
    ShaderPropertySheet* m_CustomProperties = nullptr;
    uint8_t m_CastShadows = kShadowCastingOn;
    uint8_t m_ReceiveShadows = 1;
    uint8_t m_LightProbeUsage = kLightProbeUsageBlendProbes;
    uint16_t m_LightmapIndex = 0xFFFF;
    uint16_t m_LightmapIndexDynamic = 0xFFFF;
    uint32_t m_SortingKey = 0x80008000u;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;

private:
    uint8_t m_RendererType;
    bool m_Visible = false;
    SceneHandle m_SceneHandle = kInvalidSceneHandle;
};

// What the render loop hands to the callbacks of one renderer type.
struct RenderNodeData
{
    BaseRenderer* renderer;
};

// The renderer's world bounds, refreshed first; false with the zero box when there is no renderer
// or every extent is 0.
bool GetRendererWorldBounds(BaseRenderer* renderer, AABB& out);
// The renderer's bounds in its transform's space (`worldToLocal`, the transform's inverse
// position-rotation-scale matrix); false with the zero box when there is no renderer or its local
// bounds are empty.
bool GetRendererLocalBounds(BaseRenderer* renderer, const Matrix4x4f& worldToLocal, AABB& out);
