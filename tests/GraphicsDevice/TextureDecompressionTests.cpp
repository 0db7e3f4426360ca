// CPU texture decoders against blocks whose pixels are worked out by hand, plus sizes and bad input;
// the texture classes' entry against the device's, and ASTC against libastcenc's own decode.
#include <gtest/gtest.h>
#include <astcenc.h>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Platform/ASTC/ASTCKit.h"
#include "Runtime/Foundation/Math/FloatToHalf.h"
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"

namespace
{
struct Texel
{
    int32_t x, y;
    uint8_t r, g, b, a;
};
struct BlockCase
{
    const char* name;
    int32_t format, width, height;
    std::vector<uint8_t> data;
    std::vector<Texel> expected;
};

// EAC block: base, multiplier, table, then one 3-bit index for all 16 pixels.
std::vector<uint8_t> EAC(uint8_t base, uint8_t multiplier, uint8_t table, uint32_t index)
{
    uint64_t bits = 0;
    for (int32_t p = 0; p < 16; ++p)
        bits |= uint64_t(index) << (45 - 3 * p);
    std::vector<uint8_t> out = {base, uint8_t(multiplier << 4 | table)};
    for (int32_t i = 5; i >= 0; --i)
        out.push_back(uint8_t(bits >> (8 * i)));
    return out;
}
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// PVRTC image of identical blocks: modulation word, colour word.
std::vector<uint8_t> PVRTC(int32_t blocks, uint32_t modulation, uint32_t colour)
{
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < blocks; ++i)
        for (uint32_t word : {modulation, colour})
            for (int32_t b = 0; b < 4; ++b)
                out.push_back(uint8_t(word >> (8 * b)));
    return out;
}

std::vector<BlockCase> Cases()
{
    const std::vector<uint8_t> etc1Individual = {0x80, 0x40, 0x20, 0x00, 0x00, 0x02, 0x00, 0x02};
    return {
        {"DXT1FourColours", kTexFormatDXT1, 4, 4, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {2, 0, 170, 0, 85, 255}, {3, 0, 85, 0, 170, 255}, {3, 3, 255, 0, 0, 255}}},
        {"DXT1ThreeColoursAndBlack", kTexFormatDXT1, 4, 4, {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0},
         {{0, 0, 0, 0, 255, 255}, {1, 0, 255, 0, 0, 255}, {2, 0, 127, 0, 127, 255}, {3, 0, 0, 0, 0, 255}}},
        {"DXT3ExplicitAlpha", kTexFormatDXT3, 4, 4,
         {0xF0, 0, 0, 0, 0, 0, 0, 0x70, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         {{0, 0, 255, 255, 255, 0}, {1, 0, 255, 255, 255, 255}, {3, 3, 255, 255, 255, 119}}},
        {"DXT5InterpolatedAlpha", kTexFormatDXT5, 4, 4,
         {255, 0, 0x88, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         {{0, 0, 255, 255, 255, 255}, {1, 0, 255, 255, 255, 0}, {2, 0, 255, 255, 255, 218}, {3, 0, 255, 255, 255, 255}}},
        {"DXT1ClippedToTwoByTwo", kTexFormatDXT1, 2, 2, {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {0, 1, 255, 0, 0, 255}}},
        {"ETC1IndividualSubBlocks", kTexFormatETC_RGB4, 4, 4, etc1Individual,
         {{0, 0, 138, 70, 36, 255}, {0, 1, 128, 60, 26, 255}, {1, 3, 138, 70, 36, 255}, {2, 0, 2, 2, 2, 255}, {3, 3, 2, 2, 2, 255}}},
        {"ETC2RGBSameAsETC1", kTexFormatETC2_RGB, 4, 4, etc1Individual, {{0, 1, 128, 60, 26, 255}, {2, 0, 2, 2, 2, 255}}},
        {"ETC2PunchThroughTransparent", kTexFormatETC2_RGBA1, 4, 4, {0x80, 0x80, 0x80, 0x00, 0x00, 0x01, 0x00, 0x00},
         {{0, 0, 0, 0, 0, 0}, {0, 1, 132, 132, 132, 255}}},
        {"ETC2PunchThroughOpaque", kTexFormatETC2_RGBA1, 4, 4, {0x80, 0x80, 0x80, 0x02, 0x00, 0x01, 0x00, 0x00},
         {{0, 0, 130, 130, 130, 255}, {0, 1, 134, 134, 134, 255}}},
        {"ETC2RGBA8Alpha", kTexFormatETC2_RGBA8, 4, 4, Concat(EAC(200, 2, 0, 0), etc1Individual),
         {{0, 0, 138, 70, 36, 194}, {3, 3, 2, 2, 2, 194}}},
        {"EACR11Unsigned", kTexFormatEAC_R, 4, 4, EAC(128, 1, 0, 4), {{0, 0, 130, 0, 0, 255}, {3, 3, 130, 0, 0, 255}}},
        {"EACRG11SignedZeroAndMax", kTexFormatEAC_RG_SIGNED, 4, 4, Concat(EAC(0, 0, 13, 4), EAC(127, 15, 0, 7)),
         {{1, 2, 128, 255, 0, 255}}},
        {"ATCInterpolated", kTexFormatATC_RGB4, 4, 4, {0x00, 0x7C, 0x1F, 0x00, 0x1C, 0, 0, 0},
         {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {2, 0, 170, 0, 85, 255}}},
        {"ATCAlphaMethod", kTexFormatATC_RGB4, 4, 4, {0x00, 0xFC, 0x1F, 0x00, 0xE4, 0, 0, 0},
         {{0, 0, 0, 0, 0, 255}, {1, 0, 255, 0, 0, 255}, {2, 0, 255, 0, 0, 255}, {3, 0, 0, 0, 255, 255}}},
        {"PVRTC4ColourA", kTexFormatPVRTC_RGBA4, 8, 8, PVRTC(4, 0x00000000u, 0x801FFC00u),
         {{0, 0, 255, 0, 0, 255}, {7, 7, 255, 0, 0, 255}}},
        {"PVRTC4ColourB", kTexFormatPVRTC_RGB4, 8, 8, PVRTC(4, 0xFFFFFFFFu, 0x801FFC00u), {{3, 5, 0, 0, 255, 255}}},
        {"PVRTC4ThreeEighths", kTexFormatPVRTC_RGB4, 8, 8, PVRTC(4, 0x55555555u, 0x801FFC00u), {{4, 4, 159, 0, 95, 255}}},
        {"PVRTC4PunchThrough", kTexFormatPVRTC_RGBA4, 8, 8, PVRTC(4, 0xAAAAAAAAu, 0x801FFC01u), {{1, 1, 127, 0, 127, 0}}},
        {"PVRTC2OneBitModulation", kTexFormatPVRTC_RGB2, 16, 8, PVRTC(4, 0xFFFFFFFFu, 0xFFFF8000u),
         {{0, 0, 255, 255, 255, 255}, {15, 7, 255, 255, 255, 255}}},
        {"PVRTC2SmallImagePadded", kTexFormatPVRTC_RGB2, 8, 8, PVRTC(4, 0x00000000u, 0xFFFF8000u), {{7, 7, 0, 0, 0, 255}}},
    };
}
}

TEST(TextureDecompression, DecodesHandComputedBlocks)
{
    for (const BlockCase& c : Cases())
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(int64_t(c.data.size()), CalculateImageSize(c.width, c.height, c.format));
        std::vector<uint8_t> out(size_t(c.width * c.height * 4), 0xCD);
        ASSERT_TRUE(DecompressTextureForUpload(c.format, c.width, c.height, c.data.data(), int64_t(c.data.size()),
                                               c.width, c.height, out.data()));
        // The texture classes' entry decodes its formats the same way and refuses the others.
        std::vector<uint8_t> native(out.size(), 0xCD);
        const bool nativeFormat = c.format == kTexFormatETC_RGB4 || (c.format >= kTexFormatETC2_RGB && c.format <= kTexFormatETC2_RGBA8) ||
                                  (c.format >= kTexFormatPVRTC_RGB2 && c.format <= kTexFormatPVRTC_RGBA4);
        EXPECT_EQ(DecompressNativeTextureFormat(c.format, c.width, c.height, c.data.data(), c.width, c.height, native.data()), nativeFormat);
        EXPECT_EQ(native, nativeFormat ? out : std::vector<uint8_t>(out.size(), 0xCD));
        for (const Texel& t : c.expected)
        {
            const uint8_t* p = &out[size_t((t.y * c.width + t.x) * 4)];
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{t.r, t.g, t.b, t.a}))
                << "texel " << t.x << "," << t.y;
        }
    }
}

TEST(TextureDecompression, DestinationLargerThanImageIsClearedOutsideIt)
{
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    std::vector<uint8_t> out(4 * 4 * 4, 0xCD);
    ASSERT_TRUE(DecompressTextureForUpload(kTexFormatDXT1, 2, 2, dxt1, 8, 4, 4, out.data()));
    EXPECT_EQ(out[0], 255);               // (0, 0) red
    EXPECT_EQ(out[(1 * 4 + 1) * 4], 255);  // (1, 1) red
    EXPECT_EQ(out[(0 * 4 + 2) * 4 + 3], 0);  // (2, 0) outside the image: cleared
    EXPECT_EQ(out[(3 * 4 + 3) * 4 + 3], 0);
}

TEST(TextureDecompression, RefusesShortSourcesUnknownFormatsAndNonPowerOfTwoPVRTC)
{
    std::vector<uint8_t> source(256, 0x11), out(64 * 4, 0xCD);
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatDXT5, 8, 4, source.data(), 31, 8, 4, out.data()));
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatPVRTC_RGB4, 8, 8, source.data(), 31, 8, 8, out.data()));
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatASTC_RGB_4x4, 4, 4, source.data(), 15, 4, 4, out.data()));
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatDXT1Crunched, 4, 4, source.data(), 16, 4, 4, out.data()));
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatPVRTC_RGB4, 12, 8, source.data(), 256, 12, 8, out.data()));
    EXPECT_FALSE(DecompressTextureForUpload(kTexFormatRGBA32, 4, 4, source.data(), 64, 4, 4, out.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB4, 12, 8, source.data(), 12, 8, out.data()));
    for (uint8_t b : out)
        ASSERT_EQ(b, 0xCD);  // nothing written by a refusal
}

// A source buffer of exactly `bytes` bytes on the heap, so a read past it is caught under ASan.
std::unique_ptr<uint8_t[]> ExactSource(size_t bytes, uint8_t seed)
{
    std::unique_ptr<uint8_t[]> source(new uint8_t[bytes]);
    for (size_t i = 0; i < bytes; ++i)
        source[i] = uint8_t(seed + i * 37);
    return source;
}

TEST(TextureDecompression, NativeEntryWritesItsLevelAndNothingBeyond)
{
    struct Case
    {
        const char* name;
        int32_t format, width, height;
        int32_t written;  // pixels written into a width x height destination
        bool opaque;
    };
    const Case cases[] = {
        // Bit-sized: 6 x 6 ETC_RGB4 states 18 bytes while its four blocks would read 32.
        {"ETC_RGB4 6x6", kTexFormatETC_RGB4, 6, 6, 36, true},
        {"ETC2_RGBA8 6x5", kTexFormatETC2_RGBA8, 6, 5, 30, false},
        {"ETC2_RGB 3x3", kTexFormatETC2_RGB, 3, 3, 9, true},
        {"PVRTC_RGB2 16x16", kTexFormatPVRTC_RGB2, 16, 16, 256, false},
        {"PVRTC_RGBA4 8x8", kTexFormatPVRTC_RGBA4, 8, 8, 64, false},
        {"PVRTC_RGB4 4x4 of the 2x2-block minimum", kTexFormatPVRTC_RGB4, 4, 4, 16, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t bytes = size_t(CalculateImageSize(c.width, c.height, c.format));
        std::unique_ptr<uint8_t[]> source = ExactSource(bytes, 11);
        // The destination is followed by a canary row that must stay untouched.
        const size_t pixels = size_t(c.width) * size_t(c.height);
        std::vector<uint8_t> out((pixels + size_t(c.width)) * 4, 0xCD);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, source.get(), c.width, c.height, out.data()));
        int32_t written = 0;
        for (size_t p = 0; p < pixels; ++p)
        {
            const uint8_t* px = &out[p * 4];
            written += !(px[0] == 0xCD && px[1] == 0xCD && px[2] == 0xCD && px[3] == 0xCD);
            if (c.opaque)
            {
                EXPECT_EQ(px[3], 255) << "pixel " << p;
            }
        }
        EXPECT_EQ(written, c.written);
        for (size_t i = pixels * 4; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xCD) << "byte " << i << " beyond the destination";
        // The entry that takes its caller's level index decodes the same.
        std::vector<uint8_t> again(out.size(), 0xCD);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, c.width, c.height, 3, source.get(), c.width, c.height, again.data()));
        EXPECT_EQ(again, out);
    }
    EXPECT_EQ(CalculateImageSize(6, 6, kTexFormatETC_RGB4), 18);
}

TEST(TextureDecompression, NativeEntryRefusesFormatsWithoutSoftwareDecoderAndWritesNothing)
{
    std::vector<uint8_t> source(64, 0x5A), out(16 * 4, 0xCD);
    for (int32_t format : {int32_t(kTexFormatDXT1), int32_t(kTexFormatDXT5), int32_t(kTexFormatEAC_R), int32_t(kTexFormatEAC_RG_SIGNED),
                           int32_t(kTexFormatATC_RGBA8), int32_t(kTexFormatDXT1Crunched), int32_t(kTexFormatRGBA32)})
    {
        EXPECT_FALSE(DecompressNativeTextureFormat(format, 4, 4, source.data(), 4, 4, out.data())) << format;
        EXPECT_EQ(out, std::vector<uint8_t>(16 * 4, 0xCD)) << format;
    }
}

TEST(TextureDecompression, PunchThroughIndexTwoIsTransparentBlack)
{
    // Opaque bit (bit 33) clear; every pixel's index 2 (most significant bits set, least clear).
    const uint8_t block[8] = {0x80, 0x80, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    uint8_t out[16 * 4];
    std::memset(out, 0xCD, sizeof(out));
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGBA1, 4, 4, block, 4, 4, out));
    for (int32_t p = 0; p < 16; ++p)
        EXPECT_EQ((std::vector<int>{out[p * 4], out[p * 4 + 1], out[p * 4 + 2], out[p * 4 + 3]}), (std::vector<int>{0, 0, 0, 0}));
}

TEST(TextureDecompression, EtcRegionsEqualTheWholeLevelDecode)
{
    // 10 x 9: three block columns and rows, the last ones partly outside the level.
    const int32_t w = 10, h = 9;
    for (int32_t format : {int32_t(kTexFormatETC_RGB4), int32_t(kTexFormatETC2_RGBA8)})
    {
        const size_t bytes = size_t(CalculateImageSize(w, h, format));
        std::unique_ptr<uint8_t[]> source = ExactSource(bytes, 3);
        std::vector<uint8_t> whole(12 * 12 * 4);
        ASSERT_TRUE(DecompressNativeTextureFormat(format, w, h, source.get(), 12, 12, whole.data()));
        std::vector<uint8_t> region(8 * 8 * 4, 0xCD);
        ASSERT_TRUE(DecompressETCRegion(format, w, h, source.get(), 4, 4, 8, 8, region.data()));
        for (int32_t y = 0; y < 8; ++y)
            ASSERT_EQ(0, std::memcmp(&region[size_t(y) * 32], &whole[(size_t(y + 4) * 12 + 4) * 4], 32)) << "row " << y;
        EXPECT_FALSE(DecompressETCRegion(format, w, h, source.get(), 2, 0, 4, 4, region.data()));   // not on blocks
        EXPECT_FALSE(DecompressETCRegion(format, w, h, source.get(), 8, 8, 8, 4, region.data()));   // past the blocks
        EXPECT_FALSE(DecompressETCRegion(kTexFormatDXT1, w, h, source.get(), 0, 0, 4, 4, region.data()));
    }
}

namespace
{
// ASTC blocks encoded by libastcenc itself from a smooth gradient of `width` x `height`.
std::vector<uint8_t> EncodeASTC(int32_t block, int32_t width, int32_t height)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / width), p[1] = uint8_t(y * 255 / height), p[2] = uint8_t((x + y) * 7), p[3] = uint8_t(255 - x * 9);
        }
    astcenc_config config;
    EXPECT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, unsigned(block), unsigned(block), 1, ASTCENC_PRE_FASTEST, 0, &config), ASTCENC_SUCCESS);
    astcenc_context* context = nullptr;
    EXPECT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
    void* slices[1] = {rgba.data()};
    astcenc_image image{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    std::vector<uint8_t> blocks(size_t((width + block - 1) / block) * size_t((height + block - 1) / block) * 16);
    EXPECT_EQ(astcenc_compress_image(context, &image, &swizzle, blocks.data(), blocks.size(), 0), ASTCENC_SUCCESS);
    astcenc_context_free(context);
    return blocks;
}

// libastcenc's own decode of the same blocks, for comparison.
std::vector<uint8_t> DecodeASTCDirectly(int32_t block, int32_t width, int32_t height, const std::vector<uint8_t>& blocks)
{
    astcenc_config config;
    astcenc_config_init(ASTCENC_PRF_LDR, unsigned(block), unsigned(block), 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
    astcenc_context* context = nullptr;
    astcenc_context_alloc(&config, 1, &context);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    void* slices[1] = {rgba.data()};
    astcenc_image image{unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    EXPECT_EQ(astcenc_decompress_image(context, blocks.data(), blocks.size(), &image, &swizzle, 0), ASTCENC_SUCCESS);
    astcenc_context_free(context);
    return rgba;
}

int s_KitErrors = 0;
void CountKitError(const char*, int) { ++s_KitErrors; }
}

TEST(TextureDecompression, AstcLevelDecodesLikeLibastcencItself)
{
    // A 13 x 13 level of 12 x 12 blocks: four blocks, thirteen rows of 52 bytes.
    const std::vector<uint8_t> blocks = EncodeASTC(12, 13, 13);
    ASSERT_EQ(blocks.size(), 4u * 16u);
    ASSERT_EQ(CalculateImageSize(13, 13, kTexFormatASTC_RGBA_12x12), 64);
    std::unique_ptr<uint8_t[]> source(new uint8_t[blocks.size()]);
    std::memcpy(source.get(), blocks.data(), blocks.size());
    std::vector<uint8_t> out(13 * 14 * 4, 0xCD);  // one canary row
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGBA_12x12, 13, 13, source.get(), 13, 13, out.data()));
    const std::vector<uint8_t> direct = DecodeASTCDirectly(12, 13, 13, blocks);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 13 * 52), direct);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 13 * 52, out.end()), std::vector<uint8_t>(52, 0xCD));
    // Each footprint has its own context; another size decodes beside it.
    const std::vector<uint8_t> small = EncodeASTC(4, 8, 4);
    std::vector<uint8_t> smallOut(8 * 4 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGB_4x4, 8, 4, small.data(), 8, 4, smallOut.data()));
    EXPECT_EQ(smallOut, DecodeASTCDirectly(4, 8, 4, small));
}

// Decodes of one footprint share its context and take turns on it; other footprints decode beside
// them. Every decode on every thread equals libastcenc's own.
TEST(TextureDecompression, AstcDecodesOnSeveralThreadsAtOnce)
{
    const int32_t k6x6 = kTexFormatASTC_RGB_4x4 + 2;
    const std::vector<uint8_t> blocks6 = EncodeASTC(6, 30, 18), blocks12 = EncodeASTC(12, 25, 13);
    const std::vector<uint8_t> direct6 = DecodeASTCDirectly(6, 30, 18, blocks6), direct12 = DecodeASTCDirectly(12, 25, 13, blocks12);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const bool six = t % 2 == 0;
            for (int i = 0; i < 10; ++i)
            {
                std::vector<uint8_t> out(six ? direct6.size() : direct12.size());
                const bool ok = six ? DecompressNativeTextureFormat(k6x6, 30, 18, blocks6.data(), 30, 18, out.data())
                                    : DecompressNativeTextureFormat(kTexFormatASTC_RGBA_12x12, 25, 13, blocks12.data(), 25, 13, out.data());
                if (!ok || out != (six ? direct6 : direct12))
                    wrong.fetch_add(1, std::memory_order_relaxed);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(TextureDecompression, AstcKitReportsItsFailuresThroughTheErrorHook)
{
    // The kit's own entry, with a footprint ASTC does not have and with too few block bytes.
    ASTCKitInitialize(&CountKitError);
    const uint8_t blocks[16] = {};
    uint8_t out[8 * 8 * 4];
    s_KitErrors = 0;
    EXPECT_FALSE(ASTCKitDecompressImage(7, 7, 4, 4, blocks, sizeof(blocks), out));
    EXPECT_FALSE(ASTCKitDecompressImage(4, 4, 8, 8, blocks, sizeof(blocks), out));
    EXPECT_EQ(s_KitErrors, 2);
    // The engine's hook prints the kit's file and line.
    ASTCKitInitialize(&ASTCKitErrorHook);
    testing::internal::CaptureStdout();
    ASTCKitErrorHook("ASTCKit.cpp", 42);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ASTCenc: Internal error: File=ASTCKit.cpp Line=42\n"), std::string::npos) << printed;
}

TEST(TextureFormatInfo, ImageSizesOfBlockAndPixelFormats)
{
    struct Size
    {
        int32_t w, h, format;
        int64_t bytes;
    };
    const Size sizes[] = {{8, 8, kTexFormatPVRTC_RGB2, 32},  {1, 1, kTexFormatPVRTC_RGB2, 32}, {4, 4, kTexFormatPVRTC_RGBA4, 32},
                          {16, 16, kTexFormatPVRTC_RGB4, 128}, {2, 2, kTexFormatDXT1, 8},        {5, 5, kTexFormatDXT5, 64},
                          {4, 4, kTexFormatRGBA32, 64},       {3, 2, kTexFormatRGB24, 18},      {6, 6, 50, 16},
                          {7, 7, 50, 64},                     {4, 4, kTexFormatDXT1Crunched, 0}, {0, 4, kTexFormatRGBA32, 0},
                          {2, 2, kTexFormatRGBAFloat, 64},   {4, 4, kTexFormatEAC_RG, 16}};
    for (const Size& s : sizes)
        EXPECT_EQ(CalculateImageSize(s.w, s.h, s.format), s.bytes) << s.format << " " << s.w << "x" << s.h;
    EXPECT_EQ(CalculateMipChainSize(4, 4, kTexFormatRGBA32, 3), 64 + 16 + 4);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetMinimumBlockDimension(kTexFormatASTC_RGB_4x4), 1);
}

TEST(ImageReference, BlitConvertsChannelOrdersAndRefusesCompressed)
{
    uint8_t argb[2 * 4] = {10, 20, 30, 40, 255, 1, 2, 3};
    uint8_t rgba[2 * 4] = {};
    ImageReference dst(2, 1, 8, kTexFormatRGBA32, rgba);
    ASSERT_TRUE(dst.BlitImage(ImageReference(2, 1, 8, kTexFormatARGB32, argb)));
    EXPECT_EQ((std::vector<int>(rgba, rgba + 8)), (std::vector<int>{20, 30, 40, 10, 1, 2, 3, 255}));
    uint8_t bgr[3] = {1, 2, 3}, rgb[3] = {};
    ImageReference rgbImage(1, 1, 3, kTexFormatRGB24, rgb);
    ASSERT_TRUE(rgbImage.BlitImage(ImageReference(1, 1, 3, kTexFormatBGR24, bgr)));
    EXPECT_EQ((std::vector<int>(rgb, rgb + 3)), (std::vector<int>{3, 2, 1}));
    const uint16_t argb4444 = 0xF840;  // a 15, r 8, g 4, b 0
    uint16_t rgba4444 = 0;
    ImageReference to4444(1, 1, 2, kTexFormatRGBA4444, &rgba4444);
    ASSERT_TRUE(to4444.BlitImage(ImageReference(1, 1, 2, kTexFormatARGB4444, const_cast<uint16_t*>(&argb4444))));
    EXPECT_EQ(rgba4444, 0x840F);
    EXPECT_FALSE(dst.BlitImage(ImageReference(4, 4, 8, kTexFormatDXT1, argb)));
    EXPECT_EQ(HalfToFloat(FloatToHalf(0.5f)), 0.5f);
    EXPECT_EQ(FloatToHalf(1.0f), 0x3C00);
}
