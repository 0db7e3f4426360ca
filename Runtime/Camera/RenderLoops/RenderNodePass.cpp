#include "Runtime/Camera/RenderLoops/RenderNodePass.h"
#include "Runtime/Graphics/Materials/SharedMaterialData.h"
#include "Runtime/Graphics/Shaders/ParsedShader.h"

const ChannelAssigns* ApplyPassWithMaterialData(Tincture::Pass& pass, const SharedMaterialData& material, GlobalShaderState& state,
                                                Tincture::ParsedShader* parsed, int32_t passIndex)
{
    if (parsed == nullptr)
        return nullptr;
    const ShaderKeywordSet saved = state.keywords;
    state.keywords = state.keywords | material.keywords;
    if (GfxDevice* device = GetGfxDevice())
        device->IncrementStatCounter();
    const ChannelAssigns* channels = pass.ApplyPass(uint32_t(material.stateKey), &material.GetProperties(), state, parsed, passIndex);
    state.keywords = saved;
    return channels;
}
