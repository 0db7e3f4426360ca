#include "Runtime/GraphicsDevice/AsyncUploadImageDesc.h"
#include <algorithm>
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

ImageReference GetBlockImageReference(uint8_t* data, int64_t imageSize, int32_t width, int32_t height, int32_t format, int32_t image,
                                      int32_t mip)
{
    const int64_t offset = imageSize * int64_t(image) + (mip > 0 ? CalculateMipChainSize(width, height, format, mip) : 0);
    const int32_t shift = std::clamp(mip, int32_t(0), int32_t(31));
    const int32_t levelWidth = std::max(width >> shift, int32_t(1));
    const int32_t levelHeight = std::max(height >> shift, int32_t(1));
    return ImageReference(levelWidth, levelHeight, GetRowBytesFromWidthAndFormat(levelWidth, format), format, data + offset);
}
