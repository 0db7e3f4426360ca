// What the depth and replacement passes share: a self-contained argument block for the device's
// asynchronous execution (copies of the renderers as render nodes, of the global shader state and of
// the camera's view), its items, filled on the main thread and sorted with job help, and the step
// that hands the block to GfxDevice::ExecuteAsync behind the sort's fence.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderManager.h"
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

template<class Item>
class RenderNodePass : public GfxDeviceAsyncCommand::Arg
{
public:
    RenderNodePass() : Arg(kMemTempJobAlloc) {}

    // The nodes drawn, one per renderer, with their per-material records.
    RenderNodeQueue nodes{kMemTempJobAlloc};
    // The global keywords and properties as they were when the pass was scheduled.
    GlobalShaderState shaderState;
    dynamic_array<Item> items{kMemTempJobAlloc};
    JobSyncPoint sortFence;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;

protected:
    ~RenderNodePass() override = default;

    // Applies a shader pass with a node's material record: its keywords ORed into the pass's own
    // for the application only, its properties and state key.
    const ChannelAssigns* ApplyWithMaterial(Tincture::Pass& pass, const SharedMaterialData& material, Tincture::ParsedShader* parsed,
                                            int32_t passIndex)
    {
        return ApplyPassWithMaterialData(pass, material, shaderState, parsed, passIndex);
    }

    // Renderer to node index while the pass is prepared (-1: the renderer adds no node).
    typedef std::map<const BaseRenderer*, int32_t, std::less<const BaseRenderer*>,
                     StlLabelAllocator<std::pair<const BaseRenderer* const, int32_t>, kMemTempAlloc>>
        NodeMap;

    // The current camera's view, copied for the draw.
    void CopyCameraView()
    {
        const RenderManager* manager = GetRenderManagerPtr();
        const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        worldToCamera = camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
    }

    // Starts a preparation: the current camera's view, and room for `reserve` items.
    void BeginPrepare(size_t reserve)
    {
        CopyCameraView();
        items.reserve(reserve);
    }

    // add(material or null, slot, visible node, z) for every material slot of every visible
    // renderer but the shadows-only ones; z is the view depth of the node's bounds centre.
    template<class Add>
    void ForEachVisibleSlot(const dynamic_array<VisibleRendererData>& visible, Add add)
    {
        const Matrix4x4f& view = worldToCamera;
        for (const VisibleRendererData& node : visible)
        {
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr || renderer->m_CastShadows == kShadowCastingShadowsOnly)
                continue;
            const Vector3f& c = node.transform.worldAABB.m_Center;
            const float z = view.Get(2, 0) * c.x + view.Get(2, 1) * c.y + view.Get(2, 2) * c.z + view.Get(2, 3);
            for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
                add(PPtr<Vexel::Material>(renderer->GetMaterialID(slot)).Get(), slot, node, z);
        }
    }

    // The same for a render loop's entries: each entry's slot at its distance key.
    template<class Add>
    void ForEachListedSlot(const dynamic_array<RenderObjectData>& list, Add add)
    {
        for (const RenderObjectData& object : list)
        {
            const VisibleRendererData* node = object.visibleNode;
            if (node != nullptr && node->renderer != nullptr)
                add(PPtr<Vexel::Material>(node->renderer->GetMaterialID(object.materialIndex)).Get(), int32_t(object.materialIndex), *node,
                    object.distanceKey);
        }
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

    // Copies the global state, sorts the items (with job help), hands the pass to the device behind
    // the sort's finishing fence, then gives up the caller's reference: the pass must not be touched
    // afterwards.
    void ScheduleDraw(const GlobalShaderState& state, void (*sort)(Item*, size_t, JobSyncPoint&), GfxAsyncCallback draw)
    {
        shaderState.CopyFrom(state);
        sort(items.data(), items.size(), sortFence);
        GfxDevice* device = GetGfxDevice();
        if (device != nullptr)
        {
            device->ExecuteAsync(draw, this, sortFence);
            device->ReleaseSharedRenderData(this);
            return;
        }
        // No device to draw: the sort's jobs still read the items until their fence.
        SyncFence(sortFence);
        Release();
    }
};
