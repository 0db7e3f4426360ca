#include "Runtime/Lighting/GI/GIOutputTextures.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Lighting/GI/GIDataStore.h"
#include "Runtime/Lighting/GI/GIKitKeys.h"
#include "Runtime/Lighting/GI/GITextureAdapters.h"
#include "Runtime/Lighting/GI/GuidSet.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/PlayerSettings.h"

namespace
{
const int32_t kGIHideFlags = 61;
const int32_t kStoredLinear = 0, kStoredSRGB = 1;

uint8_t* PixelsOf(Texture2D* texture)
{
    if (texture == nullptr || texture->GetTextureData() == nullptr)
        return nullptr;
    dynamic_array<uint8_t>& data = texture->GetTextureData()->GetData();
    return data.empty() ? nullptr : data.data();
}
}

Texture2D* MakeGITexture(int32_t width, int32_t height, int32_t type, const char* name)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kGIHideFlags);
    texture->SetDefaultValues();
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1))
    {
        Object::DeleteObject(texture);
        return nullptr;
    }
    texture->SetName(name);
    const bool rgbm = type == kGITextureEmission || type == kGITextureAtlasColor;
    texture->SetLightmapFormat(rgbm ? 2 : 0);
    texture->SetStoredColorSpaceNoApply(rgbm ? kStoredLinear : kStoredSRGB);
    texture->UnshareTextureData();
    if (uint8_t* pixels = PixelsOf(texture))
        std::memset(pixels, 0, size_t(width) * size_t(height) * 4);
    if (type == kGITextureNone || type == kGITextureAlbedo || type == kGITextureEmission || type == kGITextureInputLighting)
        texture->SetFilterMode(0);
    texture->ApplyWithoutMipLevels();
    return texture;
}

Cubemap* MakeGICubemap(int32_t size, bool mipmaps)
{
    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kRegisterLocking));
    if (cube == nullptr)
        return nullptr;
    cube->SetHideFlags(kGIHideFlags);
    cube->SetDefaultValues();
    if (!cube->InitTexture(size, size, kTexFormatRGBA32, mipmaps ? Texture2D::kMipMapsWanted : 0, 6))
    {
        Object::DeleteObject(cube);
        return nullptr;
    }
    cube->SetFilterMode(2);
    cube->SetName("Vexel GI cubemap");
    cube->SetLightmapFormat(2);
    cube->SetStoredColorSpaceNoApply(kStoredLinear);
    cube->UnshareTextureData();
    if (SharedTextureData* data = cube->GetTextureData())
        std::memset(data->GetData().data(), 0, data->GetData().size());
    cube->ApplyWithoutMipLevels();
    return cube;
}

Texture2D* GetGIAtlasTexture(const GIAtlasRecord* record, int32_t index)
{
    if (record == nullptr || index < 0 || index > 2 || record->textures[index] == 0)
        return nullptr;
    return dynamic_pptr_cast<Texture2D>(FindObjectInMemory(record->textures[index]));
}

void DestroyGIAtlasTextures(GIAtlasRecord& record)
{
    for (InstanceID& id : record.textures)
    {
        if (Texture2D* texture = GetGIAtlasTexture(&record, int32_t(&id - record.textures)))
            Object::DeleteObject(texture);
        id = 0;
    }
}

void ReleaseGIAtlasRecord(GIAtlasRecord* record)
{
    if (record == nullptr)
        return;
    // Whoever takes the pending mark with the count at 0 frees the record: this call, or the
    // output that gives back the last reference.
    record->releasePending.store(true, std::memory_order_release);
    if (record->referenceCount.load(std::memory_order_acquire) > 0)
    {
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
        return;
    }
    if (!record->releasePending.exchange(false, std::memory_order_acq_rel))
        return;
    DestroyGIAtlasTextures(*record);
    VEXEL_DELETE(record, kMemGI);
}

void DropGIAtlasReference(GIAtlasRecord* record)
{
    if (record == nullptr)
        return;
    if (record->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && record->releasePending.exchange(false, std::memory_order_acq_rel))
    {
        DestroyGIAtlasTextures(*record);
        VEXEL_DELETE(record, kMemGI);
    }
}

GIAtlasRecord* GIAtlasMap::Find(const Hash128& atlasHash)
{
    const auto found = m_Records.find(atlasHash);
    return found != m_Records.end() ? found->second : nullptr;
}

GIAtlasRecord* GIAtlasMap::Acquire(const Hash128& atlasHash)
{
    if (GIAtlasRecord* record = Find(atlasHash))
    {
        record->referenceCount.fetch_add(1, std::memory_order_acq_rel);
        return record;
    }
    GIAtlasRecord* record = VEXEL_NEW(GIAtlasRecord, kMemGI);
    m_Records[atlasHash] = record;
    return record;
}

void GIAtlasMap::ReleaseUnused()
{
    for (auto it = m_Records.begin(); it != m_Records.end();)
    {
        if (it->second->referenceCount.load(std::memory_order_acquire) == 0)
        {
            ReleaseGIAtlasRecord(it->second);
            it = m_Records.erase(it);
        }
        else
            ++it;
    }
}

void GIAtlasMap::ReleaseAll()
{
    for (auto& entry : m_Records)
        ReleaseGIAtlasRecord(entry.second);
    m_Records.clear();
}

GIKit::IGpuTexture* AtlasedSystem::MakeOutputTexture(int32_t outputIndex, int32_t format)
{
    if (outputIndex < 0 || outputIndex >= GIKit::kOutputSlotCount)
        return nullptr;
    const int32_t width = GetCore()->header.outputWidth, height = GetCore()->header.outputHeight;
    const EnlightenSceneMapping* mapping = m_Context.mapping != nullptr ? m_Context.mapping() : nullptr;
    const Hash128 guid = FromKitGuid(GetGuid());
    const EnlightenSystemInformation* system = mapping != nullptr ? mapping->FindSystemByHash(guid) : nullptr;
    const EnlightenSystemAtlasInformation* atlas = mapping != nullptr ? mapping->GetSystemAtlas(system) : nullptr;
    uint8_t* start = nullptr;
    int32_t rowBytes = 0;
    bool holdsReference = false;
    if (system != nullptr && atlas != nullptr && m_Context.atlases != nullptr && atlas->atlasSize > 0)
    {
        // Every output served with an atlas holds one reference to its record.
        GIAtlasRecord* record = m_Context.atlases->Acquire(atlas->atlasHash);
        m_Atlas = record;
        holdsReference = true;
        const int32_t k = outputIndex == 1 ? 1 : 0;
        if (GetGIAtlasTexture(record, k) == nullptr)
        {
            Texture2D* texture = MakeGITexture(atlas->atlasSize, atlas->atlasSize, kGITextureAtlasColor, "Vexel GI SystemTex RGBM");
            record->textures[k] = texture != nullptr ? texture->GetInstanceID() : 0;
            record->dirty[k] = 1;
        }
        const int32_t side = atlas->atlasSize;
        const bool fits = system->atlasOffsetX >= 0 && system->atlasOffsetY >= 0 && int64_t(system->atlasOffsetX) + width <= side &&
                          int64_t(system->atlasOffsetY) + height <= side;
        if (outputIndex == 1)
        {
            if (GetGIAtlasTexture(record, 2) == nullptr)
            {
                Texture2D* texture = MakeGITexture(side, side, kGITextureAtlasDirectionality, "Vexel GI SystemTex Directionality");
                record->textures[2] = texture != nullptr ? texture->GetInstanceID() : 0;
            }
            const RadiosityData* data = nullptr;
            if (m_Context.store != nullptr && mapping != nullptr)
                data = m_Context.store->FindSystemData(system->radiositySystemHash);
            uint8_t* directionality = PixelsOf(GetGIAtlasTexture(record, 2));
            const GIKit::RGBXTexture* rgbx = data != nullptr ? data->rgbxTexture : nullptr;
            if (directionality != nullptr && rgbx != nullptr && rgbx->GetTexels() != nullptr)
            {
                // Clipped to the atlas: a texture larger than its rectangle copies what fits.
                for (int32_t y = 0; y < rgbx->GetHeight(); ++y)
                {
                    const int64_t row = int64_t(system->atlasOffsetY) + y;
                    if (row < 0 || row >= side || system->atlasOffsetX < 0 || system->atlasOffsetX >= side)
                        continue;
                    const int32_t count = std::min(rgbx->GetWidth(), side - system->atlasOffsetX);
                    std::memcpy(directionality + (row * side + system->atlasOffsetX) * 4, rgbx->GetTexels() + size_t(y) * size_t(rgbx->GetWidth()),
                                size_t(count) * 4);
                }
            }
            record->dirty[2] = 1;
        }
        uint8_t* pixels = PixelsOf(GetGIAtlasTexture(record, k));
        if (pixels != nullptr && fits)
        {
            rowBytes = side * 4;
            start = pixels + size_t(system->atlasOffsetY) * size_t(rowBytes) + size_t(system->atlasOffsetX) * 4;
        }
    }
    if (m_OutputTextures[outputIndex] != nullptr)
    {
        // Served again: the old output and its hold go.
        m_OutputTextures[outputIndex]->Release();
        m_OutputTextures[outputIndex] = nullptr;
        DropGIAtlasReference(m_Atlas);
    }
    VexelGPUTexture* texture =
        MakeGPUTexture(MakeGPUTextureUpdater(format, rowBytes, start, width, height, GetActiveColorSpace(), 5, outputIndex));
    m_OutputTextures[outputIndex] = texture;
    if (texture == nullptr && holdsReference)
        DropGIAtlasReference(m_Atlas);
    return texture;
}

void AtlasedSystem::OutputsWritten()
{
    for (int32_t i = 0; i < GIKit::kOutputSlotCount; ++i)
    {
        if (!m_OutputWritten[i])
            continue;
        if (m_OutputTextures[i] != nullptr)
            m_OutputTextures[i]->GetUpdater()->FinishWrite();
        m_OutputWritten[i] = false;
        if (m_Atlas != nullptr)
            m_Atlas->dirty[i == 1 ? 1 : 0] = 1;
    }
}

AtlasedSystem::~AtlasedSystem()
{
    for (int32_t i = 0; i < GIKit::kOutputSlotCount; ++i)
    {
        if (m_OutputTextures[i] == nullptr)
            continue;
        m_OutputWritten[i] = false;
        m_OutputTextures[i]->Release();
        m_OutputTextures[i] = nullptr;
        DropGIAtlasReference(m_Atlas);
    }
}
