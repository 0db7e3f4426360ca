// The Metal device's textures: the record a texture handle maps to (the Metal texture and the
// sampling parameters that select a cached sampler state), the pool the records come from, the
// sampler cache, and the tables from engine texture and render-texture formats to Metal pixel
// formats and back.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include "Platform/Metal/MetalApi.h"

// The sampling parameters of a texture, compared as bytes.
struct SamplerKeyMetal
{
    uint8_t reserved[4];
    uint8_t filter;      // 0 point, 1 bilinear, 2 trilinear
    uint8_t wrap;        // 0 repeat, 1 clamp
    uint8_t anisotropy;
    uint8_t flags;       // bit 0: the texture has mip maps
    bool operator<(const SamplerKeyMetal& o) const { return std::memcmp(this, &o, sizeof(*this)) < 0; }
};
static_assert(sizeof(SamplerKeyMetal) == 8, "the sampler key has no padding");

struct TextureRecordMetal
{
    MetalTexture* texture;  // strong
    SamplerKeyMetal sampler;
};

// Records in 4 KB blocks of 255, each with a free list threaded through its free records' first
// byte, so creating and deleting textures allocates nothing per texture. Blocks are released only
// with the pool.
class TextureRecordPool
{
public:
    enum { kBlockBytes = 4096, kRecordsPerBlock = 255 };
    TextureRecordPool() = default;
    ~TextureRecordPool();
    TextureRecordPool(const TextureRecordPool&) = delete;
    TextureRecordPool& operator=(const TextureRecordPool&) = delete;

    // A record with a null texture and a zero key; null only when memory is exhausted.
    TextureRecordMetal* Allocate();
    void Free(TextureRecordMetal* record);
    size_t GetBlockCount() const;
    size_t GetLiveCount() const { return m_Live; }

private:
    struct Block;
    Block* FindBlock(const TextureRecordMetal* record) const;
    Block* m_First = nullptr;
    Block* m_LastUsed = nullptr;
    size_t m_Live = 0;
};

// One sampler state per key, labelled "Sampler_flt%i_wrap%i", kept until the device goes.
class SamplerCacheMetal
{
public:
    SamplerCacheMetal() = default;
    ~SamplerCacheMetal() { Clear(); }
    SamplerCacheMetal(const SamplerCacheMetal&) = delete;
    SamplerCacheMetal& operator=(const SamplerCacheMetal&) = delete;
    MetalSamplerState* GetSampler(MetalDevice& device, const MetalClass* descriptorClass, const SamplerKeyMetal& key);
    size_t GetCount() const { return m_Samplers.size(); }
    void Clear();

private:
    std::map<SamplerKeyMetal, MetalSamplerState*> m_Samplers;
};

// The Metal pixel format of an engine texture format (0 when Metal has none), sRGB when asked.
MetalPixelFormat TextureFormatToMetal(int32_t format, bool sRGB);
// The format an upload of `format` is converted to on the CPU first (2 to 13; 3, 5 and 8 to 4);
// the format itself otherwise.
int32_t MetalUploadFormat(int32_t format);
// The Metal pixel format of a render-texture format (0 for none or beyond 21), sRGB when asked.
MetalPixelFormat RenderTextureFormatToMetal(int32_t format, bool sRGB);
// The engine format a read-back of the pixel format gives: 4 for RGBA8, 17 for RGBA16 float, 20 for
// RGBA32 float, 14 (BGRA32) for every other.
int32_t MetalReadbackFormat(MetalPixelFormat format);
// The smallest level side an upload keeps: 16 for PVRTC 4 bpp cube maps, else the format's.
int32_t MetalMinimumLevelSize(int32_t uploadFormat, int32_t givenFormat, int32_t dimension);
// Levels an upload creates: the given levels less those below the minimum size, at least 1.
int32_t MetalUploadLevelCount(int32_t width, int32_t height, int32_t mipCount, int32_t minimumSize);
