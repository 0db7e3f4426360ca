// The material buffers of a system: per input point an albedo (RGBA8) and an emission (RGB
// float), and the dynamic material workspace (one entry per material GUID of the material data).
#include "Platform/GIKit/GIKitInternal.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace GIKit
{
struct AlbedoBuffer
{
    int32_t count;
    int32_t pad[3];
    uint32_t* Texels() { return reinterpret_cast<uint32_t*>(this + 1); }
};
struct EmissiveBuffer
{
    int32_t count;
    int32_t pad[3];
    float* Colours() { return reinterpret_cast<float*>(this + 1); }  // four floats per point
    const float* Colours() const { return reinterpret_cast<const float*>(this + 1); }
    float* TextureColours() { return Colours() + size_t(count) * 4; }  // the texture's share
};
struct MaterialEntry
{
    Guid material;
    Guid instance;
    Guid system;
    float emissive[4];
    int32_t dynamic;
    int32_t pad[3];
};
struct DynamicMaterialWorkspace
{
    int32_t count;
    int32_t pad[3];
    MaterialEntry* Entries() { return reinterpret_cast<MaterialEntry*>(this + 1); }
    const MaterialEntry* Entries() const { return reinterpret_cast<const MaterialEntry*>(this + 1); }
};

namespace
{
const Section* FindSection(const Section* sections, int count, uint16_t type)
{
    for (int i = 0; i < count; ++i)
        if (sections[i].type == type && sections[i].data != nullptr)
            return &sections[i];
    return nullptr;
}

int32_t MaterialCount(const ClusterAlbedoWorkspaceMaterialData* data)
{
    const Section* guids = data != nullptr ? FindSection(data->sections, 2, kSectionMaterialGuids) : nullptr;
    return guids != nullptr ? guids->length / int32_t(sizeof(Guid)) : 0;
}
}

int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* workspace)
{
    const Section* points = workspace != nullptr ? FindSection(workspace->sections, 5, kSectionInputPoints) : nullptr;
    return points != nullptr ? points->length / int32_t(sizeof(InputPoint)) : 0;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputPoint& point)
{
    if (index < 0 || index >= GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    const Section* points = FindSection(workspace->sections, 5, kSectionInputPoints);
    std::memcpy(&point, static_cast<const uint8_t*>(points->data) + size_t(index) * sizeof(InputPoint), sizeof(InputPoint));
    return true;
}

bool GetTextureSize(const RadSystemCore* core, int32_t shift, int32_t& width, int32_t& height)
{
    if (core == nullptr || shift < 0 || shift > 16)
        return false;
    width = std::max(1, core->header.albedoWidth >> shift);
    height = std::max(1, core->header.albedoHeight >> shift);
    return true;
}

int32_t CalcAlbedoBufferSize(const InputWorkspace* workspace)
{
    return workspace != nullptr ? int32_t(sizeof(AlbedoBuffer)) + 4 * GetNumberOfPointsInInputWorkspace(workspace) : -1;
}

AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* workspace, void* memory)
{
    if (workspace == nullptr || memory == nullptr)
        return nullptr;
    AlbedoBuffer* buffer = static_cast<AlbedoBuffer*>(memory);
    buffer->count = GetNumberOfPointsInInputWorkspace(workspace);
    for (int32_t i = 0; i < buffer->count; ++i)
        buffer->Texels()[i] = 0xFFFFFFFFu;  // white until a texture is given
    return buffer;
}

int32_t CalcEmissiveBufferSize(const InputWorkspace* workspace)
{
    return workspace != nullptr ? int32_t(sizeof(EmissiveBuffer)) + 32 * GetNumberOfPointsInInputWorkspace(workspace) : -1;
}

EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* workspace, void* memory)
{
    if (workspace == nullptr || memory == nullptr)
        return nullptr;
    EmissiveBuffer* buffer = static_cast<EmissiveBuffer*>(memory);
    buffer->count = GetNumberOfPointsInInputWorkspace(workspace);
    std::memset(buffer->Colours(), 0, size_t(buffer->count) * 32);
    return buffer;
}

int32_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data)
{
    return data != nullptr ? int32_t(sizeof(DynamicMaterialWorkspace)) + int32_t(sizeof(MaterialEntry)) * MaterialCount(data) : -1;
}

DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(const ClusterAlbedoWorkspaceMaterialData* data, void* memory)
{
    if (data == nullptr || memory == nullptr)
        return nullptr;
    DynamicMaterialWorkspace* workspace = static_cast<DynamicMaterialWorkspace*>(memory);
    workspace->count = MaterialCount(data);
    const Section* guids = FindSection(data->sections, 2, kSectionMaterialGuids);
    for (int32_t i = 0; i < workspace->count; ++i)
    {
        MaterialEntry& entry = workspace->Entries()[i];
        entry = MaterialEntry();
        std::memcpy(&entry.material, static_cast<const uint8_t*>(guids->data) + size_t(i) * sizeof(Guid), sizeof(Guid));
    }
    return workspace;
}

int32_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* data)
{
    return data != nullptr ? int32_t(sizeof(Guid)) * MaterialCount(data) : -1;
}

namespace
{
// The entry of a renderer instance in a system: the one already bound to it, else the first
// material not yet bound.
MaterialEntry* EntryFor(DynamicMaterialWorkspace* workspace, const Guid& instance, const Guid& system)
{
    if (workspace == nullptr)
        return nullptr;
    for (int32_t i = 0; i < workspace->count; ++i)
        if (workspace->Entries()[i].instance == instance && workspace->Entries()[i].system == system)
            return &workspace->Entries()[i];
    for (int32_t i = 0; i < workspace->count; ++i)
        if (workspace->Entries()[i].dynamic == 0)
            return &workspace->Entries()[i];
    return nullptr;
}
}

bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace, const Guid& instanceGuid, const Guid& systemGuid)
{
    MaterialEntry* entry = EntryFor(workspace, instanceGuid, systemGuid);
    if (entry == nullptr)
        return false;
    entry->instance = instanceGuid;
    entry->system = systemGuid;
    entry->dynamic = 1;
    return true;
}

bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace, const Guid& instanceGuid, const Guid& systemGuid, const float colour[3])
{
    MaterialEntry* entry = EntryFor(workspace, instanceGuid, systemGuid);
    if (entry == nullptr || entry->dynamic == 0 || colour == nullptr)
        return false;
    for (int c = 0; c < 3; ++c)
        if (!std::isfinite(colour[c]) || colour[c] < 0.0f)
            return false;
    std::memcpy(entry->emissive, colour, 3 * sizeof(float));
    return true;
}

namespace
{
// Point i samples the texel at its share of the texture, row by row.
const uint8_t* SampleFor(int32_t i, int32_t count, const uint8_t* texels, int32_t width, int32_t height, int32_t rowBytes)
{
    const int64_t texel = int64_t(i) * int64_t(width) * int64_t(height) / std::max(1, count);
    return texels + (texel / width) * rowBytes + (texel % width) * 4;
}

bool TextureArgumentsValid(const uint8_t* texels, int32_t width, int32_t height, int32_t rowBytes)
{
    return texels != nullptr && width > 0 && height > 0 && int64_t(rowBytes) >= int64_t(width) * 4;
}
}

bool InitialiseAlbedoBufferFromTexture(AlbedoBuffer* buffer, const InputWorkspace* workspace, const uint8_t* texels, int32_t width,
                                       int32_t height, int32_t rowBytes)
{
    if (buffer == nullptr || workspace == nullptr || !TextureArgumentsValid(texels, width, height, rowBytes) ||
        buffer->count != GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    // A texel nothing was drawn into (alpha 0) leaves its point white.
    for (int32_t i = 0; i < buffer->count; ++i)
    {
        const uint8_t* texel = SampleFor(i, buffer->count, texels, width, height, rowBytes);
        if (texel[3] != 0)
            std::memcpy(&buffer->Texels()[i], texel, 4);
        else
            buffer->Texels()[i] = 0xFFFFFFFFu;
    }
    return true;
}

bool InitialiseEmissiveBufferFromTexture(EmissiveBuffer* buffer, const InputWorkspace* workspace, const uint8_t* texels, int32_t width,
                                         int32_t height, int32_t rowBytes)
{
    if (buffer == nullptr || workspace == nullptr || !TextureArgumentsValid(texels, width, height, rowBytes) ||
        buffer->count != GetNumberOfPointsInInputWorkspace(workspace))
        return false;
    for (int32_t i = 0; i < buffer->count; ++i)
    {
        const uint8_t* texel = SampleFor(i, buffer->count, texels, width, height, rowBytes);
        for (int c = 0; c < 3; ++c)
            buffer->Colours()[i * 4 + c] = buffer->TextureColours()[i * 4 + c] = float(texel[c]) / 255.0f * kEmissiveFixedPointMaximum;
        buffer->Colours()[i * 4 + 3] = buffer->TextureColours()[i * 4 + 3] = 0.0f;
    }
    return true;
}

bool UpdateAlbedoBuffer(AlbedoBuffer* buffer, const DynamicMaterialWorkspace* workspace)
{
    return buffer != nullptr && workspace != nullptr;
}

bool UpdateEmissiveBuffer(EmissiveBuffer* buffer, const DynamicMaterialWorkspace* workspace)
{
    if (buffer == nullptr || workspace == nullptr)
        return false;
    // Every point takes the emission of the dynamic materials together on top of its texture's.
    float sum[3] = {0, 0, 0};
    for (int32_t m = 0; m < workspace->count; ++m)
        if (workspace->Entries()[m].dynamic != 0)
            for (int c = 0; c < 3; ++c)
                sum[c] += workspace->Entries()[m].emissive[c];
    for (int32_t i = 0; i < buffer->count; ++i)
        for (int c = 0; c < 3; ++c)
            buffer->Colours()[i * 4 + c] = buffer->TextureColours()[i * 4 + c] + sum[c];
    return true;
}

bool GetAlbedoBufferTexel(const AlbedoBuffer* buffer, int32_t index, uint8_t rgba[4])
{
    if (buffer == nullptr || index < 0 || index >= buffer->count)
        return false;
    std::memcpy(rgba, reinterpret_cast<const uint32_t*>(buffer + 1) + index, 4);
    return true;
}

bool GetEmissiveBufferColour(const EmissiveBuffer* buffer, int32_t index, float rgb[3])
{
    if (buffer == nullptr || index < 0 || index >= buffer->count)
        return false;
    std::memcpy(rgb, buffer->Colours() + size_t(index) * 4, 3 * sizeof(float));
    return true;
}
} // namespace GIKit
