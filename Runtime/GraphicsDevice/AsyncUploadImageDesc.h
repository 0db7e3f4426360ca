// The image descriptor of the asynchronous texture upload, and the image view of one image and
// mip level of a block laid out like a texture's shared data: images back to back, each with its
// mip levels from level 0 down.
#pragma once
#include <cstdint>
#include "Runtime/GraphicsDevice/ImageReference.h"

// The view of image `image`, level `mip` of a block at `data` whose images are `imageSize` bytes.
// Nothing is checked: callers pass an image below the block's count and a level below its mip
// count.
ImageReference GetBlockImageReference(uint8_t* data, int64_t imageSize, int32_t width, int32_t height, int32_t format, int32_t image,
                                      int32_t mip);

struct AsyncUploadImageDesc
{
    uint8_t* data;
    int64_t imageSize;
    int32_t width;
    int32_t height;
    int32_t reserved;
    uint32_t format;

    // Also for compressed formats: the offset and sizes are computed all the same.
    ImageReference GetImageReference(int32_t image, int32_t mip) const
    {
        return GetBlockImageReference(data, imageSize, width, height, int32_t(format), image, mip);
    }
};
