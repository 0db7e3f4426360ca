// VertexData: a mesh's per-vertex attributes, up to eight channels in four component formats,
// interleaved into up to four streams inside one aligned block; the layout rule, resizing with
// conversion, the format converter and the serialized form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/Objects/BaseClasses/TransferBase.h"

enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8
};

enum : uint32_t
{
    kVertexChannelMaskAll = 0xFF,
    kVertexTexCoordChannelMask = 0x78
};

enum VertexChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

enum { kMaxVertexStreams = 4 };

// Bytes of one component of a format (0 for an unknown value).
inline uint32_t GetChannelFormatSize(uint32_t format)
{
    static const uint8_t kSizes[kChannelFormatCount] = {4, 2, 1, 1};
    return format < kChannelFormatCount ? kSizes[format] : 0;
}

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
    uint32_t GetBytes() const { return dimension * GetChannelFormatSize(format); }
    bool operator==(const ChannelInfo& o) const { return std::memcmp(this, &o, sizeof(*this)) == 0; }
};
static_assert(sizeof(ChannelInfo) == 4, "a channel entry is four bytes");

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint8_t stride = 0;

    bool operator==(const StreamInfo& o) const { return channelMask == o.channelMask && offset == o.offset && stride == o.stride; }
};

// Format and dimension of one channel.
struct ChannelFormat
{
    uint8_t format;
    uint8_t dimension;
};

typedef ChannelInfo ChannelInfoArray[kShaderChannelCount];
typedef ChannelFormat ChannelFormats[kShaderChannelCount];
typedef uint32_t StreamMasks[kMaxVertexStreams];

extern const ChannelFormats kDefaultChannelFormats;
extern const StreamMasks kDefaultStreamMasks;
extern const StreamMasks kSkinnedStreamMasks;
// The script name of each channel's array ("vertices", "normals", ...).
extern const char* const kShaderChannelScriptNames[kShaderChannelCount];

// A typed strided view of one channel; empty (null) when the channel lacks the wanted format.
template<class T>
struct StrideIterator
{
    uint8_t* pointer = nullptr;
    uint32_t stride = 0;

    bool IsNull() const { return pointer == nullptr; }
    T& operator[](size_t i) const { return *reinterpret_cast<T*>(pointer + i * stride); }
};

// Allocates a zero-filled block of size + 16 bytes, 32-byte aligned, under VertexData.
void* AllocateVertexDataBlock(uint32_t size);
void FreeVertexDataBlock(void* block);

class VertexData
{
public:
    VertexData() = default;
    ~VertexData() { FreeData(); }
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Lays out (current & ~remove) | add; channels being added take their format from formats.
    void ComputeLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const StreamMasks streams,
                       const ChannelFormats formats);
    // Re-lays out and keeps the data of the surviving channels (converted when their format changed).
    void Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const StreamMasks streams,
                const ChannelFormats formats);
    // A copy of source with only the masked channels, in the source's streams and formats.
    void CopyWithChannels(const VertexData& source, uint32_t channelMask);
    void Swap(VertexData& other);
    void FreeData();

    // Sets the range of each masked channel byte by byte: colour bytes 0xFF, every other byte 0.
    void InitDefaultValues(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    // Byte-swaps every Float and Float16 component in place.
    void SwapEndianness();
    // A one-channel, one-stream view of caller memory (not owned).
    void InitExternal(void* memory, uint32_t vertexCount, ShaderChannel channel, uint8_t format, uint8_t dimension);

    void GetChannelFormats(ChannelFormats out) const;
    void GetStreamMasks(StreamMasks out) const;

    template<class T>
    StrideIterator<T> GetChannelIterator(ShaderChannel channel, uint8_t format, uint8_t minDimension) const
    {
        StrideIterator<T> it;
        const ChannelInfo& c = m_Channels[channel];
        if (m_Data == nullptr || !c.IsValid() || c.format != format || c.dimension < minDimension)
            return it;
        const StreamInfo& s = m_Streams[c.stream];
        it.pointer = m_Data + s.offset + c.offset;
        it.stride = s.stride;
        return it;
    }

    bool HasChannel(ShaderChannel channel) const { return m_Channels[channel].IsValid(); }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    // The byte address of vertex 0 of a present channel (null without data).
    uint8_t* GetChannelPointer(int channel) const
    {
        const ChannelInfo& c = m_Channels[channel];
        return m_Data != nullptr && c.IsValid() ? m_Data + m_Streams[c.stream].offset + c.offset : nullptr;
    }
    uint32_t GetChannelStride(int channel) const { return m_Streams[m_Channels[channel].stream].stride; }

    // The last read found a malformed record and left this one unchanged.
    bool ReadFailed() const { return m_ReadFailed; }

    static const char* GetTypeString() { return "VertexData"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    // Rebuilds the layout after a read from the channels and mask read; false (logged) when the
    // entries are malformed or the stored block size differs from the size the layout implies.
    bool RebuildLayoutFromRead(const ChannelInfo* channels, uint32_t channelCount, uint32_t currentChannels,
                               uint32_t vertexCount, uint32_t storedSize);

    ChannelInfo m_Channels[kShaderChannelCount] = {};
    StreamInfo m_Streams[kMaxVertexStreams] = {};
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_External = false;
    bool m_ReadFailed = false;
};

// Copies vertexCount vertices of the masked channels from one layout to another, converting.
void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels, const StreamInfo* srcStreams,
                  const uint8_t* srcData, const ChannelInfo* dstChannels, const StreamInfo* dstStreams, uint8_t* dstData);
inline void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source, VertexData& destination)
{
    CopyChannels(vertexCount, channelMask, source.GetChannels(), source.GetStreams(), source.GetDataPtr(),
                 destination.GetChannels(), destination.GetStreams(), destination.GetDataPtr());
}

// One-stream layout of a mask in ascending channel order; returns the stride.
uint32_t BuildVertexChannelLayout(uint32_t channelMask, const ChannelFormats formats, ChannelInfo* out);
uint32_t BuildVertexChannelLayoutWithDefaults(uint32_t maskA, const ChannelFormats formatsA, uint32_t maskB,
                                              const ChannelFormats formatsB, ChannelInfo* out);
uint32_t ComputeChannelOffsets(uint32_t channelMask, const ChannelFormats formats, uint32_t* outOffsets);

// The serialized form of one channel entry.
struct SerializedChannelInfo
{
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream", kTransferMetaHidden);
        transfer.Transfer(offset, "offset", kTransferMetaHidden);
        transfer.Transfer(format, "format", kTransferMetaHidden);
        transfer.Transfer(dimension, "dimension", kTransferMetaHidden);
    }
};

// Whether the last field a reader looked for was stored (always for the stream readers).
template<class TransferFunction>
bool TransferReadLastField(TransferFunction& transfer)
{
    if constexpr (requires { transfer.DidReadLastProperty(); })
        return transfer.DidReadLastProperty();
    else
        return true;
}

// Whether a reader ran past the end of its data.
template<class TransferFunction>
bool TransferIsOutOfBounds(TransferFunction& transfer)
{
    if constexpr (requires { transfer.IsOutOfBounds(); })
        return transfer.IsOutOfBounds();
    else
        return false;
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    uint32_t currentChannels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    transfer.Transfer(currentChannels, "m_CurrentChannels", kTransferMetaHidden);
    transfer.Transfer(vertexCount, "m_VertexCount", kTransferMetaHidden);
    std::vector<SerializedChannelInfo> channels;
    if constexpr (!TransferFunction::IsReading())
    {
        channels.resize(kShaderChannelCount);
        std::memcpy(channels.data(), m_Channels, sizeof(m_Channels));
    }
    transfer.Transfer(channels, "m_Channels", kTransferMetaHidden);

    if constexpr (TransferFunction::IsReading())
    {
        m_ReadFailed = false;
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "m_DataSize", kTransferMetaHidden);
        const bool stored = TransferReadLastField(transfer);
        uint8_t* block = stored && size != 0 ? static_cast<uint8_t*>(AllocateVertexDataBlock(size)) : nullptr;
        transfer.TransferTypelessData(size, block);
        if (!stored)
        {
            // Not in the stored tree: the block stays as it was.
            size = m_DataSize;
            block = m_Data;
            m_Data = nullptr;
        }
        static_assert(sizeof(SerializedChannelInfo) == sizeof(ChannelInfo));
        VertexData read;
        if (!read.RebuildLayoutFromRead(reinterpret_cast<const ChannelInfo*>(channels.data()), uint32_t(channels.size()),
                                        currentChannels, vertexCount, size) ||
            TransferIsOutOfBounds(transfer))
        {
            if (!stored)
                m_Data = block;
            else
                FreeVertexDataBlock(block);
            m_ReadFailed = true;
            return;
        }
        read.m_Data = vertexCount != 0 ? block : nullptr;
        if (read.m_Data == nullptr)
            FreeVertexDataBlock(block);
        Swap(read);
    }
    else
    {
        transfer.TransferTypeless(&m_DataSize, "m_DataSize", kTransferMetaHidden);
        transfer.TransferTypelessData(m_Data != nullptr ? m_DataSize : 0, m_Data);
    }
}
