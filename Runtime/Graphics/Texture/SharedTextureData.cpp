#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include <cstdio>
#include <cstring>
#include <limits>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/AsyncUploadImageDesc.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

SharedTextureData::SharedTextureData(MemoryLabel label, int32_t width, int32_t height, uint32_t format, int32_t imageSize,
                                     int32_t imageCount, int32_t mipCount, bool initialize, bool allocate)
    : ThreadSharedObject(kMemTexture), m_Data(label), m_Width(width), m_Height(height), m_Format(format), m_ImageSize(imageSize),
      m_ImageCount(imageCount), m_MipCount(mipCount)
{
    if (!allocate)
        return;
    // One spare pixel after the images for an uncompressed format, none for a compressed one.
    const int64_t spare = GetTextureFormatExtraSize(int32_t(format));
    // Drivers and decoders read bit-sized compressed levels as whole blocks: the block keeps that
    // overrun behind its last image, zero-filled, so no read passes its end.
    const int64_t slack = CalculateMipChainReadSlack(width, height, int32_t(format), mipCount);
    const int64_t size = int64_t(imageSize) * int64_t(imageCount) + spare + slack;
    if (imageSize < 0 || imageCount < 0 || size > std::numeric_limits<int32_t>::max())
    {
        char message[160];
        std::snprintf(message, sizeof(message), "Texture data of %d images of %d bytes does not fit in one block", imageCount, imageSize);
        ErrorString(message);
        return;
    }
    if (initialize)
        m_Data.resize_initialized(size_t(size), uint8_t(0xCD));
    else
        m_Data.resize_uninitialized(size_t(size));
    if (slack != 0)
        std::memset(m_Data.data() + (size - slack), 0, size_t(slack));
}

bool SharedTextureData::GetImageReference(ImageReference& out, int32_t image, int32_t mip) const
{
    if (m_Data.size() == 0 || IsCompressedTextureFormat(int32_t(m_Format)) || IsASTCFormat(int32_t(m_Format)))
        return false;
    out = GetBlockImageReference(const_cast<uint8_t*>(m_Data.data()), m_ImageSize, m_Width, m_Height, int32_t(m_Format), image, mip);
    return true;
}

ImageReference SharedTextureData::GetImageReferenceOrEmpty(int32_t image, int32_t mip) const
{
    ImageReference reference;
    GetImageReference(reference, image, mip);
    return reference;
}
