// The GI debug textures of EnlightenRuntimeManager: the change hash a viewer re-fetches on, and the
// fetch that copies one system's GI texture of a type into a new texture.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Foundation/Containers/DynamicArray.h"
#include "Runtime/Foundation/Math/Color.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/EnlightenRuntimeManager.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Objects/BaseClasses/Object.h"

namespace
{
const EnlightenSceneMapping* DebugSceneMapping()
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? &settings->GetSceneMapping() : nullptr;
}

// The texture's 32-bit texels when it holds side x side of them.
uint32_t* TexelsOf(Texture2D* texture, int64_t width, int64_t height)
{
    SharedTextureData* data = texture != nullptr ? texture->GetTextureData() : nullptr;
    if (data == nullptr || data->GetWidth() != width || data->GetHeight() != height || data->GetData().size() < size_t(width * height * 4))
        return nullptr;
    return reinterpret_cast<uint32_t*>(data->GetData().data());
}

// The chunk grid of a terrain lit as several systems, when the system is its first chunk's.
bool TerrainChunks(const EnlightenSceneMapping& mapping, const Hash128& systemGuid, int32_t& cx, int32_t& cy)
{
    return mapping.GetTerrainChunkCounts(cx, cy, &systemGuid) && cx >= 1 && cy >= 1;
}
}

Hash128 EnlightenRuntimeManager::GetDebugTextureHash(const Hash128& systemGuid, int32_t type) const
{
    // Seeded with the system, over the type and what changes that type's content.
    Hash128 hash = systemGuid;
    HashBytesInto(&type, sizeof(type), hash);
    if (type == kGITextureAlbedo || type == kGITextureEmission)
        HashBytesInto(&m_AlbedoIssueCount, sizeof(m_AlbedoIssueCount), hash);
    else if (type == kGITextureAtlasColor || type == kGITextureAtlasDirectionality || type == kGITextureInputLighting)
        HashBytesInto(&m_GITextureVersion, sizeof(m_GITextureVersion), hash);
    return hash;
}

bool EnlightenRuntimeManager::DebugTextureSize(const Hash128& systemGuid, int32_t type, int32_t& width, int32_t& height)
{
    RadiosityData* data = DataOfSystem(systemGuid);
    if (data == nullptr || data->systemCore == nullptr)
        return false;
    switch (type)
    {
        case kGITextureAlbedo:
        case kGITextureEmission:
            if ((type == kGITextureAlbedo ? data->albedoTextureData : data->emissiveTextureData) == nullptr)
                return false;
            return data->GetAlbedoTextureSize(width, height) && width > 0 && height > 0;
        case kGITextureNone:
        case kGITextureAtlasColor:
        case kGITextureAtlasDirectionality:
            width = data->systemCore->header.outputWidth;
            height = data->systemCore->header.outputHeight;
            return width > 0 && height > 0;
        case kGITextureInputLighting:
        {
            const int32_t points = data->inputWorkspace != nullptr ? GIKit::GetNumberOfPointsInInputWorkspace(data->inputWorkspace) : 0;
            if (points <= 0)
                return false;
            width = std::max(1, int32_t(std::sqrt(double(points))));
            height = points / width + 1;
            return true;
        }
        default:
            return false;
    }
}

bool EnlightenRuntimeManager::DebugTexels(const Hash128& systemGuid, int32_t type, int32_t width, int32_t height, dynamic_array<uint32_t>& out)
{
    RadiosityData* data = DataOfSystem(systemGuid);
    if (data == nullptr)
        return false;
    const size_t count = size_t(width) * size_t(height);
    if (type == kGITextureAlbedo || type == kGITextureEmission)
    {
        const uint8_t* texels = type == kGITextureAlbedo ? data->albedoTextureData : data->emissiveTextureData;
        if (texels == nullptr)
            return false;
        out.resize_uninitialized(count);
        std::memcpy(out.data(), texels, count * 4);
        return true;
    }
    if (type != kGITextureInputLighting || m_UpdateManager == nullptr || data->inputWorkspace == nullptr)
        return false;
    // The points lit by the kit's current lights and environment, once its queue has run.
    out.resize_initialized(count, 0u);
    m_UpdateManager->Flush();
    const GIKit::Guid guid = ToKitGuid(systemGuid);
    const int32_t points = std::min<int32_t>(GIKit::GetNumberOfPointsInInputWorkspace(data->inputWorkspace), int32_t(count));
    for (int32_t i = 0; i < points; ++i)
    {
        float colour[4];
        if (!m_UpdateManager->GetInputWorkspaceLitDebugPoint(guid, i, colour))
            continue;
        const ColorRGBA32 lit(ColorRGBA(colour[0], colour[1], colour[2], 1.0f));
        std::memcpy(&out[size_t(i)], &lit, 4);
    }
    return true;
}

Texture2D* EnlightenRuntimeManager::FetchDebugTexture(const Hash128& systemGuid, int32_t type)
{
    int32_t width = 0, height = 0;
    if (!DebugTextureSize(systemGuid, type, width, height))
        return nullptr;
    const EnlightenSceneMapping* mapping = DebugSceneMapping();
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->FindSystemByHash(systemGuid) : nullptr;
    if (system == nullptr)
        return nullptr;
    int32_t cx = 1, cy = 1;
    const bool chunked = TerrainChunks(*mapping, systemGuid, cx, cy);
    dynamic_array<uint32_t> texels(kMemTempAlloc);
    int32_t outWidth = width, outHeight = height;
    if (type == kGITextureAtlasColor || type == kGITextureAtlasDirectionality)
    {
        // The system's rectangle of its atlas output (the directionality is the atlas's third
        // texture); a chunked terrain's chunks share their edge texels.
        const EnlightenSystemAtlasInformation* atlas = mapping->GetSystemAtlas(system);
        if (atlas == nullptr)
            return nullptr;
        const int64_t side = atlas->atlasSize;
        const uint32_t* source = TexelsOf(GetAtlasTexture(system->radiositySystemHash, type == kGITextureAtlasColor ? 0 : 2), side, side);
        if (source == nullptr)
            return nullptr;
        if (chunked)
        {
            outWidth = cx * (width - 1) + 1;
            outHeight = cy * (height - 1) + 1;
        }
        if (system->atlasOffsetX < 0 || system->atlasOffsetY < 0 || system->atlasOffsetX + int64_t(outWidth) > side ||
            system->atlasOffsetY + int64_t(outHeight) > side)
            return nullptr;
        texels.resize_uninitialized(size_t(outWidth) * size_t(outHeight));
        for (int32_t row = 0; row < outHeight; ++row)
            std::memcpy(&texels[size_t(row) * size_t(outWidth)], source + (system->atlasOffsetY + row) * side + system->atlasOffsetX,
                        size_t(outWidth) * 4);
    }
    else if (!chunked)
    {
        if (!DebugTexels(systemGuid, type, width, height, texels))
            return nullptr;
    }
    else
    {
        // Each chunk's block at its place in the grid, from its scale and offset in the terrain.
        outWidth = cx * width;
        outHeight = cy * height;
        texels.resize_initialized(size_t(outWidth) * size_t(outHeight), 0u);
        const int32_t first = mapping->FindSystemIndexByHash(systemGuid);
        const InstanceID renderer =
            system->rendererIndex < mapping->m_Renderers.size() ? mapping->m_Renderers[system->rendererIndex].renderer : InstanceID(0);
        dynamic_array<uint32_t> chunk(kMemTempAlloc);
        for (int32_t j = 0; j < cx * cy; ++j)
        {
            if (first < 0 || size_t(first + j) >= mapping->m_Systems.size())
                return nullptr;
            const Hash128& chunkGuid = mapping->m_Systems[size_t(first + j)].inputSystemHash;
            Vector4f scaleOffset;
            int32_t chunkWidth = 0, chunkHeight = 0;
            if (!mapping->GetTerrainChunkScaleOffset(scaleOffset, renderer, &chunkGuid) || scaleOffset.x == 0.0f || scaleOffset.y == 0.0f ||
                !DebugTextureSize(chunkGuid, type, chunkWidth, chunkHeight) || chunkWidth != width || chunkHeight != height ||
                !DebugTexels(chunkGuid, type, width, height, chunk))
                return nullptr;
            const int32_t nx = int32_t(std::round(scaleOffset.z / scaleOffset.x)), ny = int32_t(std::round(scaleOffset.w / scaleOffset.y));
            if (nx < 0 || ny < 0 || nx >= cx || ny >= cy)
                return nullptr;
            for (int32_t row = 0; row < height; ++row)
                std::memcpy(&texels[size_t(ny * height + row) * size_t(outWidth) + size_t(nx * width)], &chunk[size_t(row) * size_t(width)],
                            size_t(width) * 4);
        }
    }
    Texture2D* texture = MakeGITexture(outWidth, outHeight, type, FormatString("Vexel GI textype:%d (%dx%d)", type, outWidth, outHeight).c_str());
    uint32_t* pixels = TexelsOf(texture, outWidth, outHeight);
    if (pixels == nullptr)
    {
        if (texture != nullptr)
            Object::DeleteObject(texture);
        return nullptr;
    }
    std::memcpy(pixels, texels.data(), texels.size() * 4);
    texture->ApplyWithoutMipLevels();
    return texture;
}
