#include "Platform/ASTC/ASTCKit.h"
#include <astcenc.h>
#include <atomic>
#include <mutex>

namespace
{
std::atomic<ASTCKitErrorCallback> s_OnError{nullptr};

void Report(int line)
{
    if (ASTCKitErrorCallback onError = s_OnError.load(std::memory_order_acquire))
        onError("ASTCKit.cpp", line);
}

// The 2D footprints of the format: 4x4 to 12x12.
const uint8_t kFootprints[14][2] = {{4, 4},  {5, 4},  {5, 5},  {6, 5},   {6, 6},   {8, 5},   {8, 6},
                                    {8, 8},  {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12}};

struct Footprint
{
    std::mutex lock;  // one decode at a time on the context
    astcenc_context* context = nullptr;
    bool failed = false;
};

// Contexts by footprint, made under each footprint's lock on first use and freed at exit.
struct Contexts
{
    Footprint footprints[14];
    ~Contexts()
    {
        for (Footprint& f : footprints)
            if (f.context != nullptr)
                astcenc_context_free(f.context);
    }
};

Contexts& GetContexts()
{
    static Contexts contexts;
    return contexts;
}

int FootprintIndex(int32_t w, int32_t h)
{
    for (int i = 0; i < 14; ++i)
        if (kFootprints[i][0] == w && kFootprints[i][1] == h)
            return i;
    return -1;
}
}

void ASTCKitInitialize(ASTCKitErrorCallback onError)
{
    s_OnError.store(onError, std::memory_order_release);
}

bool ASTCKitDecompressImage(int32_t blockWidth, int32_t blockHeight, int32_t width, int32_t height, const uint8_t* blocks,
                            size_t blockBytes, uint8_t* rgba)
{
    const int index = FootprintIndex(blockWidth, blockHeight);
    if (index < 0 || width <= 0 || height <= 0 || blocks == nullptr || rgba == nullptr)
    {
        Report(__LINE__);
        return false;
    }
    const size_t needed = size_t((width + blockWidth - 1) / blockWidth) * size_t((height + blockHeight - 1) / blockHeight) * 16;
    if (blockBytes < needed)
    {
        Report(__LINE__);
        return false;
    }
    Footprint& footprint = GetContexts().footprints[index];
    std::lock_guard<std::mutex> guard(footprint.lock);
    if (footprint.context == nullptr && !footprint.failed)
    {
        astcenc_config config;
        astcenc_error status = astcenc_config_init(ASTCENC_PRF_LDR, unsigned(blockWidth), unsigned(blockHeight), 1,
                                                   ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
        if (status == ASTCENC_SUCCESS)
            status = astcenc_context_alloc(&config, 1, &footprint.context);
        if (status != ASTCENC_SUCCESS)
        {
            footprint.context = nullptr;
            footprint.failed = true;
        }
    }
    if (footprint.context == nullptr)
    {
        Report(__LINE__);
        return false;
    }
    void* slices[1] = {rgba};
    astcenc_image image{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    const astcenc_error status = astcenc_decompress_image(footprint.context, blocks, needed, &image, &swizzle, 0);
    astcenc_decompress_reset(footprint.context);
    if (status != ASTCENC_SUCCESS)
    {
        Report(__LINE__);
        return false;
    }
    return true;
}
