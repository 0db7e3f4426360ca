#include "Runtime/GraphicsDevice/Metal/TextureMetal.h"
#include <algorithm>
#include <new>
#include "Runtime/Foundation/Logging/Assert.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Memory/MemoryManager.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

// A block: its records, then the link and the free list's head and count, in 4 KB.
struct TextureRecordPool::Block
{
    TextureRecordMetal records[kRecordsPerBlock];
    Block* next;
    uint8_t freeHead;
    uint8_t freeCount;
};

TextureRecordPool::~TextureRecordPool()
{
    static_assert(sizeof(Block) <= kBlockBytes, "a block of records fits 4 KB");
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        VEXEL_FREE(kMemGfxDevice, block);
        block = next;
    }
}

size_t TextureRecordPool::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

TextureRecordMetal* TextureRecordPool::Allocate()
{
    // The last block used, else the first with a free record, else a new block at the end.
    Block* block = m_LastUsed != nullptr && m_LastUsed->freeCount > 0 ? m_LastUsed : nullptr;
    Block** tail = &m_First;
    for (; block == nullptr && *tail != nullptr; tail = &(*tail)->next)
        if ((*tail)->freeCount > 0)
            block = *tail;
    if (block == nullptr)
    {
        block = static_cast<Block*>(VEXEL_MALLOC_ALIGNED(kMemGfxDevice, kBlockBytes, 16));
        if (block == nullptr)
            return nullptr;
        std::memset(static_cast<void*>(block), 0, kBlockBytes);
        // Free list 1, 2, ..., 254 behind head 0.
        for (int32_t i = 0; i < kRecordsPerBlock; ++i)
            *reinterpret_cast<uint8_t*>(&block->records[i]) = uint8_t(i + 1);
        block->freeHead = 0;
        block->freeCount = kRecordsPerBlock;
        block->next = nullptr;
        *tail = block;
    }
    m_LastUsed = block;
    TextureRecordMetal* record = &block->records[block->freeHead];
    block->freeHead = *reinterpret_cast<const uint8_t*>(record);
    --block->freeCount;
    ++m_Live;
    std::memset(static_cast<void*>(record), 0, sizeof(*record));
    return record;
}

TextureRecordPool::Block* TextureRecordPool::FindBlock(const TextureRecordMetal* record) const
{
    auto contains = [record](const Block* b) { return record >= b->records && record < b->records + kRecordsPerBlock; };
    if (m_LastUsed != nullptr && contains(m_LastUsed))
        return m_LastUsed;
    for (Block* b = m_First; b != nullptr; b = b->next)
        if (contains(b))
            return b;
    return nullptr;
}

void TextureRecordPool::Free(TextureRecordMetal* record)
{
    if (record == nullptr)
        return;
    Block* block = FindBlock(record);
    VEXEL_ASSERT(block != nullptr);
    if (block == nullptr)
        return;
    *reinterpret_cast<uint8_t*>(record) = block->freeHead;
    block->freeHead = uint8_t(record - block->records);
    ++block->freeCount;
    --m_Live;
    m_LastUsed = block;
}

// ---- Samplers ----------------------------------------------------------------------------------

MetalSamplerState* SamplerCacheMetal::GetSampler(MetalDevice& device, const MetalClass* descriptorClass, const SamplerKeyMetal& key)
{
    auto found = m_Samplers.find(key);
    if (found != m_Samplers.end())
        return found->second;
    MetalSamplerDescriptor* d = descriptorClass != nullptr ? descriptorClass->newAs<MetalSamplerDescriptor>() : nullptr;
    if (d == nullptr)
        return nullptr;
    const uint64_t minMag = key.filter == 0 ? kMetalSamplerMinMagFilterNearest : kMetalSamplerMinMagFilterLinear;
    d->setMinFilter(minMag);
    d->setMagFilter(minMag);
    d->setMipFilter(key.filter == 2 ? kMetalSamplerMipFilterLinear : kMetalSamplerMipFilterNearest);
    if (key.anisotropy != 0)
        d->setMaxAnisotropy(std::min<uint64_t>(key.anisotropy, 16));
    const uint64_t address = key.wrap == 0 ? kMetalSamplerAddressModeRepeat : kMetalSamplerAddressModeClampToEdge;
    d->setRAddressMode(address);
    d->setTAddressMode(address);
    d->setSAddressMode(address);
    d->setLabel(FormatString("Sampler_flt%i_wrap%i", int32_t(key.filter), int32_t(key.wrap)).c_str());
    MetalSamplerState* sampler = device.newSamplerStateWithDescriptor(d);
    d->release();
    m_Samplers.emplace(key, sampler);
    return sampler;
}

void SamplerCacheMetal::Clear()
{
    for (auto& entry : m_Samplers)
        MetalRelease(entry.second);
    m_Samplers.clear();
}

// ---- Format tables -----------------------------------------------------------------------------

MetalPixelFormat TextureFormatToMetal(int32_t format, bool sRGB)
{
    auto pick = [sRGB](uint64_t linear, uint64_t srgb) { return MetalPixelFormat(sRGB ? srgb : linear); };
    switch (format)
    {
        case 1: return kMetalPixelFormatA8Unorm;
        case 2:
        case 13: return kMetalPixelFormatABGR4Unorm;
        case 3:
        case 4:
        case 5:
        case 8: return pick(70, 71);
        case 6:
        case 20: return kMetalPixelFormatRGBA32Float;
        case 7: return kMetalPixelFormatB5G6R5Unorm;
        case 9: return kMetalPixelFormatR16Unorm;
        case 14: return pick(80, 81);
        case 15: return kMetalPixelFormatR16Float;
        case 16: return kMetalPixelFormatRG16Float;
        case 17: return kMetalPixelFormatRGBA16Float;
        case 18: return kMetalPixelFormatR32Float;
        case 19: return kMetalPixelFormatRG32Float;
        case 30: return pick(160, 161);
        case 31: return pick(164, 165);
        case 32: return pick(162, 163);
        case 33: return pick(166, 167);
        case 41: return MetalPixelFormat(170);
        case 42: return MetalPixelFormat(172);
        case 43: return MetalPixelFormat(174);
        case 44: return MetalPixelFormat(176);
        case 45: return pick(180, 181);
        case 46: return pick(182, 183);
        case 47: return pick(178, 179);
        default: break;
    }
    if (format >= 48 && format <= 59)
    {
        static const uint8_t kLDR[6] = {204, 206, 208, 212, 216, 218};
        static const uint8_t kSRGB[6] = {186, 188, 190, 194, 198, 200};
        const int32_t size = (format - 48) % 6;
        return pick(kLDR[size], kSRGB[size]);
    }
    return kMetalPixelFormatInvalid;
}

int32_t MetalUploadFormat(int32_t format)
{
    switch (format)
    {
        case 2: return 13;
        case 3:
        case 5:
        case 8: return 4;
        default: return format;
    }
}

MetalPixelFormat RenderTextureFormatToMetal(int32_t format, bool sRGB)
{
    static const uint8_t kLinear[22] = {80, 0, 115, 0, 40, 42, 41, 70, 90, 92, 0, 125, 105, 65, 55, 25, 10, 123, 103, 53, 80, 0};
    if (format < 0 || format > 21)
        return kMetalPixelFormatInvalid;
    if (sRGB)
        switch (format)
        {
            case 0:
            case 20: return kMetalPixelFormatBGRA8Unorm_sRGB;
            case 7: return kMetalPixelFormatRGBA8Unorm_sRGB;
            case 16: return kMetalPixelFormatR8Unorm_sRGB;
            default: break;
        }
    return MetalPixelFormat(kLinear[format]);
}

int32_t MetalReadbackFormat(MetalPixelFormat format)
{
    switch (format)
    {
        case kMetalPixelFormatRGBA8Unorm:
        case kMetalPixelFormatRGBA8Unorm_sRGB: return kTexFormatRGBA32;
        case kMetalPixelFormatRGBA16Float: return kTexFormatRGBAHalf;
        case kMetalPixelFormatRGBA32Float: return kTexFormatRGBAFloat;
        default: return kTexFormatBGRA32;
    }
}

int32_t MetalMinimumLevelSize(int32_t uploadFormat, int32_t givenFormat, int32_t dimension)
{
    if (dimension == 4 && (givenFormat == kTexFormatPVRTC_RGB4 || givenFormat == kTexFormatPVRTC_RGBA4) && uploadFormat == givenFormat)
        return 16;
    return GetTextureFormatMinimumLevelSize(uploadFormat);
}

int32_t MetalUploadLevelCount(int32_t width, int32_t height, int32_t mipCount, int32_t minimumSize)
{
    // Counted over the levels given, so a partial chain keeps every level of its own that is large
    // enough: level l is kept while its larger side reaches the minimum.
    int32_t levels = 0;
    for (int32_t l = 0; l < mipCount && l < 31; ++l)
        if (std::max(std::max(width >> l, 1), std::max(height >> l, 1)) >= minimumSize)
            ++levels;
    return std::max(levels, 1);
}
