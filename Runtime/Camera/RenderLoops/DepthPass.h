// The depth pass: draws the shadow-caster pass of every opaque object (render queue 2500 or below)
// of a set of visible renderers, for the camera's depth texture and the depth of the objects a
// deferred path draws forward. Prepared on the main thread (RenderNodePass::Prepare), drawn by the
// device's asynchronous execution once the sort has finished.
#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderNodePass.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderLoops/RenderQueueItems.h"
#include "Runtime/Camera/RenderLoops/RenderQueueSort.h"

namespace Vexel
{
class Material;
}

class DepthPass : public RenderNodePass<DepthPass, DepthPassItem, &SortDepthPassItems>
{
public:
    // One item for the slot unless its material is missing or transparent or the chosen subshader
    // has no shadow-caster pass.
    void AddObject(Vexel::Material* material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                   NodeMap& map);
    // The items' shadow-caster passes, set up again only when the material, shader, subshader, LOD
    // fade or property block changes, batched in between.
    void DrawItems(GfxDevice& device, RenderBatcher& batcher);

    // While set, a node that may not batch is never batched with the draw before it.
    bool batchBreak = false;

private:
    ~DepthPass() override = default;
};

// The visible renderers (or a render loop's list) drawn into the active target with their
// shadow-caster passes; the global state gives the keywords and properties.
void RenderDepthPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement, bool batchBreak,
                                    const GlobalShaderState& state);
void RenderDepthPassFromList(const dynamic_array<RenderObjectData>& list, const Replacement& replacement, bool batchBreak,
                             const GlobalShaderState& state);
