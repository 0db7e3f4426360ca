#include "Runtime/Graphics/Mesh/VertexData.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/ImageReference.h"

const ChannelFormats kDefaultChannelFormats = {{kChannelFormatFloat, 3}, {kChannelFormatFloat, 3}, {kChannelFormatColor, 4},
                                               {kChannelFormatFloat, 2}, {kChannelFormatFloat, 2}, {kChannelFormatFloat, 2},
                                               {kChannelFormatFloat, 2}, {kChannelFormatFloat, 4}};
const StreamMasks kDefaultStreamMasks = {0xFF, 0, 0, 0};
const StreamMasks kSkinnedStreamMasks = {0x83, 0x7C, 0, 0};
const char* const kShaderChannelScriptNames[kShaderChannelCount] = {"vertices", "normals", "colors", "uv",
                                                                   "uv2", "uv3", "uv4", "tangents"};

void* AllocateVertexDataBlock(uint32_t size)
{
    const size_t bytes = size_t(size) + 16;
    void* block = VEXEL_MALLOC_ALIGNED(kMemVertexData, bytes, 32);
    if (block != nullptr)
        std::memset(block, 0, bytes);
    return block;
}

void FreeVertexDataBlock(void* block)
{
    if (block != nullptr)
        VEXEL_FREE(kMemVertexData, block);
}

namespace
{
// The block size of a layout of vertexCount vertices, in 64 bits so a stored count cannot wrap it.
uint64_t LayoutSize(const StreamInfo* streams, uint32_t vertexCount)
{
    uint64_t end = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (streams[s].channelMask != 0)
            end = ((end + 15) & ~uint64_t(15)) + uint64_t(vertexCount) * streams[s].stride;
    return end;
}

float ReadComponent(const uint8_t* p, uint8_t format)
{
    switch (format)
    {
    case kChannelFormatFloat: { float f; std::memcpy(&f, p, 4); return f; }
    case kChannelFormatFloat16: { uint16_t h; std::memcpy(&h, p, 2); return HalfToFloat(h); }
    case kChannelFormatColor: return *p / 255.0f;
    default: return float(int8_t(*p)) * (1.0f / 127.0f);
    }
}

uint8_t FloatToColorByte(float x)
{
    if (!(x > 0.0f))
        return 0;
    if (x > 1.0f)
        return 255;
    return uint8_t(x * 255.0f + 0.5f);
}

int8_t FloatToSignedByte(float x)
{
    if (!(x > -1.0f))
        return -127;
    if (x > 1.0f)
        return 127;
    return int8_t(std::floor(x * 127.0f + 0.5f));
}

void WriteOne(uint32_t vertexCount, uint8_t* dst, uint32_t stride, uint8_t format)
{
    const float one = 1.0f;
    const uint16_t halfOne = 0x3C00;
    for (uint32_t v = 0; v < vertexCount; ++v, dst += stride)
        switch (format)
        {
        case kChannelFormatFloat: std::memcpy(dst, &one, 4); break;
        case kChannelFormatFloat16: std::memcpy(dst, &halfOne, 2); break;
        case kChannelFormatColor: *dst = 255; break;
        default: *dst = 127; break;
        }
}

bool IsSupportedConversion(uint8_t from, uint8_t to)
{
    if (to == kChannelFormatFloat)
        return from == kChannelFormatFloat16 || from == kChannelFormatColor || from == kChannelFormatByte;
    return from == kChannelFormatFloat && (to == kChannelFormatColor || to == kChannelFormatByte);
}

void CopySameFormat(uint32_t vertexCount, const uint8_t* src, uint32_t srcStride, uint32_t srcBytes, uint8_t* dst,
                    uint32_t dstStride, uint32_t dstBytes)
{
    const uint32_t copy = std::min(srcBytes, dstBytes);
    const uint32_t zero = dstBytes - copy;
    if (zero == 0 && copy == 4)
        for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 4);
    else if (zero == 0 && copy == 8)
        for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 8);
    else if (zero == 0 && copy == 12)
        for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
            std::memcpy(dst, src, 12);
    else
        for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
        {
            std::memcpy(dst, src, copy);
            if (zero != 0)
                std::memset(dst + copy, 0, zero);
        }
}
}

void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels, const StreamInfo* srcStreams,
                  const uint8_t* srcData, const ChannelInfo* dstChannels, const StreamInfo* dstStreams, uint8_t* dstData)
{
    if (srcData == nullptr || dstData == nullptr || vertexCount == 0)
        return;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& s = srcChannels[c];
        const ChannelInfo& d = dstChannels[c];
        if (!s.IsValid() || !d.IsValid())
            continue;
        const uint8_t* src = srcData + srcStreams[s.stream].offset + s.offset;
        uint8_t* dst = dstData + dstStreams[d.stream].offset + d.offset;
        const uint32_t srcStride = srcStreams[s.stream].stride;
        const uint32_t dstStride = dstStreams[d.stream].stride;
        if (s.format == d.format)
        {
            CopySameFormat(vertexCount, src, srcStride, s.GetBytes(), dst, dstStride, d.GetBytes());
            // A position widened to four components is a point: its w is 1, as in a conversion.
            if (c == kShaderChannelVertex && s.dimension < 4 && d.dimension == 4)
                WriteOne(vertexCount, dst + 3 * GetChannelFormatSize(d.format), dstStride, d.format);
            continue;
        }
        if (!IsSupportedConversion(s.format, d.format))
        {
            ErrorString("Unsupported conversion of vertex formats");
            continue;
        }
        const uint32_t srcSize = GetChannelFormatSize(s.format);
        const uint32_t converted = std::min(s.dimension, d.dimension);
        for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, dst += dstStride)
        {
            for (uint32_t i = 0; i < d.dimension; ++i)
            {
                const float value = i < converted ? ReadComponent(src + i * srcSize, s.format)
                                                  : (i == 3 && c == kShaderChannelVertex ? 1.0f : 0.0f);
                switch (d.format)
                {
                case kChannelFormatFloat: std::memcpy(dst + i * 4, &value, 4); break;
                case kChannelFormatColor: dst[i] = FloatToColorByte(value); break;
                default: dst[i] = uint8_t(FloatToSignedByte(value)); break;
                }
            }
        }
    }
}

void VertexData::ComputeLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const StreamMasks streams,
                               const ChannelFormats formats)
{
    const uint32_t old = m_CurrentChannels;
    const uint32_t wanted = ((old & ~removeChannels) | addChannels) & kVertexChannelMaskAll;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint64_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        const uint32_t mask = wanted & streams[s];
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        stream.channelMask = mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            channel.stream = uint8_t(s);
            channel.offset = uint8_t(stride);
            if ((addChannels & (1u << c)) != 0 || !channel.IsValid())
            {
                channel.format = formats[c].format;
                channel.dimension = formats[c].dimension;
            }
            stride += channel.GetBytes();
        }
        stream.stride = uint8_t(stride);
        offset = (offset + 15) & ~uint64_t(15);
        stream.offset = uint32_t(offset);
        m_VertexSize += stride;
        offset += uint64_t(vertexCount) * stride;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    m_DataSize = uint32_t(std::min<uint64_t>(offset, UINT32_MAX));
}

void VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const StreamMasks streams,
                        const ChannelFormats formats)
{
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(oldChannels));
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;
    const uint32_t oldSize = m_DataSize;

    ComputeLayout(vertexCount, addChannels, removeChannels, streams, formats);
    if (vertexCount == 0)
    {
        FreeVertexDataBlock(oldData);
        m_Data = nullptr;
        return;
    }
    bool sameLayout = std::memcmp(oldChannels, m_Channels, sizeof(oldChannels)) == 0;
    for (int s = 0; s < kMaxVertexStreams && sameLayout; ++s)
        sameLayout = oldStreams[s] == m_Streams[s];
    if (oldData != nullptr && sameLayout)
    {
        void* grown = ReallocateWithLabel(oldData, size_t(m_DataSize) + 16, 32, kMemVertexData, kAllocateOptionNone, __FILE__, __LINE__);
        if (grown == nullptr)
            return;
        m_Data = static_cast<uint8_t*>(grown);
        if (m_DataSize > oldSize)
            std::memset(m_Data + oldSize, 0, size_t(m_DataSize - oldSize) + 16);
        return;
    }
    m_Data = static_cast<uint8_t*>(AllocateVertexDataBlock(m_DataSize));
    if (oldData != nullptr)
    {
        CopyChannels(std::min(vertexCount, oldCount), oldMask & m_CurrentChannels, oldChannels, oldStreams, oldData, m_Channels,
                     m_Streams, m_Data);
        FreeVertexDataBlock(oldData);
    }
}

void VertexData::CopyWithChannels(const VertexData& source, uint32_t channelMask)
{
    FreeData();
    StreamMasks streams;
    ChannelFormats formats;
    source.GetStreamMasks(streams);
    source.GetChannelFormats(formats);
    std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    m_CurrentChannels = 0;
    ComputeLayout(source.m_VertexCount, source.m_CurrentChannels & channelMask, 0, streams, formats);
    if (m_VertexCount == 0)
        return;
    m_Data = static_cast<uint8_t*>(AllocateVertexDataBlock(m_DataSize));
    if (source.m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        ::CopyChannels(m_VertexCount, m_CurrentChannels, source, *this);
}

void VertexData::Swap(VertexData& other)
{
    std::swap_ranges(m_Channels, m_Channels + kShaderChannelCount, other.m_Channels);
    std::swap_ranges(m_Streams, m_Streams + kMaxVertexStreams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_External, other.m_External);
}

void VertexData::FreeData()
{
    if (!m_External)
        FreeVertexDataBlock(m_Data);
    m_Data = nullptr;
    m_External = false;
}

void VertexData::InitDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (m_Data == nullptr || firstVertex >= m_VertexCount)
        return;
    count = std::min(count, m_VertexCount - firstVertex);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & m_CurrentChannels & (1u << c)) == 0)
            continue;
        const uint32_t stride = GetChannelStride(c);
        uint8_t* p = GetChannelPointer(c) + size_t(firstVertex) * stride;
        const uint8_t value = c == kShaderChannelColor ? 0xFF : 0;
        for (uint32_t v = 0; v < count; ++v, p += stride)
            std::memset(p, value, m_Channels[c].GetBytes());
    }
}

void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (!channel.IsValid() || (channel.format != kChannelFormatFloat && channel.format != kChannelFormatFloat16))
            continue;
        const uint32_t size = GetChannelFormatSize(channel.format);
        const uint32_t stride = GetChannelStride(c);
        uint8_t* p = GetChannelPointer(c);
        for (uint32_t v = 0; v < m_VertexCount; ++v, p += stride)
            for (uint32_t i = 0; i < channel.dimension; ++i)
                std::reverse(p + i * size, p + (i + 1) * size);
    }
}

void VertexData::InitExternal(void* memory, uint32_t vertexCount, ShaderChannel channel, uint8_t format, uint8_t dimension)
{
    FreeData();
    std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());
    ChannelInfo& c = m_Channels[channel];
    c.format = format;
    c.dimension = dimension;
    m_Streams[0].channelMask = 1u << channel;
    m_Streams[0].stride = uint8_t(c.GetBytes());
    m_VertexSize = m_Streams[0].stride;
    m_CurrentChannels = 1u << channel;
    m_VertexCount = vertexCount;
    m_DataSize = vertexCount * m_VertexSize;
    m_Data = static_cast<uint8_t*>(memory);
    m_External = true;
}

void VertexData::GetChannelFormats(ChannelFormats out) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        out[c] = {m_Channels[c].format, m_Channels[c].dimension};
}

void VertexData::GetStreamMasks(StreamMasks out) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        out[s] = m_Streams[s].channelMask;
}

bool VertexData::RebuildLayoutFromRead(const ChannelInfo* channels, uint32_t channelCount, uint32_t currentChannels,
                                       uint32_t vertexCount, uint32_t storedSize)
{
    ChannelInfo table[kShaderChannelCount] = {};
    if (channelCount == 0)
        currentChannels = (currentChannels & 0x1Fu) | ((currentChannels & 0x20u) << 2);
    else if (channelCount == 6)
    {
        std::memcpy(table, channels, 5 * sizeof(ChannelInfo));
        table[kShaderChannelTangent] = channels[5];
        if (table[kShaderChannelColor].format == kChannelFormatColor)
            table[kShaderChannelColor].dimension = 4;
    }
    else if (channelCount == kShaderChannelCount)
        std::memcpy(table, channels, sizeof(table));
    else
    {
        ErrorString("Unknown shader channel count");
        currentChannels = 0;
    }

    StreamMasks streams = {0, 0, 0, 0};
    ChannelFormats formats;
    uint32_t present = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& entry = table[c];
        formats[c] = {entry.format, entry.dimension};
        if (!entry.IsValid())
            continue;
        if (entry.stream >= kMaxVertexStreams || entry.format >= kChannelFormatCount || entry.dimension > 4)
        {
            ErrorString(FormatString("Corrupt vertex data: channel %d has stream %u, format %u and dimension %u", c,
                                     entry.stream, entry.format, entry.dimension).c_str());
            return false;
        }
        streams[entry.stream] |= 1u << c;
        present |= 1u << c;
    }
    std::fill(m_Channels, m_Channels + kShaderChannelCount, ChannelInfo());
    m_CurrentChannels = 0;
    if (present != 0)
        ComputeLayout(vertexCount, present, ~present, streams, formats);
    else
        ComputeLayout(vertexCount, currentChannels & kVertexChannelMaskAll, ~currentChannels, kDefaultStreamMasks,
                      kDefaultChannelFormats);
    const uint64_t expected = LayoutSize(m_Streams, vertexCount);
    if (expected != storedSize)
    {
        ErrorString(FormatString("Corrupt vertex data: %u bytes stored where %u vertices of this layout take %llu",
                                 storedSize, vertexCount, (unsigned long long)expected).c_str());
        return false;
    }
    return true;
}

uint32_t BuildVertexChannelLayout(uint32_t channelMask, const ChannelFormats formats, ChannelInfo* out)
{
    uint32_t stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        out[c] = ChannelInfo();
        if ((channelMask & (1u << c)) == 0)
            continue;
        out[c] = {0, uint8_t(stride), formats[c].format, formats[c].dimension};
        stride += out[c].GetBytes();
    }
    return stride;
}

uint32_t BuildVertexChannelLayoutWithDefaults(uint32_t maskA, const ChannelFormats formatsA, uint32_t maskB,
                                              const ChannelFormats formatsB, ChannelInfo* out)
{
    ChannelFormats merged;
    for (int c = 0; c < kShaderChannelCount; ++c)
        merged[c] = (maskA & (1u << c)) != 0 ? formatsA[c] : formatsB[c];
    return BuildVertexChannelLayout(maskA | maskB, merged, out);
}

uint32_t ComputeChannelOffsets(uint32_t channelMask, const ChannelFormats formats, uint32_t* outOffsets)
{
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildVertexChannelLayout(channelMask, formats, layout);
    if (outOffsets != nullptr)
        for (int c = 0; c < kShaderChannelCount; ++c)
            outOffsets[c] = layout[c].offset;
    return stride;
}
