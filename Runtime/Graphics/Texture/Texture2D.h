// Texture2D (class 28): a texture whose pixels stay on the CPU side in a shared, reference-counted
// block (SharedTextureData) and are uploaded to the device: master texture limit, device size
// limits, and on devices with restricted non-power-of-two support a scaled copy under the texture
// handle and an unscaled one under a second handle. Streamed data (stored beside the serialized
// file) is uploaded through the asynchronous upload manager.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Serialization/Transfer/StreamedResource.h"

struct AsyncUploadRecord;
class ImageReference;
class SharedTextureData;

class Texture2D : public Texture
{
    VEXEL_DECLARE_OBJECT_CLASS(Texture2D, Texture, false)
public:
    enum CreationFlags : int32_t
    {
        kMipMapsWanted = 1 << 0,
        kUploadFlag4 = 1 << 3,      // passed to the device as upload flag 4
        kDontFillMemory = 1 << 4,   // new pixel memory is not filled with 0xCD
        kKeepDeviceTextures = 1 << 5,
        kNativeTexture = 1 << 6     // an outside native texture; no CPU data
    };
    enum { kClassVersion = 2, kMaxSize = 16384, kLightmapFormatSpecial = 6 };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeAfterLoadThreaded() override;
    void SetDefaultValues() override;
    uint64_t GetMemoryFootprint() const override { return 192; }

    int32_t GetDimension() const override { return m_TextureDimension; }
    TextureHandle GetUnscaledHandle() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int32_t GetStoredWidth() const override { return m_Width; }
    int32_t GetStoredHeight() const override { return m_Height; }
    bool IsOwnSizeSupported() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    void ApplySamplerState() override;
    void UnloadDeviceCopy(bool force) override;
    void ReloadDeviceCopy() override;

    virtual void UploadImageData(bool forceRecreate);
    // Queues the streamed upload of m_StreamData's bytes (loading thread); the ticket is kept.
    virtual void QueueAsyncUpload();
    virtual void GetAsyncUploadTicket(AsyncUploadRecord*& record, int32_t& fence) const
    {
        record = m_AsyncRecord;
        fence = m_AsyncFence;
    }
    // -1 when the texture has no format yet.
    virtual int32_t GetStoredFormat() const { return m_Format; }
    // False, with the texture unchanged, for a size above 16384 (or negative), an invalid format
    // or a size whose bytes do not fit in 32 bits. mipCount -1 picks it from the flags.
    virtual bool InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags = kMipMapsWanted, int32_t imageCount = 1,
                             int32_t mipCount = -1, intptr_t nativeTexture = 0);
    virtual void ApplyWithMipLevels()
    {
        RegenerateMipLevels();
        UploadImageData(false);
    }
    virtual void ApplyWithoutMipLevels() { UploadImageData(false); }
    virtual void RegenerateMipLevels();

    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Copy-on-write: a block another reference holds is copied before this texture changes it.
    void UnshareTextureData();
    void DeleteDeviceTextures();
    void UpdatePowerOfTwoFlag();

    SharedTextureData* GetTextureData() const { return m_TexData; }
    int32_t GetCreationFlags() const { return m_CreationFlags; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    const StreamedResource& GetStreamData() const { return m_StreamData; }
    void SetStreamData(const StreamedResource& data) { m_StreamData = data; }

    // Pixel access of the CPU copy (Texture2DPixels.cpp). Changes reach the device through Apply.
    // True when a data block of non-zero size exists; otherwise reports why, once per text.
    bool CheckPixelAccess() const;
    // The write view of one level of one image: only for a data block with bytes and an
    // uncompressed format; a block another reference holds is copied first.
    bool GetWriteImageReference(ImageReference* out, int32_t image, int32_t mip);
    // Writes level 0 of the image at (x, y), wrapped or, with clamp wrap mode, clamped.
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBA& color);
    // A block of a level, row-major from row y; a zero-sized block is true at once.
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA* colors, int32_t image = 0) const;
    bool GetPixels32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* colors, int32_t image = 0) const;
    // Replaces level `mip` of image 0 when `count` is its pixel count; otherwise does nothing.
    void SetPixels32(int32_t mip, const ColorRGBA32* colors, int32_t count);
    // Copies a rectangle of the device's active render target into level 0 of the image at
    // (destX, destY), clipped to both; flipped vertically with `flip`.
    void ReadPixels(int32_t image, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destX, int32_t destY,
                    bool flip, bool rebuildMipLevels);
    // PNG bytes of level 0 of image 0.
    bool EncodeToPNG(dynamic_array<uint8_t>& output);
    bool ReadImageInto(const ImageReference& destination, int32_t blitMode, bool nearestMip, int32_t image) const override;
    // PNG or JPEG bytes loaded into the texture (LoadImageIntoTexture), then applied.
    bool LoadImage(const uint8_t* bytes, size_t size, bool compress, bool markNonReadable);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    // Stored image layouts the kind accepts beyond the format's sizes (a cube map: six square faces).
    virtual bool AcceptsStoredImages(int32_t width, int32_t height, int32_t imageCount) const
    {
        (void)width;
        (void)height;
        (void)imageCount;
        return true;
    }

    // Where level `mip` of image `image` starts in the data block; -1 when the block does not hold it.
    int64_t LevelOffset(int32_t image, int32_t mip) const;
    // The data block a load or a creation makes; null when the counts do not fit in memory.
    SharedTextureData* MakeTextureData(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
                                       int32_t mipCount, bool allocate, bool fill) const;
    void ReleaseTextureData();
    // Uploads one prepared block under a handle, enters the handle and applies the sampler settings.
    void UploadToHandle(TextureHandle handle, SharedTextureData& image, uint32_t flags);
    // The device needs images other than the data block: not whole blocks, or a size it cannot use.
    bool NeedsDeviceImages() const;
    // Fills the device-sized scaled and unscaled blocks from the data block.
    void FillDeviceImages(SharedTextureData* scaled, SharedTextureData& unscaled) const;
    // The streamed upload's record with the fields every kind shares (null without a manager, data
    // block or stream); the settings word of a kind with the sampler state; queuing it.
    AsyncUploadRecord* AcquireAsyncUploadRecord();
    uint32_t AsyncUploadSettings(int32_t mipCount, uint32_t kind) const;
    void QueueAcquiredUpload(AsyncUploadRecord* record, uint32_t settings);
    // Checks the stored counts against the format's sizes before anything is allocated.
    bool ValidateStoredCounts(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount, int32_t mipCount,
                              uint32_t byteCount) const;

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0, m_Height = 0;
    int32_t m_Format = -1;
    int32_t m_GLWidth = 0, m_GLHeight = 0;
    int32_t m_CreationFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_DeviceOnly = false;
    TextureHandle m_UnscaledTexID = 0;
    StreamedResource m_StreamData;
    AsyncUploadRecord* m_AsyncRecord = nullptr;
    int32_t m_AsyncFence = 0;
};

// The size of one axis of the device texture: whole blocks, then a power of two where the device
// needs it.
int32_t ComputeDeviceTextureSize(int32_t size, bool mipLevelsWanted, int32_t format);
// log2 steps between a stored size and a wanted one (every value rounded up to a power of two).
int32_t CalculateMipSkipForSize(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight);
