#include "Runtime/GraphicsDevice/ImageCodecs/ImageDecoder.h"
#include <cstring>

void ImageDecoder::SetReader(void* source, ReadFunction read)
{
    m_Source = source;
    m_Read = read;
    ReadHeader();
}

size_t ImageDecoder::ReadFromMemory(void* source, void* buffer, size_t count)
{
    MemoryReader& reader = *static_cast<MemoryReader*>(source);
    const size_t n = count < reader.left ? count : reader.left;
    if (n != 0)
        std::memcpy(buffer, reader.bytes, n);
    reader.bytes += n;
    reader.left -= n;
    return n;
}

void SetSourceMemory(ImageDecoder& decoder, const void* bytes, size_t size)
{
    if (bytes == nullptr)
    {
        decoder.SetFailed();
        return;
    }
    decoder.m_Memory.bytes = static_cast<const uint8_t*>(bytes);
    decoder.m_Memory.left = size_t(uint32_t(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    decoder.SetReader(&decoder.m_Memory, &ImageDecoder::ReadFromMemory);
}
