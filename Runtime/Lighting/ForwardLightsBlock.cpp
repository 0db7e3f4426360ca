#include "Runtime/Lighting/ForwardLightsBlock.h"
#include <cstring>

static_assert(sizeof(ForwardLightsBlock) % alignof(const ActiveLight*) == 0, "blocks follow each other pointer-aligned");

void AppendAmbientOnlyLightsBlock(dynamic_array<uint8_t>& buffer, const ForwardLightingInput& input)
{
    ForwardLightsBlock block;
    if ((input.flags & kForwardLightingVertexLit) != 0)
        std::memset(block.sh, 0, sizeof(block.sh));
    else
        std::memcpy(block.sh, input.ambientSH, sizeof(block.sh));
    block.mainLight = nullptr;
    block.addLightCount = 0;
    block.vertexLightCount = 0;
    block.lastAddLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;
    const size_t offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(block), true);
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
}
