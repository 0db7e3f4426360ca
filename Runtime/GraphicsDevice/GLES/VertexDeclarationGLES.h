// Vertex declarations of the OpenGL ES device (the channel layout they were made for), their
// cache, and SetupVertexAttributes, which binds a draw's vertex channels to GL vertex attributes.
#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

class GfxDeviceGLES;

// Engine vertex channels and the number of vertex formats a channel can have (0 float, 1 half,
// 2 unsigned normalised bytes, 3 signed bytes, 4 unsigned integers).
enum { kVertexChannelCountGLES = 8, kVertexChannelFormatCountGLES = 5, kVertexStreamLimitGLES = 8 };

class VertexDeclarationGLES : public VertexDeclaration
{
public:
    explicit VertexDeclarationGLES(const VertexChannelLayout& layout) : m_Layout(layout) {}
    const VertexChannelLayout& GetLayout() const { return m_Layout; }
    const VertexChannelLayout::Channel* GetChannels() const { return m_Layout.channels; }

private:
    VertexChannelLayout m_Layout;
};

class VertexDeclarationCacheGLES
{
public:
    VertexDeclarationCacheGLES() = default;
    ~VertexDeclarationCacheGLES() { Clear(); }
    VertexDeclarationCacheGLES(const VertexDeclarationCacheGLES&) = delete;
    VertexDeclarationCacheGLES& operator=(const VertexDeclarationCacheGLES&) = delete;

    // The declaration of the layout, made on its first request. Null, with an error, for a layout
    // with an unknown format, more than four components or a stream beyond the stream limit.
    VertexDeclaration* GetVertexDecl(const VertexChannelLayout& layout);
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

private:
    using Map = std::map<VertexChannelLayout, VertexDeclarationGLES*, std::less<VertexChannelLayout>,
                         StlLabelAllocator<std::pair<const VertexChannelLayout, VertexDeclarationGLES*>, kMemGfxDevice>>;
    Map m_Declarations;
};

// What the last SetupVertexAttributes bound, to skip a set-up that would change nothing: the
// channel descriptions and map, the streams' GL buffers, strides and sizes, the first vertex and
// count, and the call layer's attribute epoch right after it. Set-ups that read the device's default
// stream or printed a warning are not remembered.
struct GLESAttributeSetupKey
{
    enum { kStreams = 4 };
    const void* channelInfo = nullptr;
    uint32_t targetMask = 0;
    int8_t sources[ChannelAssigns::kInputCount] = {};
    int32_t streamCount = -1, firstVertex = 0, vertexCount = 0;
    uint32_t buffers[kStreams] = {}, strides[kStreams] = {};
    uint64_t sizes[kStreams] = {};
    uint32_t epoch = 0;
};

// Binds the attributes of one draw: for each shader input of the channel map its source channel's
// description, read from its stream (or, for the stream equal to streamCount, the device's default
// stream with stride 8). Inputs beyond the attribute limit and the unspecified texture coordinate
// are skipped with console warnings; every location from 1 on that was not bound is disabled.
// False, with an error and no GL call, when the channel map names an unknown channel, a channel
// has an unknown format or component count, or a channel's data lies outside its stride or buffer.
// `remembered`, when given, says whether GL's attributes now hold exactly this set-up as the set-up
// key describes it (false after a warning or a read of the default stream), so that a caller may
// repeat the draw without asking again while the attribute epoch is unchanged.
bool SetupVertexAttributes(GfxDeviceGLES& device, const ChannelAssigns& channels,
                           const VertexChannelLayout::Channel* channelInfo, const VertexStream* streams,
                           int32_t firstVertex, int32_t streamCount, int32_t vertexCount, bool* remembered = nullptr);
