// What the depth and replacement passes share: a self-contained argument block for the device's
// asynchronous execution (copies of the renderers as render nodes, of the global shader state and of
// the camera's view), its items, filled on the main thread and sorted with job help, and the step
// that hands the block to GfxDevice::ExecuteAsync behind the sort's fence.
#pragma once
#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderLoops/RenderQueueItems.h"
#include "Runtime/Camera/RenderLoops/RenderBatcher.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Jobs/JobSystem.h"
#include "Runtime/Foundation/Jobs/JobTypes.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Graphics/Materials/Material.h"
#include "Runtime/Graphics/Renderers/RenderNodeQueue.h"
#include "Runtime/Graphics/Shaders/GlobalShaderState.h"
#include "Runtime/Graphics/Shaders/ShaderTags.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceAsyncCommand.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Shader;
namespace Tincture
{
class ParsedShader;
class Pass;
}

// The replacement a pass draws with: a shader (null: the materials' own) and the tag that picks
// its subshader (-1: none).
struct Replacement
{
    Shader* shader = nullptr;
    int32_t tagID = -1;
};

// See RenderNodePass::ApplyWithMaterial.
const ChannelAssigns* ApplyPassWithMaterialData(Tincture::Pass& pass, const SharedMaterialData& material, GlobalShaderState& state,
                                                Tincture::ParsedShader* parsed, int32_t passIndex);

// Derived supplies AddObject(material or null, slot, visible node, replacement, z, map), which adds
// the slot's items, and DrawItems(device, batcher), which draws them in order; Sort orders the items.
template<class Derived, class Item, void (*Sort)(Item*, size_t, JobSyncPoint&)>
class RenderNodePass : public GfxDeviceAsyncCommand::Arg
{
public:
    RenderNodePass() : Arg(kMemTempJobAlloc) {}

    // Cull-results form: every material slot of every visible renderer but the shadows-only ones,
    // at the view depth of the renderer's bounds centre.
    void Prepare(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement)
    {
        BeginPrepare(visible.size());
        NodeMap map;
        const Matrix4x4f& view = worldToCamera;
        for (const VisibleRendererData& node : visible)
        {
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr || renderer->m_CastShadows == kShadowCastingShadowsOnly)
                continue;
            const Vector3f& c = node.transform.worldAABB.m_Center;
            const float z = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
            for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                AsDerived().AddObject(PPtr<Vexel::Material>(renderer->GetMaterialID(slot)).Get(), slot, node, replacement, z, map);
        }
    }

    // List form: each entry of a render loop's list, its material slot at its distance key.
    void Prepare(const dynamic_array<RenderObjectData>& list, const Replacement& replacement)
    {
        BeginPrepare(list.size());
        NodeMap map;
        for (const RenderObjectData& object : list)
        {
            const VisibleRendererData* node = object.visibleNode;
            if (node != nullptr && node->renderer != nullptr)
                AsDerived().AddObject(PPtr<Vexel::Material>(node->renderer->GetMaterialID(object.materialIndex)).Get(),
                                      int32_t(object.materialIndex), *node, replacement, object.distanceKey, map);
        }
    }

    // Copies the global state, sorts the items (with job help), hands the pass to the device behind
    // the sort's finishing fence, then gives up the caller's reference: the pass must not be touched
    // afterwards.
    void Schedule(const GlobalShaderState& state)
    {
        shaderState.CopyFrom(state);
        Sort(items.data(), items.size(), sortFence);
        GfxDevice* device = GetGfxDevice();
        if (device != nullptr)
        {
            device->ExecuteAsync(&Draw, this, sortFence);
            device->ReleaseSharedRenderData(this);
            return;
        }
        // No device to draw: the sort's jobs still read the items until their fence.
        SyncFence(sortFence);
        Release();
    }

    // The device's callback: the items drawn over the pass's nodes in the camera's view, then the
    // nodes' clean-up.
    static void Draw(void* userData)
    {
        Derived& pass = *static_cast<Derived*>(userData);
        if (GfxDevice* device = GetGfxDevice())
        {
            RenderBatcher batcher(&pass);
            batcher.SetNodeQueue(&pass.nodes);
            device->SetViewMatrix(pass.worldToCamera);
            pass.DrawItems(*device, batcher);
        }
        pass.nodes.Clear();
    }

    // The nodes drawn, one per renderer, with their per-material records.
    RenderNodeQueue nodes{kMemTempJobAlloc};
    // The global keywords and properties as they were when the pass was scheduled.
    GlobalShaderState shaderState;
    dynamic_array<Item> items{kMemTempJobAlloc};
    JobSyncPoint sortFence;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;

protected:
    ~RenderNodePass() override = default;

    // Renderer to node index while the pass is prepared (-1: the renderer adds no node).
    typedef std::map<const BaseRenderer*, int32_t, std::less<const BaseRenderer*>,
                     StlLabelAllocator<std::pair<const BaseRenderer* const, int32_t>, kMemTempAlloc>>
        NodeMap;

    // Applies a shader pass with a node's material record: its keywords ORed into the pass's own
    // for the application only, its properties and state key.
    const ChannelAssigns* ApplyWithMaterial(Tincture::Pass& pass, const SharedMaterialData& material, Tincture::ParsedShader* parsed,
                                            int32_t passIndex)
    {
        return ApplyPassWithMaterialData(pass, material, shaderState, parsed, passIndex);
    }

    // The visible node's renderer as a node of this pass: the index of its node, added on first
    // use with the visible node's matrix and transform flags; -1 when the renderer adds none.
    int32_t NodeFor(NodeMap& map, const VisibleRendererData& visible, int32_t tagID)
    {
        BaseRenderer* renderer = visible.renderer;
        const auto found = map.find(renderer);
        if (found != map.end())
            return found->second;
        const int32_t index = renderer->AddAsRenderNode(nodes, -1, -1, tagID);
        if (index >= 0)
        {
            RenderNode& node = nodes[size_t(index)];
            node.worldMatrix = visible.transform.worldMatrix;
            node.transformType = visible.transform.transformType;
        }
        map.emplace(renderer, index);
        return index;
    }

    // The slot's item as a depth item: the replacement's shader (else the material's), the
    // subshader chosen for the replacement, which accept(shader, subShader) may refuse, and the
    // renderer's node, sorted by subshader, mesh, depth and material. False when one is missing.
    template<class Accept>
    bool FillItem(Vexel::Material& material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                  NodeMap& map, Accept accept, DepthPassItem& item)
    {
        Shader* shader = replacement.shader != nullptr ? replacement.shader : material.GetShader();
        if (shader == nullptr)
            return false;
        const int32_t subShader = Vexel::SelectSubShaderForReplacement(material, replacement.shader, replacement.tagID, -1);
        if (subShader < 0 || !accept(*shader, subShader))
            return false;
        const int32_t nodeIndex = NodeFor(map, visible, replacement.tagID);
        if (nodeIndex < 0)
            return false;
        item.sortKey = MakeDepthSortKey(subShader, visible.renderer->GetMeshBatchKey(), z, material.GetInstanceID());
        item.nodeIndex = uint32_t(nodeIndex);
        item.subShaderIndex = subShader;
        item.shader = shader;
        item.subMesh = slot;
        item.lodFade = visible.lodFade;
        return true;
    }

    // An item's node, and its material record (null when the slot's material is gone).
    const RenderNode& NodeOf(const Item& item) const
    {
        VEXEL_ASSERT(item.nodeIndex < nodes.size());
        const RenderNode& node = nodes[item.nodeIndex];
        VEXEL_ASSERT(item.subMesh >= 0 && item.subMesh < node.materialCount);
        return node;
    }
    const SharedMaterialData* MaterialOf(const RenderNode& node, const Item& item) const
    {
        return nodes.GetMaterials(node)[item.subMesh].material;
    }

    // The item's LOD fade and its node's mirroring, set before its pass.
    void SetObjectState(GfxDevice& device, const RenderNode& node, const Item& item)
    {
        SetLODFade(device, shaderState.keywords, item.lodFade);
        SetObjectSign(device, (node.transformType & kOddNegativeScaleTransform) != 0);
    }

private:
    // Bit 2 of a node's transform type: the transform mirrors (odd negative scale).
    static constexpr int32_t kOddNegativeScaleTransform = 4;

    Derived& AsDerived() { return static_cast<Derived&>(*this); }

    // Starts a preparation: the current camera's view, and room for `reserve` items.
    void BeginPrepare(size_t reserve)
    {
        const RenderManager* manager = GetRenderManagerPtr();
        const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
        items.reserve(reserve);
    }
};
