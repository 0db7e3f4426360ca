#include "Runtime/Graphics/Texture/TemporaryRenderTextures.h"

namespace
{
const TemporaryRenderTextureFunctions* s_Functions = nullptr;
}

void SetTemporaryRenderTextureFunctions(const TemporaryRenderTextureFunctions* functions) { s_Functions = functions; }

RenderTexture* GetTemporaryRenderTexture(int32_t width, int32_t height, int32_t depthFormat, int32_t format, uint32_t flags,
                                         int32_t readWrite, int32_t antiAliasing)
{
    return s_Functions != nullptr ? s_Functions->get(width, height, depthFormat, format, flags, readWrite, antiAliasing) : nullptr;
}

void ReleaseTemporaryRenderTexture(RenderTexture* texture)
{
    if (s_Functions != nullptr)
        s_Functions->release(texture);
}
