// The replacement pass: draws every object of a set of visible renderers with the subshader of a
// replacement shader that declares the object's value of a tag (the camera's depth-normals texture:
// "Hidden/Camera-DepthNormalTexture" by "RenderType"). Prepared on the main thread, drawn by the
// device's asynchronous execution once the sort has finished.
#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderLoops/RenderNodePass.h"
#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Camera/RenderLoops/RenderQueueItems.h"

namespace Vexel
{
class Material;
}

class ReplacementPass : public RenderNodePass<ReplacementPassItem>
{
public:
    // Cull-results form: every visible renderer but the shadows-only ones, an empty slot drawn with
    // the default material, at the view depth of its bounds centre.
    void Prepare(const dynamic_array<VisibleRendererData>& visible, const Replacement& replacement);
    // List form: each entry's material slot at the entry's distance key.
    void Prepare(const dynamic_array<RenderObjectData>& list, const Replacement& replacement);
    // One item for the slot unless no subshader answers the material's tag value.
    void AddObject(Vexel::Material& material, int32_t slot, const VisibleRendererData& visible, const Replacement& replacement, float z,
                   NodeMap& map);
    // Sorts the items and hands the pass to the device; the pass must not be touched afterwards.
    void Schedule(const GlobalShaderState& state);
    // The device's callback: every pass of each item's subshader, drawn at once; then the nodes'
    // clean-up.
    static void Draw(void* pass);

private:
    ~ReplacementPass() override = default;
};

// The visible renderers (or a render loop's list) drawn into the active target with the shader's
// subshaders chosen by the tag (none: each material's own value of no tag, subshader 0).
void RenderReplacementPassFromCullResults(const dynamic_array<VisibleRendererData>& visible, Shader* shader, const char* tag,
                                          const GlobalShaderState& state);
void RenderReplacementPassFromList(const dynamic_array<RenderObjectData>& list, Shader* shader, const char* tag,
                                   const GlobalShaderState& state);
