#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/PluginInterfaces.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

static_assert(sizeof(VertexChannelLayout) == sizeof(ChannelInfo) * kShaderChannelCount, "layouts are eight channel entries");

namespace
{
MeshVertexFormatManager* s_Manager = nullptr; // main thread only

// The cached declarations belong to the device that made them: they are forgotten when it shuts down.
void ForgetDeclarationsOfClosingDevice(int32_t eventType, int32_t)
{
    if (eventType == kGfxDeviceEventShutdown && s_Manager != nullptr)
        s_Manager->ClearDeclarationCaches();
}
void ListenForDeviceShutdown(void*) { GetEngineEventCallbacks().gfxDeviceEvent.Register(&ForgetDeclarationsOfClosingDevice); }
void DestroyMeshVertexFormatManager(void*)
{
    GetEngineEventCallbacks().gfxDeviceEvent.Unregister(&ForgetDeclarationsOfClosingDevice);
    VEXEL_DELETE(s_Manager, kMemVertexData);
    s_Manager = nullptr;
}
StaticCallbackRegistrar s_ManagerRegistrar(&ListenForDeviceShutdown, &DestroyMeshVertexFormatManager, 0, nullptr);

// The default stream type that serves a channel: 1 for normal and tangent, 0 for the others.
int DefaultStreamType(int channel) { return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0; }

uint32_t AlwaysBoundChannels() { return uint32_t(GetGraphicsCaps().defaultedVertexChannels); }
}

MeshVertexFormat::MeshVertexFormat(uint32_t id, const VertexChannelLayout& layout) : m_Id(id), m_ChannelMask(0), m_Layout(layout)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (layout.channels[c].dimension != 0)
            m_ChannelMask |= 1u << c;
}

uint32_t MeshVertexFormat::GetStreamCount() const
{
    uint32_t count = 1;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_Layout.channels[c].dimension != 0)
            count = std::max<uint32_t>(count, m_Layout.channels[c].stream + 1u);
    return count;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t wantedChannels, const MeshVertexFormat* second)
{
    if (m_Device != &device)
    {
        m_Declarations.clear();
        m_Device = &device;
    }
    wantedChannels &= m_ChannelMask | AlwaysBoundChannels() | kVertexTexCoordChannelMask;
    const uint64_t key = uint64_t(wantedChannels) | (second != nullptr ? uint64_t(second->m_Id) << 32 : 0);
    auto it = std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                               [](const std::pair<uint64_t, VertexDeclaration*>& e, uint64_t k) { return e.first < k; });
    if (it != m_Declarations.end() && it->first == key)
        return it->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(device, wantedChannels, second);
    const size_t index = size_t(it - m_Declarations.begin());
    m_Declarations.insert(m_Declarations.begin() + index, std::make_pair(key, declaration));
    return declaration;
}

VertexDeclaration* MeshVertexFormat::CreateVertexDeclaration(GfxDevice& device, uint32_t wanted, const MeshVertexFormat* second) const
{
    uint32_t nextStream = GetStreamCount();
    VertexChannelLayout secondLayout;
    if (second != nullptr)
    {
        secondLayout = second->m_Layout;
        for (auto& channel : secondLayout.channels)
            if (channel.dimension != 0)
                channel.stream = uint8_t(channel.stream + nextStream);
        nextStream += second->GetStreamCount();
    }
    const uint32_t alwaysBound = AlwaysBoundChannels();
    VertexChannelLayout out;
    int defaultStream[2] = {-1, -1};
    const VertexChannelLayout::Channel* lastTexCoord = nullptr;
    for (int c = 0; c < kShaderChannelCount && (wanted >> c) != 0; ++c)
    {
        const VertexChannelLayout::Channel* entry = nullptr;
        if (second != nullptr && secondLayout.channels[c].dimension != 0)
            entry = &secondLayout.channels[c];
        else if (m_Layout.channels[c].dimension != 0)
            entry = &m_Layout.channels[c];
        const bool texCoord = c >= kShaderChannelTexCoord0 && c <= kShaderChannelTexCoord3;
        if (entry != nullptr && texCoord)
            lastTexCoord = entry;
        if ((wanted & (1u << c)) == 0)
            continue;
        if (entry != nullptr)
            out.channels[c] = *entry;
        else if (texCoord && lastTexCoord != nullptr)
            out.channels[c] = *lastTexCoord;
        else if ((alwaysBound & (1u << c)) != 0)
        {
            const int type = DefaultStreamType(c);
            if (defaultStream[type] < 0)
                defaultStream[type] = int(nextStream++);
            const uint8_t offset = c == kShaderChannelNormal || c == kShaderChannelColor ? 0 : 4;
            out.channels[c] = {uint8_t(defaultStream[type]), offset, kChannelFormatColor, 4};
        }
    }
    return device.GetVertexDeclaration(out);
}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    for (auto& entry : m_Formats)
        VEXEL_DELETE(entry.second, kMemVertexData);
}

void MeshVertexFormatManager::ClearDeclarationCaches()
{
    for (auto& entry : m_Formats)
        entry.second->ClearDeclarations();
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const VertexChannelLayout& layout)
{
    auto it = m_Formats.find(layout);
    if (it != m_Formats.end())
        return it->second;
    MeshVertexFormat* format = VEXEL_NEW(MeshVertexFormat, kMemVertexData, m_NextId++, layout);
    m_Formats.emplace(layout, format);
    return format;
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormat(const ChannelInfo* channels)
{
    VertexChannelLayout layout;
    std::memcpy(static_cast<void*>(&layout), channels, sizeof(layout));
    return GetMeshVertexFormat(layout);
}

MeshVertexFormat* MeshVertexFormatManager::GetMeshVertexFormatForChannels(uint32_t channelMask)
{
    ChannelInfo channels[kShaderChannelCount];
    BuildVertexChannelLayout(channelMask, kDefaultChannelFormats, channels);
    return GetMeshVertexFormat(channels);
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    if (s_Manager == nullptr)
        s_Manager = VEXEL_NEW(MeshVertexFormatManager, kMemVertexData);
    return *s_Manager;
}

void AddDefaultVertexStreams(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount, uint32_t wantedChannels,
                             uint32_t availableChannels)
{
    const uint32_t needed = wantedChannels & ~availableChannels & AlwaysBoundChannels();
    bool added[2] = {false, false};
    for (int c = 0; c < kShaderChannelCount && (needed >> c) != 0; ++c)
    {
        if ((needed & (1u << c)) == 0)
            continue;
        const int type = DefaultStreamType(c);
        if (added[type] || buffers.streamCount >= kMaxVertexStreams)
            continue;
        added[type] = true;
        int32_t stride = 8;
        VertexBuffer* buffer = device.GetDefaultVertexBuffer(type, vertexCount, stride);
        buffers.streams[buffers.streamCount].buffer = buffer;
        buffers.streams[buffers.streamCount].stride = uint32_t(stride);
        ++buffers.streamCount;
    }
}
