// The serialized form of Texture2D (version 2; version 1 stored "m_MipMap" instead of the mip
// count), shared by every transfer backend. A read whose counts do not agree with the format's
// sizes, whose image bytes are cut short, or that claims images without storing or streaming
// them, is refused with one message naming the texture and its file, and leaves the texture as it
// was. Nothing is allocated for images the object does not store.
#pragma once
#include <cstring>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Objects/BaseClasses/TransferSource.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"

namespace Texture2DTransferDetail
{
template<class TransferFunction>
bool IsCutShort(TransferFunction& transfer)
{
    if constexpr (requires { transfer.IsOutOfBounds(); })
        return transfer.IsOutOfBounds();
    else
        return false;
}

// Pixels of a file of the other byte order: 16-bit words of the packed formats, 32-bit floats.
inline void SwapPixels(uint8_t* data, size_t size, int32_t format)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
        for (size_t i = 0; i + 2 <= size; i += 2)
        {
            uint16_t v;
            std::memcpy(&v, data + i, 2);
            SwapEndianBytes(v);
            std::memcpy(data + i, &v, 2);
        }
    else if (format == kTexFormatARGBFloat)
        for (size_t i = 0; i + 4 <= size; i += 4)
        {
            uint32_t v;
            std::memcpy(&v, data + i, 4);
            SwapEndianBytes(v);
            std::memcpy(data + i, &v, 4);
        }
}
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Texture references are none of the remapper's business.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.SetVersion(kClassVersion);

    int32_t width = 0, height = 0, imageSize = 0, format = 0, mipCount = 1, imageCount = 0;
    if constexpr (!TransferFunction::IsReading())
        if (m_TexData != nullptr)
        {
            width = m_TexData->GetWidth();
            height = m_TexData->GetHeight();
            imageSize = m_TexData->GetImageSize();
            format = int32_t(m_TexData->GetFormat());
            mipCount = m_TexData->GetMipCount();
            imageCount = m_TexData->GetImageCount();
        }
    if constexpr (TransferFunction::IsReading())
        UnshareTextureData();

    // Everything is read into these first, and only taken when the whole record is sound.
    bool readable = m_IsReadable, readAllowed = m_ReadAllowed;
    int32_t dimension = m_TextureDimension, lightmapFormat = m_LightmapFormat, colorSpace = m_ColorSpace;
    GLTextureSettings settings = m_TextureSettings;
    StreamedResource streamData = m_StreamData;

    transfer.Transfer(width, "m_Width", 16);
    transfer.Transfer(height, "m_Height", 16);
    transfer.Transfer(imageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(format, "m_TextureFormat", 1);
    bool oldMipMap = false;
    const bool versionOne = transfer.IsVersionSmallerOrEqual(1);
    if (versionOne)
        transfer.Transfer(oldMipMap, "m_MipMap", 16);
    else
        transfer.Transfer(mipCount, "m_MipCount", 16);
    transfer.Transfer(readable, "m_IsReadable");
    transfer.Transfer(readAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", 16);
    transfer.Transfer(dimension, "m_TextureDimension", 1);
    transfer.Transfer(settings, "m_TextureSettings");
    transfer.Transfer(lightmapFormat, "m_LightmapFormat");
    transfer.Transfer(colorSpace, "m_ColorSpace");

    if constexpr (!TransferFunction::IsReading())
    {
        uint32_t byteCount = m_TexData != nullptr ? uint32_t(m_TexData->GetImagesByteSize()) : 0;
        transfer.TransferTypeless(&byteCount, "image data");
        transfer.TransferTypelessData(byteCount, m_TexData != nullptr ? m_TexData->GetData().data() : nullptr);
        transfer.Transfer(streamData, "m_StreamData");
    }
    else
    {
        const int32_t glWidth = ComputeDeviceTextureSize(width, true, format);
        const int32_t glHeight = ComputeDeviceTextureSize(height, true, format);
        if (versionOne)
            mipCount = oldMipMap ? CalculateMipMapCount3D(glWidth, glHeight, 1) : 1;
        uint32_t byteCount = 0;
        transfer.TransferTypeless(&byteCount, "image data");
        const bool empty = width == 0 && height == 0 && imageSize == 0 && imageCount == 0 && byteCount == 0;
        const bool counts = empty || ValidateStoredCounts(width, height, format, imageSize, imageCount, mipCount, byteCount);
        // Stored pixels: the reader has bounded their count by the bytes that remain, and the block
        // is allocated only once the counts agree with the format's sizes.
        SharedTextureData* data = nullptr;
        if (counts && !empty && byteCount != 0)
            data = MakeTextureData(width, height, format, imageSize, imageCount, mipCount, true, true);
        transfer.TransferTypelessData(byteCount, data != nullptr ? data->GetData().data() : nullptr);
        transfer.Transfer(streamData, "m_StreamData");
        // No stored pixels: they are streamed from a resource file, whose stated size must be the
        // images' own, and read into the upload's buffer, so the texture keeps their description
        // without a block. Images claimed with neither bytes nor a stream contradict the object.
        const bool streamed = byteCount == 0 && !streamData.m_Source.empty();
        const bool sizes = empty || byteCount != 0 || (streamed && streamData.m_Size == uint64_t(int64_t(imageSize) * imageCount));
        if (counts && sizes && !empty && byteCount == 0)
            data = MakeTextureData(width, height, format, imageSize, imageCount, mipCount, false, false);
        if (!counts || !sizes || Texture2DTransferDetail::IsCutShort(transfer) || (!empty && data == nullptr))
        {
            if (data != nullptr)
                data->Release();
            const std::string source = TransferSourceForLog(transfer);
            const std::string in = source.empty() ? std::string() : " in '" + source + "'";
            const std::string why =
                !counts || sizes ? FormatString("its stored image data (%d x %d, format %d, %d images of %d bytes, %d mips, %u bytes "
                                                "stored) does not agree with its format",
                                                width, height, format, imageCount, imageSize, mipCount, byteCount)
                : streamed ? FormatString("it claims %d images of %d bytes, but its stream holds %llu", imageCount, imageSize,
                                          (unsigned long long)streamData.m_Size)
                           : FormatString("it claims %d images of %d bytes, but stores and streams none", imageCount, imageSize);
            ErrorStringObject(FormatString("Texture '%s'%s is not loaded: %s", EscapeForLog(GetName()).c_str(), in.c_str(), why.c_str()).c_str(),
                              GetInstanceID());
            return;
        }
        if (data != nullptr && byteCount != 0 && transfer.ConvertEndianess())
            Texture2DTransferDetail::SwapPixels(data->GetData().data(), size_t(byteCount), format);

        // Sound: take the record.
        ReleaseTextureData();
        DeleteDeviceTextures();
        m_TexData = data;
        m_IsReadable = readable;
        m_ReadAllowed = readAllowed;
        m_TextureDimension = dimension;
        m_TextureSettings = settings;
        m_LightmapFormat = lightmapFormat;
        m_ColorSpace = colorSpace;
        m_StreamData = streamData;
        m_Width = width;
        m_Height = height;
        m_Format = empty ? -1 : format;
        m_GLWidth = ComputeDeviceTextureSize(width, mipCount > 1, format);
        m_GLHeight = ComputeDeviceTextureSize(height, mipCount > 1, format);
        m_MipCount = mipCount;
        m_TexelSizeX = m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f;
        m_TexelSizeY = m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f;
        UpdatePowerOfTwoFlag();
    }
}
