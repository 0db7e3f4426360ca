// SharedTextureData: the CPU-side pixels of a texture, every image with all its mip levels in one
// byte block, shared by reference count between the texture and the uploads that read it later.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Pools/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/ImageReference.h"

class SharedTextureData : public ThreadSharedObject
{
public:
    // The object itself lives under kMemTexture (VEXEL_NEW); the block under `label`. Without
    // `allocate` the block stays empty for the caller to fill; with it the block holds
    // imageSize x imageCount bytes plus one spare pixel of an uncompressed format, filled with 0xCD
    // when `initialize` is set, and for a compressed format whose bit-sized levels end inside a
    // block the zero bytes a whole-block read of them passes the end by. A block whose size does not fit in 32 bits is not allocated.
    SharedTextureData(MemoryLabel label, int32_t width, int32_t height, uint32_t format, int32_t imageSize, int32_t imageCount,
                      int32_t mipCount, bool initialize, bool allocate);

    // The view of one image and mip level; false, leaving `out` as it was, when the block is empty
    // or the format is compressed. The image and level are not checked against the counts.
    bool GetImageReference(ImageReference& out, int32_t image, int32_t mip) const;
    // The same, or the empty view when refused.
    ImageReference GetImageReferenceOrEmpty(int32_t image, int32_t mip) const;

    dynamic_array<uint8_t>& GetData() { return m_Data; }
    const dynamic_array<uint8_t>& GetData() const { return m_Data; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    uint32_t GetFormat() const { return m_Format; }
    int32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }
    // The stated bytes of every image (without the spare bytes behind them).
    int64_t GetImagesByteSize() const { return int64_t(m_ImageSize) * m_ImageCount; }
    // Whether the block holds every image: one made without `allocate` (the description of
    // streamed images, whose bytes go straight to the upload) holds none.
    bool HoldsImages() const { return m_Data.size() >= size_t(GetImagesByteSize()); }

private:
    dynamic_array<uint8_t> m_Data;
    int32_t m_Width;
    int32_t m_Height;
    uint32_t m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};
