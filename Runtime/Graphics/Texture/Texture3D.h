// Texture3D (class 117): a volume texture with its own plain voxel buffer (all mip levels, level
// after level, each slice after slice and row after row), kept for its whole life and uploaded
// through the device's 3D slot. Only power-of-two sizes up to 2048 and the formats up to 9 are
// accepted.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/BaseClasses/TransferSource.h"

class Texture3D : public Texture
{
    VEXEL_DECLARE_OBJECT_CLASS(Texture3D, Texture, false)
public:
    enum { kClassVersion = 2, kMaxSize = 2048, kMaxFormat = 9 };

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    void CleanupBeforeDelete() override;
    void AwakeAfterLoad(int mode) override;
    void SetDefaultValues() override;
    uint64_t GetMemoryFootprint() const override { return m_DataSize; }

    int32_t GetDimension() const override { return 3; }
    int32_t GetStoredWidth() const override { return m_Width; }
    int32_t GetStoredHeight() const override { return m_Height; }
    void UnloadDeviceCopy(bool) override { DeleteDeviceTexture(); }
    void ReloadDeviceCopy() override { UploadToDevice(true); }
    // The first slice of level 0.
    bool ReadImageInto(const ImageReference& destination, int32_t blitMode, bool nearestMip, int32_t image) const override;

    // False, with the texture unchanged, for a refused size or format or a volume of 2^31 bytes or more.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipMaps);
    // Writes a whole mip level (width x height*depth pixels) from `colors`.
    bool SetPixels(int32_t count, const ColorRGBA* colors, int32_t mipLevel);
    void Apply(bool updateMipmaps);
    void UploadToDevice(bool force);
    void DeleteDeviceTexture();

    int32_t GetDepth() const { return m_Depth; }
    int32_t GetFormat() const { return m_Format; }
    uint32_t GetDataSize() const { return m_DataSize; }
    const uint8_t* GetVoxelData() const { return m_Data; }
    uint8_t* GetVoxelData() { return m_Data; }
    bool IsUploaded() const { return m_Uploaded; }

    // Bytes of the levels below `level` of a width x height x depth volume of the format.
    static int64_t LevelOffset(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t level);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // The stored record's counts agree: sizes, format, mips and the bytes of all levels.
    bool ValidateStored(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t dataSize) const;
    uint8_t* AllocateVoxels(int64_t dataSize, int32_t format) const;
    void FreeVoxels();

    int32_t m_Width = 0, m_Height = 0, m_Depth = 0;
    int32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_Uploaded = false;
};

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.SetVersion(kClassVersion);
    int32_t width = m_Width, height = m_Height, depth = m_Depth, format = m_Format, mipCount = m_MipCount;
    uint32_t dataSize = m_DataSize;
    GLTextureSettings settings = m_TextureSettings;
    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(depth, "m_Depth", 16);
    transfer.Transfer(format, "m_Format");
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        bool mipMap = false;
        transfer.Transfer(mipMap, "m_MipMap", 16);
        mipCount = mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
    }
    else
        transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Align();
    transfer.Transfer(dataSize, "m_DataSize", 16);
    transfer.Transfer(settings, "m_TextureSettings");
    if constexpr (!TransferFunction::IsReading())
    {
        uint32_t byteCount = m_DataSize;
        transfer.TransferTypeless(&byteCount, "image data");
        transfer.TransferTypelessData(byteCount, m_Data);
    }
    else
    {
        uint32_t byteCount = 0;
        transfer.TransferTypeless(&byteCount, "image data");
        // Nothing is allocated until the stored counts agree with the format's sizes.
        const bool empty = width == 0 && height == 0 && depth == 0 && byteCount == 0;
        const bool sound = empty || (byteCount == dataSize && ValidateStored(width, height, depth, format, mipCount, byteCount));
        uint8_t* data = sound && !empty ? AllocateVoxels(byteCount, format) : nullptr;
        transfer.TransferTypelessData(byteCount, data);
        bool cutShort = false;
        if constexpr (requires { transfer.IsOutOfBounds(); })
            cutShort = transfer.IsOutOfBounds();
        if (!sound || cutShort || (!empty && data == nullptr))
        {
            if (data != nullptr)
                VEXEL_FREE(kMemTexture, data);
            const std::string source = TransferSourceForLog(transfer);
            const std::string in = source.empty() ? std::string() : " in '" + source + "'";
            ErrorStringObject(FormatString("Texture3D '%s'%s is not loaded: its stored voxel data (%d x %d x %d, format %d, %d mips, %u "
                                           "bytes stored) does not agree with its format",
                                           EscapeForLog(GetName()).c_str(), in.c_str(), width, height, depth, format, mipCount, byteCount)
                                  .c_str(),
                              GetInstanceID());
            return;
        }
        FreeVoxels();
        DeleteDeviceTexture();
        m_Data = data;
        m_DataSize = byteCount;
        m_Width = width;
        m_Height = height;
        m_Depth = depth;
        m_Format = format;
        m_MipCount = mipCount < 1 ? 1 : mipCount;
        m_TextureSettings = settings;
        m_TexelSizeX = width > 0 ? 1.0f / float(width) : 1.0f;
        m_TexelSizeY = height > 0 ? 1.0f / float(height) : 1.0f;
    }
}
