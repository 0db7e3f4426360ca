#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/GraphicsDevice/AsyncUploadManager.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }
}

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode) : Texture2D(label, mode), m_SourceTextures(kMemTexture)
{
    m_SourceTextures.resize_initialized(kFaceCount, 0);
}

Cubemap::~Cubemap() = default;

bool Cubemap::InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t, int32_t mipCount,
                          intptr_t nativeTexture)
{
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, mipCount, nativeTexture);
}

void Cubemap::UploadImageData(bool forceRecreate)
{
    if (GetGLWidth() != GetGLHeight() || m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    UnshareTextureData();
    SharedTextureData* data = m_TexData;
    data->Retain();
    const uint32_t flags = (forceRecreate || !m_Uploaded) ? 3u : 1u;
    device->UploadTextureCube(m_TexID, data->GetData().data(), data->GetImageSize() * kFaceCount, data->GetImageSize(), GetGLWidth(),
                              m_Format, GetMipLevelCount(), flags, GetActiveTextureColorSpace());
    device->ReleaseSharedTextureData(data);
    AddToTextureIDMap(m_TexID, this);
    // Cube faces are always sampled clamped.
    m_TextureSettings.m_WrapMode = 1;
    ApplySamplerState();
    m_Uploaded = true;
    device->SetTextureName(m_TexID, GetName());
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::QueueAsyncUpload()
{
    if (GetAsyncUploadManager() == nullptr || m_TexData == nullptr || m_StreamData.m_Source.empty())
        return;
    // The same refusal as the synchronous upload: six square faces or nothing.
    if (GetGLWidth() != GetGLHeight() || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        return;
    }
    AsyncUploadRecord* r = AcquireAsyncUploadRecord();
    if (r == nullptr)
        return;
    // The faces go to the device as stored, always sampled clamped.
    r->width = m_GLWidth;
    r->height = m_GLHeight;
    m_TextureSettings.m_WrapMode = 1;
    m_TexelSizeX = 1.0f / float(m_Width);
    m_TexelSizeY = 1.0f / float(m_Height);
    QueueAcquiredUpload(r, AsyncUploadSettings(GetMipLevelCount(), 4));
}

void Cubemap::RegenerateMipLevels()
{
    if (GetMipLevelCount() <= 1)
        return;
    if (IsCompressedTextureFormat(m_Format) || IsASTCFormat(m_Format))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    UnshareTextureData();
    for (int32_t face = 0; face < kFaceCount; ++face)
        CreateMipMaps(m_TexData->GetData().data() + int64_t(face) * m_TexData->GetImageSize(), m_Width, m_Width, 1, m_Format);
}
