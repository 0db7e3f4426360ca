// MeshVertexFormat: one interned record per distinct vertex channel layout in the process, with
// the device vertex declarations made from it cached by the channel set a draw asks for.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

class GfxDevice;
struct MeshBuffers;

class MeshVertexFormat
{
public:
    MeshVertexFormat(uint32_t id, const VertexChannelLayout& layout);

    uint32_t GetId() const { return m_Id; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    const VertexChannelLayout& GetLayout() const { return m_Layout; }
    // 1 + the largest stream index among present channels (1 when none is present).
    uint32_t GetStreamCount() const;

    // The device declaration for the wanted channels, with a second format's streams bound after
    // this format's when given; cached per (wanted, second format id).
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t wantedChannels, const MeshVertexFormat* second = nullptr);
    size_t GetCachedDeclarationCount() const { return m_Declarations.size(); }
    // Declarations belong to the device that made them.
    void ClearDeclarations()
    {
        m_Declarations.clear();
        m_Device = nullptr;
    }

private:
    VertexDeclaration* CreateVertexDeclaration(GfxDevice& device, uint32_t wanted, const MeshVertexFormat* second) const;

    uint32_t m_Id;
    uint32_t m_ChannelMask;
    GfxDevice* m_Device = nullptr; // the device of the cached declarations
    VertexChannelLayout m_Layout;
    std::vector<std::pair<uint64_t, VertexDeclaration*>> m_Declarations; // sorted by key
};

class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager() = default;
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    MeshVertexFormat* GetMeshVertexFormat(const VertexChannelLayout& layout);
    MeshVertexFormat* GetMeshVertexFormat(const ChannelInfo* channels);
    // The one-stream layout of the mask in the default channel formats.
    MeshVertexFormat* GetMeshVertexFormatForChannels(uint32_t channelMask);
    size_t GetFormatCount() const { return m_Formats.size(); }
    // Forgets every cached declaration; done when a device reports its shutdown, and by devices
    // that report none (test devices).
    void ClearDeclarationCaches();

private:
    std::map<VertexChannelLayout, MeshVertexFormat*> m_Formats;
    uint32_t m_NextId = 1;
};

// Created on first use, destroyed at shutdown; main thread only.
MeshVertexFormatManager& GetMeshVertexFormatManager();

// Appends the default vertex streams that a declaration for the wanted channels refers to.
void AddDefaultVertexStreams(GfxDevice& device, MeshBuffers& buffers, uint32_t vertexCount, uint32_t wantedChannels,
                             uint32_t availableChannels);
