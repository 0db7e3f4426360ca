// The directionality texture stream: chunk "FORM" holding the form type "RTEX", a "VERS" chunk and
// then chunks to the end of the form; "BODY" carries the texels, other chunks are skipped.
#include "Platform/GIKit/GIKitInternal.h"
#include <cstdio>
#include <cstring>

namespace GIKit
{
namespace
{
bool ReadChunkHeader(IStream& stream, char id[4], uint32_t& length)
{
    return stream.Read(id, 1, 4) == 4 && ReadExact(stream, &length);
}

void WriteChunkHeader(IStream& stream, const char* id, uint32_t length)
{
    stream.Write(id, 1, 4);
    stream.Write(&length, sizeof(length), 1);
}
}

RGBXTexture::~RGBXTexture() { FreeTexels(); }

void RGBXTexture::FreeTexels()
{
    KitFree(m_Texels);
    m_Texels = nullptr;
    m_Width = m_Height = 0;
}

bool RGBXTexture::Load(IStream& stream)
{
    FreeTexels();
    char id[4];
    uint32_t formLength = 0;
    if (!ReadChunkHeader(stream, id, formLength) || std::memcmp(id, "FORM", 4) != 0)
        return false;
    const int64_t formEnd = stream.GetPosition() + int64_t(formLength);
    const int64_t left = BytesLeft(stream);
    if (left >= 0 && int64_t(formLength) > left)
        return false;
    char formType[4];
    if (stream.Read(formType, 1, 4) != 4)
        return false;
    if (std::memcmp(formType, "RTEX", 4) != 0)
    {
        KitPrint("Stream is not an RGBX texture object\n");
        return false;
    }
    bool body = false;
    while (stream.GetPosition() < formEnd)
    {
        uint32_t length = 0;
        if (!ReadChunkHeader(stream, id, length))
            return false;
        const int64_t chunkEnd = stream.GetPosition() + int64_t(length);
        if (chunkEnd > formEnd)
        {
            FreeTexels();
            return false;
        }
        if (std::memcmp(id, "VERS", 4) == 0)
        {
            uint32_t version = 0;
            if (length < 4 || !ReadExact(stream, &version))
                return false;
        }
        else if (std::memcmp(id, "BODY", 4) == 0)
        {
            int32_t header[4] = {};
            if (length < 16 || !ReadExact(stream, header, 4) || header[0] < 0 || header[1] < 0)
            {
                FreeTexels();
                return false;
            }
            const uint64_t count = uint64_t(header[0]) * uint64_t(header[1]);
            if (count * 4 > uint64_t(length) - 16)
            {
                FreeTexels();
                return false;
            }
            FreeTexels();
            if (count > 0)
            {
                m_Texels = static_cast<uint32_t*>(KitAllocate(size_t(count) * 4, 16, "RGBX texels"));
                if (m_Texels == nullptr || stream.Read(m_Texels, 4, size_t(count)) != size_t(count))
                {
                    FreeTexels();
                    return false;
                }
            }
            m_Width = header[0];
            m_Height = header[1];
            body = true;
        }
        else
        {
            char text[32];
            std::snprintf(text, sizeof(text), "Unknown block : %c%c%c%c\n", id[0], id[1], id[2], id[3]);
            KitPrint(text);
        }
        if (!stream.SetPosition(chunkEnd))
            return false;
    }
    if (!stream.IsOk())
    {
        FreeTexels();
        return false;
    }
    (void)body;  // a form without a body is an empty texture
    return true;
}

void RGBXTexture::Save(IStream& stream, int32_t width, int32_t height, const uint32_t* texels)
{
    const uint32_t bodyLength = 16 + uint32_t(width) * uint32_t(height) * 4;
    const uint32_t formLength = 4 + 8 + 4 + 8 + bodyLength;
    WriteChunkHeader(stream, "FORM", formLength);
    stream.Write("RTEX", 1, 4);
    WriteChunkHeader(stream, "VERS", 4);
    const uint32_t version = 1;
    stream.Write(&version, sizeof(version), 1);
    WriteChunkHeader(stream, "BODY", bodyLength);
    const int32_t header[4] = {width, height, 0, 0};
    stream.Write(header, sizeof(int32_t), 4);
    if (width > 0 && height > 0)
        stream.Write(texels, 4, size_t(width) * size_t(height));
}

RGBXTexture* CreateRGBXTexture()
{
    void* memory = KitAllocate(sizeof(RGBXTexture), 16, "RGBXTexture");
    return memory != nullptr ? new (memory) RGBXTexture() : nullptr;
}

void RGBXTexture::Release()
{
    this->~RGBXTexture();
    KitFree(this);
}
} // namespace GIKit
