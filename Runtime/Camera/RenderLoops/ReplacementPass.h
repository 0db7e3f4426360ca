// The replacement pass: draws every object of a set of visible renderers with the subshader of a
// replacement shader that declares the object's value of a tag (the camera's depth-normals texture:
// "Hidden/Camera-DepthNormalTexture" by "RenderType"). Prepared on the main thread, drawn by the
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

class ReplacementPass : public RenderNodePass<ReplacementPass, ReplacementPassItem, &SortReplacementPassItems>
{
public:
    // One item for the slot (an empty one drawn with the default material) unless no subshader
    // answers the material's tag value.
    void AddObject(Vexel::Material* material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                   NodeMap& map);
    // Every pass of each item's subshader, drawn at once.
    void DrawItems(GfxDevice& device, RenderBatcher& batcher);

private:
    ~ReplacementPass() override = default;
};

// The visible renderers (or a render loop's list) drawn into the active target with the shader's
// subshaders chosen by the tag (none: each material's own value of no tag, subshader 0).
void RenderReplacementPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, Shader* shader, const char* tag,
                                          const GlobalShaderState& state);
void RenderReplacementPassFromList(const dynamic_array<RenderObjectData>& list, Shader* shader, const char* tag,
                                   const GlobalShaderState& state);
