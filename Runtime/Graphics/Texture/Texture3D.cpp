#include "Runtime/Graphics/Texture/Texture3D.h"
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Graphics/Texture/PixelAccess.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImageReference.h"

namespace
{
const int64_t kMaxDataSize = int64_t(1) << 31;
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D() { FreeVoxels(); }

void Texture3D::CleanupBeforeDelete()
{
    DeleteDeviceTexture();
    FreeVoxels();
    Super::CleanupBeforeDelete();
}

void Texture3D::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_TextureSettings.Reset();
}

void Texture3D::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & ~4) != 0 || m_Data != nullptr)
        UploadToDevice(false);
}

int64_t Texture3D::LevelOffset(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t level)
{
    const int64_t bytes = GetBytesFromTextureFormat(format);
    int64_t offset = 0;
    for (int32_t i = 0; i < level; ++i)
        offset += bytes * MipLevelSize(width, i) * MipLevelSize(height, i) * MipLevelSize(depth, i);
    return offset;
}

uint8_t* Texture3D::AllocateVoxels(int64_t dataSize, int32_t format) const
{
    return static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemTexture, size_t(dataSize + GetBytesFromTextureFormat(format)), 32));
}

void Texture3D::FreeVoxels()
{
    if (m_Data != nullptr)
        VEXEL_FREE(kMemTexture, m_Data);
    m_Data = nullptr;
    m_DataSize = 0;
}

bool Texture3D::ValidateStored(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t dataSize) const
{
    if (width < 1 || height < 1 || depth < 1 || width > kMaxSize || height > kMaxSize || depth > kMaxSize)
        return false;
    if (format > kMaxFormat || !IsValidTextureFormat(format) || GetBytesFromTextureFormat(format) <= 0)
        return false;
    if (mipCount < 1 || mipCount > CalculateMipMapCount3D(width, height, depth))
        return false;
    return LevelOffset(width, height, depth, format, mipCount) == int64_t(dataSize);
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipMaps)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || !IsPowerOfTwo(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kMaxFormat || !IsValidTextureFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSize || height > kMaxSize || depth > kMaxSize)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int32_t mipCount = mipMaps ? CalculateMipMapCount3D(width, height, depth) : 1;
    const int64_t dataSize = LevelOffset(width, height, depth, format, mipCount);
    if (dataSize >= kMaxDataSize)
    {
        ErrorStringObject("Texture3D is too large", GetInstanceID());
        return false;
    }
    uint8_t* data = AllocateVoxels(dataSize, format);
    if (data == nullptr)
        return false;
    std::memset(data, 0xCD, size_t(dataSize + GetBytesFromTextureFormat(format)));
    FreeVoxels();
    DeleteDeviceTexture();
    m_Data = data;
    m_DataSize = uint32_t(dataSize);
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_TexelSizeX = 1.0f / float(width);
    m_TexelSizeY = 1.0f / float(height);
    return true;
}

bool Texture3D::SetPixels(int32_t count, const ColorRGBA* colors, int32_t mipLevel)
{
    if (count == 0 || colors == nullptr)
        return false;
    if (m_Data == nullptr)
    {
        ErrorStringObject("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= m_MipCount)
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return false;
    }
    uint8_t* level = m_Data + LevelOffset(m_Width, m_Height, m_Depth, m_Format, mipLevel);
    const int32_t width = MipLevelSize(m_Width, mipLevel);
    const int32_t height = MipLevelSize(m_Height, mipLevel) * MipLevelSize(m_Depth, mipLevel);
    return SetPixelsRect(level, width, height, m_Format, 0, 0, width, height, count, colors);
}

void Texture3D::Apply(bool updateMipmaps)
{
    if (updateMipmaps && m_MipCount > 1 && m_Data != nullptr)
    {
        if (IsCompressedTextureFormat(m_Format) || IsASTCFormat(m_Format))
            ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        else
            CreateMipMaps(m_Data, m_Width, m_Height, m_Depth, m_Format);
    }
    UploadToDevice(false);
}

void Texture3D::UploadToDevice(bool force)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !GetGraphicsCaps().has3DTextures || m_Data == nullptr)
        return;
    const uint32_t flags = (force || !m_Uploaded) ? 2u : 0u;
    device->UploadTexture3D(m_TexID, m_Data, int32_t(m_DataSize), m_Width, m_Height, m_Depth, m_Format, GetMipLevelCount(), flags);
    AddToTextureIDMap(m_TexID, this);
    ApplySamplerState();
    device->SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
}

void Texture3D::DeleteDeviceTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

bool Texture3D::ReadImageInto(const ImageReference& destination, int32_t blitMode, bool, int32_t) const
{
    if (m_Data == nullptr)
        return false;
    const ImageReference slice(m_Width, m_Height, m_Width * GetBytesFromTextureFormat(m_Format), m_Format, m_Data);
    destination.BlitImage(slice, blitMode);
    return true;
}
