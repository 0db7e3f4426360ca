#include "Runtime/GraphicsDevice/GLES/VertexDeclarationGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexBufferGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
// The last set-up that can be skipped when repeated; the thread owning the device only.
GLESAttributeSetupKey s_LastSetup;

// Bytes of one component by channel format; format 2 (colours) always spans four bytes.
const uint32_t kComponentBytes[kVertexChannelFormatCountGLES] = {4, 2, 1, 1, 4};

bool IsValidChannel(const VertexChannelLayout::Channel& channel)
{
    return channel.dimension == 0 ||
           (channel.format < kVertexChannelFormatCountGLES && channel.dimension <= 4 && channel.stream < kVertexStreamLimitGLES);
}

int32_t ComponentsOf(const VertexChannelLayout::Channel& channel) { return channel.format == 2 ? 4 : channel.dimension; }

uint64_t ElementBytes(const VertexChannelLayout::Channel& channel)
{
    return uint64_t(kComponentBytes[channel.format]) * uint64_t(ComponentsOf(channel));
}

// Attribute location and kind (0 plain, 1 normalised) of a shader input; location -1 for input 3,
// the unspecified texture coordinate.
void LocationOfInput(int32_t input, int32_t& location, int32_t& kind)
{
    if (input <= 2)
    {
        location = input;
        kind = input == 1 ? 1 : 0;
    }
    else if (input == 3)
        location = -1, kind = 0;
    else if (input <= 11)
        location = input - 1, kind = 0;
    else
        location = input - 12, kind = 1;
}

bool MatchesLastSetup(const GLESAttributeSetupKey& last, const VertexChannelLayout::Channel* channelInfo, uint32_t mask,
                      const ChannelAssigns& channels, const VertexStream* streams, int32_t firstVertex,
                      int32_t streamCount, int32_t vertexCount, uint32_t epoch)
{
    if (last.channelInfo != channelInfo || last.targetMask != mask || last.streamCount != streamCount ||
        last.firstVertex != firstVertex || last.vertexCount != vertexCount || last.epoch != epoch ||
        std::memcmp(last.sources, channels.sources, sizeof(last.sources)) != 0)
        return false;
    for (int32_t s = 0; s < streamCount; ++s)
    {
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(streams[s].buffer);
        if (last.strides[s] != streams[s].stride || last.buffers[s] != (data != nullptr ? data->GetGLBuffer() : 0) ||
            last.sizes[s] != (data != nullptr ? data->size : 0))
            return false;
    }
    return true;
}
}

VertexDeclaration* VertexDeclarationCacheGLES::GetVertexDecl(const VertexChannelLayout& layout)
{
    for (int32_t i = 0; i < kVertexChannelCountGLES; ++i)
        if (!IsValidChannel(layout.channels[i]))
        {
            const VertexChannelLayout::Channel& c = layout.channels[i];
            ErrorString(FormatString("OpenGL ES: vertex declaration refused: channel %d has stream %d, format %d and %d "
                                     "components", i, c.stream, c.format, c.dimension).c_str());
            return nullptr;
        }
    auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclarationGLES* declaration = VEXEL_NEW(VertexDeclarationGLES, kMemGfxDevice, layout);
    if (declaration != nullptr)
        m_Declarations.emplace(layout, declaration);
    return declaration;
}

void VertexDeclarationCacheGLES::Clear()
{
    for (auto& entry : m_Declarations)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    m_Declarations.clear();
}

// The set-up that differs from the last one: checked whole, then bound. Out of line, so that the
// repeated set-up of unchanged state carries none of its frame.
[[gnu::noinline]] static bool BindVertexAttributes(GfxDeviceGLES& device, const ChannelAssigns& channels,
                                                   const VertexChannelLayout::Channel* channelInfo, const VertexStream* streams,
                                                   int32_t firstVertex, int32_t streamCount, int32_t vertexCount, uint32_t mask,
                                                   bool* remembered);

bool SetupVertexAttributes(GfxDeviceGLES& device, const ChannelAssigns& channels,
                           const VertexChannelLayout::Channel* channelInfo, const VertexStream* streams,
                           int32_t firstVertex, int32_t streamCount, int32_t vertexCount, bool* remembered)
{
    if (remembered != nullptr)
        *remembered = false;
    const uint32_t mask = channels.targetMask & ((1u << ChannelAssigns::kInputCount) - 1u);
    if (channelInfo == nullptr || firstVertex < 0 || streamCount < 0 || vertexCount < 0 ||
        (streamCount > 0 && streams == nullptr))
    {
        ErrorString("OpenGL ES: vertex attributes refused: no channel descriptions, no streams or a negative count");
        return false;
    }
    // A set-up equal to the last one, with GL's attributes untouched since, changes nothing. It is
    // compared in place first (the common case on unchanged state); the key is built only when it
    // differs and may be remembered.
    if (streamCount <= GLESAttributeSetupKey::kStreams &&
        MatchesLastSetup(s_LastSetup, channelInfo, mask, channels, streams, firstVertex, streamCount, vertexCount,
                         device.GetApi().GetVertexAttribEpoch()))
    {
        if (remembered != nullptr)
            *remembered = true;
        return true;
    }
    return BindVertexAttributes(device, channels, channelInfo, streams, firstVertex, streamCount, vertexCount, mask,
                                remembered);
}

static bool BindVertexAttributes(GfxDeviceGLES& device, const ChannelAssigns& channels, const VertexChannelLayout::Channel* channelInfo,
                                 const VertexStream* streams, int32_t firstVertex, int32_t streamCount, int32_t vertexCount, uint32_t mask,
                                 bool* remembered)
{
    GLESApi& api = device.GetApi();
    bool rememberable = streamCount <= GLESAttributeSetupKey::kStreams;
    GLESAttributeSetupKey key;
    if (rememberable)
    {
        key.channelInfo = channelInfo;
        key.targetMask = mask;
        std::memcpy(key.sources, channels.sources, sizeof(key.sources));
        key.streamCount = streamCount;
        key.firstVertex = firstVertex;
        key.vertexCount = vertexCount;
        for (int32_t s = 0; s < streamCount; ++s)
        {
            const DrawBufferDataGLES* data = GetDrawBufferDataGLES(streams[s].buffer);
            key.buffers[s] = data != nullptr ? data->GetGLBuffer() : 0;
            key.sizes[s] = data != nullptr ? data->size : 0;
            key.strides[s] = streams[s].stride;
        }
    }
    // Everything is checked before the first GL call, so a refused draw leaves the GL state alone.
    for (int32_t input = 0; input < ChannelAssigns::kInputCount; ++input)
    {
        if ((mask & (1u << input)) == 0)
            continue;
        const int32_t source = channels.sources[input];
        if (source < 0 || source >= kVertexChannelCountGLES)
        {
            ErrorString(FormatString("OpenGL ES: vertex attributes refused: shader input %d reads unknown vertex channel %d",
                                     input, source).c_str());
            return false;
        }
        const VertexChannelLayout::Channel& channel = channelInfo[source];
        if (!IsValidChannel(channel))
        {
            ErrorString(FormatString("OpenGL ES: vertex attributes refused: channel %d has format %d and %d components",
                                     source, channel.format, channel.dimension).c_str());
            return false;
        }
        if (channel.dimension != 0 && channel.stream >= streamCount)
            rememberable = false;  // the default stream may be made larger by a later draw
        if (channel.dimension == 0 || channel.stream >= streamCount)
            continue;  // absent, or read from the default stream the device sizes itself
        const VertexStream& stream = streams[channel.stream];
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(stream.buffer);
        if (data == nullptr)
            continue;
        const uint64_t element = ElementBytes(channel);
        const uint64_t stride = stream.stride;
        const uint64_t lastVertex = uint64_t(firstVertex) + uint64_t(vertexCount > 0 ? vertexCount - 1 : 0);
        const uint64_t end = stride * lastVertex + channel.offset + element;
        if ((stride != 0 && channel.offset + element > stride) || end > data->size)
        {
            ErrorString(FormatString("OpenGL ES: vertex attributes refused: channel %d (offset %d, %d bytes) with stride %u "
                                     "reads beyond its vertex or its buffer of %llu bytes",
                                     source, channel.offset, int32_t(element), stream.stride,
                                     static_cast<unsigned long long>(data->size)).c_str());
            return false;
        }
    }

    const int32_t maxAttribs = std::min<int32_t>(GetGraphicsCaps().gles.maxVertexAttribs, kGLESVertexAttribCount);
    uint32_t enabled = 0;
    for (int32_t input = 0; input < ChannelAssigns::kInputCount && (mask >> input) != 0; ++input)
    {
        if ((mask & (1u << input)) == 0)
            continue;
        const int32_t source = channels.sources[input];
        const VertexChannelLayout::Channel& channel = channelInfo[source];
        if (channel.dimension == 0 || channel.stream > streamCount || (channel.stream == streamCount && vertexCount == 0))
            continue;
        VertexBuffer* buffer;
        int32_t stride;
        if (channel.stream == streamCount)
            buffer = device.GetDefaultVertexBuffer(source == 1 || source == 7 ? 1 : 0, uint32_t(vertexCount), stride);
        else
        {
            buffer = streams[channel.stream].buffer;
            stride = int32_t(streams[channel.stream].stride);
        }
        const DrawBufferDataGLES* data = GetDrawBufferDataGLES(buffer);
        if (data == nullptr || data->GetGLBuffer() == 0)
            continue;
        const uint64_t offset = uint64_t(stride) * uint64_t(firstVertex) + channel.offset;
        int32_t location, kind;
        LocationOfInput(input, location, kind);
        if (location < 0)
        {
            ConsolePrintf("Warning: unspecified texcoord bound\n");
            rememberable = false;
            continue;
        }
        if (channel.format == 4)
            kind = 2;
        if (location >= maxAttribs)
        {
            ConsolePrintf("Warning: Exceeds maximum vertex attributes.\n");
            rememberable = false;
            continue;
        }
        enabled |= 1u << location;
        api.SetVertexAttrib(location, data->GetGLBuffer(), kind, ComponentsOf(channel), channel.format, stride, offset);
    }
    for (int32_t location = 1; location < maxAttribs; ++location)
        if ((enabled & (1u << location)) == 0)
            api.DisableVertexAttrib(location);
    if (rememberable)
    {
        key.epoch = api.GetVertexAttribEpoch();
        s_LastSetup = key;
    }
    else
        s_LastSetup = GLESAttributeSetupKey();
    if (remembered != nullptr)
        *remembered = rememberable;
    return true;
}
