// Metal textures: the format table and CPU conversions, decompression of formats the device lacks,
// the levels kept, re-uploads, sub-images, the record pool, samplers and binding.
#include <fstream>
#include "Runtime/GraphicsDevice/ImageReference.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Tools/BuildPaths/BuildPaths.h"
#include "tests/GraphicsDevice/Metal/MetalDeviceTestSupport.h"

namespace
{
    class MetalTextures : public MetalDeviceTest
    {
    protected:
        void TearDown() override
        {
            for (TextureHandle handle : m_Handles)
                device->DeleteTexture(handle);
            MetalDeviceTest::TearDown();
        }
        TextureHandle Handle()
        {
            m_Handles.push_back(device->CreateTextureHandle());
            return m_Handles.back();
        }
        MetalTexture* Of(TextureHandle handle) { return device->GetTextureMetal(handle); }
        static std::vector<uint8_t> Level(MetalTexture* texture, uint64_t level, uint64_t bytesPerPixel)
        {
            const uint64_t w = std::max<uint64_t>(texture->width() >> level, 1), h = std::max<uint64_t>(texture->height() >> level, 1);
            std::vector<uint8_t> pixels(size_t(w * h * bytesPerPixel));
            EXPECT_TRUE(texture->getBytes(pixels.data(), w * bytesPerPixel, 0, {{0, 0, 0}, {w, h, 1}}, level, 0));
            return pixels;
        }
        static std::vector<uint8_t> ReadFixture(const char* name)
        {
            std::ifstream in(std::string(VEXEL_GLES_TEST_DATA) + "/" + name, std::ios::binary);
            return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }

        std::vector<TextureHandle> m_Handles;
    };
}

TEST_F(MetalTextures, PixelFormatsOfTheEngineFormatsAndTheirSRGBTwins)
{
    struct Row
    {
        int32_t format;
        uint64_t linear, srgb;
    };
    const Row rows[] = {{1, 1, 1},      {2, 42, 42},     {3, 70, 71},     {4, 70, 71},     {7, 40, 40},     {9, 20, 20},
                        {14, 80, 81},   {17, 115, 115},  {20, 125, 125},  {30, 160, 161},  {31, 164, 165},  {32, 162, 163},
                        {33, 166, 167}, {41, 170, 170},  {44, 176, 176},  {45, 180, 181},  {47, 178, 179},  {48, 204, 186},
                        {53, 218, 200}, {54, 204, 186},  {59, 218, 200},  {10, 0, 0},      {34, 0, 0},      {21, 0, 0}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(uint64_t(TextureFormatToMetal(row.format, false)), row.linear) << row.format;
        EXPECT_EQ(uint64_t(TextureFormatToMetal(row.format, true)), row.srgb) << row.format;
    }
    EXPECT_EQ(uint64_t(RenderTextureFormatToMetal(0, true)), 81u);
    EXPECT_EQ(uint64_t(RenderTextureFormatToMetal(2, false)), 115u);
    EXPECT_EQ(uint64_t(RenderTextureFormatToMetal(22, false)), 0u);
    EXPECT_EQ(MetalReadbackFormat(kMetalPixelFormatRGBA16Float), kTexFormatRGBAHalf);
    EXPECT_EQ(MetalReadbackFormat(kMetalPixelFormatBGRA8Unorm_sRGB), kTexFormatBGRA32);
}

TEST_F(MetalTextures, PVRTCKeepsTheLevelsOfItsMinimumSizeCountedFromTheLevelsGiven)
{
    // 256 x 256 PVRTC 4 bpp with its 9 levels: 256 to 8 as a 2D texture, 256 to 16 as a cube.
    const int64_t chain = CalculateMipChainSize(256, 256, kTexFormatPVRTC_RGB4, 9);
    std::vector<uint8_t> data(size_t(chain) * 6, 0x5A);
    const TextureHandle flat = Handle(), cube = Handle(), partial = Handle();
    ASSERT_TRUE(device->UploadTexture2D(flat, 2, data.data(), int32_t(chain), 256, 256, kTexFormatPVRTC_RGB4, 9, 0, 0, 0));
    ASSERT_TRUE(device->UploadTextureCube(cube, data.data(), int32_t(data.size()), int32_t(chain), 256, kTexFormatPVRTC_RGB4, 9, 0, 0));
    EXPECT_EQ(Of(flat)->mipmapLevelCount(), 6u);
    EXPECT_EQ(Of(flat)->pixelFormat(), MetalPixelFormat(162));
    EXPECT_EQ(Of(cube)->mipmapLevelCount(), 5u);
    EXPECT_EQ(Of(cube)->textureType(), kMetalTextureTypeCube);
    // A partial chain of 4 levels (256 to 32) keeps all four.
    ASSERT_TRUE(device->UploadTexture2D(partial, 2, data.data(), int32_t(chain), 256, 256, kTexFormatPVRTC_RGB4, 4, 0, 0, 0));
    EXPECT_EQ(Of(partial)->mipmapLevelCount(), 4u);
    EXPECT_EQ(MetalUploadLevelCount(256, 256, 4, 8), 4);
    EXPECT_EQ(MetalUploadLevelCount(4, 4, 3, 8), 1);
}

TEST_F(MetalTextures, FormatsTheDeviceLacksAreDecompressedIntoRGBA8WithTheWarning)
{
    const std::vector<uint8_t> astc = ReadFixture("quadrants-astc4x4.bin");
    ASSERT_EQ(int64_t(astc.size()), CalculateImageSize(8, 8, kTexFormatASTC_RGB_4x4));
    const std::vector<uint8_t> etc = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    struct Case
    {
        int32_t format;
        const std::vector<uint8_t>* data;
        int32_t size;
        const char* warning;
    };
    const Case cases[] = {{kTexFormatASTC_RGB_4x4, &astc, 8, "ASTC"}, {kTexFormatETC_RGB4, &etc, 4, "ETC"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const TextureHandle handle = Handle();
        testing::internal::CaptureStdout();
        // sRGB too: the decoded pixels are RGBA8Unorm.
        ASSERT_TRUE(device->UploadTexture2D(handle, 2, c.data->data(), int32_t(c.data->size()), c.size, c.size, c.format, 1, 0, 0, 1));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(std::string("WARNING: ") + c.warning), std::string::npos) << log;
        EXPECT_EQ(Of(handle)->pixelFormat(), kMetalPixelFormatRGBA8Unorm);
        std::vector<uint8_t> decoded(size_t(c.size * c.size * 4));
        ASSERT_TRUE(DecompressTextureForUpload(c.format, c.size, c.size, c.data->data(), int64_t(c.data->size()), c.size, c.size,
                                               decoded.data()));
        EXPECT_EQ(Level(Of(handle), 0, 4), decoded);
    }
}

TEST_F(MetalTextures, FormatsOfNoMetalLayoutAreConvertedOnTheCPU)
{
    // RGB24 becomes RGBA32, ARGB4444 becomes RGBA4444, each level converted.
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const TextureHandle rgbTexture = Handle();
    ASSERT_TRUE(device->UploadTexture2D(rgbTexture, 2, rgb, sizeof(rgb), 2, 2, kTexFormatRGB24, 2, 0, 0, 0));
    EXPECT_EQ(Of(rgbTexture)->pixelFormat(), kMetalPixelFormatRGBA8Unorm);
    EXPECT_EQ(Level(Of(rgbTexture), 0, 4), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
    EXPECT_EQ(Level(Of(rgbTexture), 1, 4), (std::vector<uint8_t>{13, 14, 15, 255}));
    const uint16_t argb4444 = 0xF123;  // A F, R 1, G 2, B 3
    const TextureHandle fourBit = Handle();
    ASSERT_TRUE(device->UploadTexture2D(fourBit, 2, &argb4444, 2, 1, 1, kTexFormatARGB4444, 1, 0, 0, 0));
    EXPECT_EQ(Of(fourBit)->pixelFormat(), kMetalPixelFormatABGR4Unorm);
    uint16_t rgba4444 = 0;
    ImageReference from(1, 1, 2, kTexFormatARGB4444, const_cast<uint16_t*>(&argb4444));
    ASSERT_TRUE(ImageReference(1, 1, 2, kTexFormatRGBA4444, &rgba4444).BlitImage(from, 0));
    EXPECT_NE(rgba4444, argb4444);
    const std::vector<uint8_t> texel = Level(Of(fourBit), 0, 2);
    EXPECT_EQ(std::memcmp(texel.data(), &rgba4444, 2), 0);
}

TEST_F(MetalTextures, AReuploadOfAnotherSizeMakesANewTextureOneOfTheSameSizeWritesInPlace)
{
    const TextureHandle handle = Handle();
    std::vector<uint8_t> small(4 * 4 * 4, 7), large(16 * 16 * 4, 9);
    ASSERT_TRUE(device->UploadTexture2D(handle, 2, small.data(), int32_t(small.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0));
    MetalTexture* first = Of(handle);
    small[0] = 8;
    ASSERT_TRUE(device->UploadTexture2D(handle, 2, small.data(), int32_t(small.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0));
    EXPECT_EQ(Of(handle), first);
    EXPECT_EQ(Level(first, 0, 4)[0], 8);
    ASSERT_TRUE(device->UploadTexture2D(handle, 2, large.data(), int32_t(large.size()), 16, 16, kTexFormatRGBA32, 1, 0, 0, 0));
    ASSERT_NE(Of(handle), nullptr);
    EXPECT_EQ(Of(handle)->width(), 16u);
    EXPECT_EQ(Level(Of(handle), 0, 4), large);
    // Sub-images write their rectangle in the texture's format, and refuse one outside it.
    const uint8_t red[8] = {255, 0, 0, 255, 255, 0, 0, 255};
    device->UploadTextureSubData2D(handle, red, sizeof(red), 0, 14, 15, 2, 1, kTexFormatRGBA32, 0);
    EXPECT_EQ(Level(Of(handle), 0, 4)[size_t((15 * 16 + 14) * 4)], 255);
    testing::internal::CaptureStdout();
    device->UploadTextureSubData2D(handle, red, sizeof(red), 0, 15, 15, 2, 1, kTexFormatRGBA32, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("sub-image upload refused"), std::string::npos);
}

TEST_F(MetalTextures, BadUploadsAreRefusedWithoutARecordOrACrash)
{
    const std::vector<uint8_t> few(10, 1);
    struct Case
    {
        const char* what;
        int32_t width, height, format, mipCount, dataSize;
        const char* message;
    };
    const Case cases[] = {
        {"data shorter than the levels", 4, 4, kTexFormatRGBA32, 2, 10, "the data ends before the last level"},
        {"unknown format", 4, 4, 999, 1, 10, "unknown texture format"},
        {"negative size", -4, 4, kTexFormatRGBA32, 1, 10, "the size is not one of a texture"},
        {"no levels", 4, 4, kTexFormatRGBA32, 0, 10, "the size is not one of a texture"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TextureHandle handle = Handle();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(device->UploadTexture2D(handle, 2, few.data(), c.dataSize, c.width, c.height, c.format, c.mipCount, 0, 0, 0));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
    // A format without a Metal pixel format leaves no record: its binds fail quietly.
    const TextureHandle packed = Handle();
    std::vector<uint8_t> data(64, 0);
    EXPECT_FALSE(device->UploadTexture2D(packed, 2, data.data(), int32_t(data.size()), 2, 2, kTexFormatPacked16, 1, 0, 0, 0));
    MetalStandInClearValidationLog();  // Metal refused the invalid pixel format
    EXPECT_EQ(device->GetTextureRecordMetal(packed), nullptr);
    EXPECT_FALSE(device->BindTextureMetal(kShaderFragment, 0, 0, packed));
}

TEST_F(MetalTextures, TexturesOfOneKeyShareASamplerThatNewParametersReachAtTheNextBind)
{
    std::vector<uint8_t> data(4 * 4 * 4, 1);
    const TextureHandle a = Handle(), b = Handle();
    for (TextureHandle handle : {a, b})
    {
        ASSERT_TRUE(device->UploadTexture2D(handle, 2, data.data(), int32_t(data.size()), 4, 4, kTexFormatRGBA32, 1, 0, 0, 0));
        device->SetTextureParams(handle, 2, 1, 0, 0, false, 0, 0.0f, 0);
    }
    Frame();
    const TextureBinding bindings[2] = {{0, 0, a}, {1, 1, b}};
    device->SetTextures(kShaderFragment, 2, bindings);
    Draw();
    const MetalSamplerState* shared = LastDraw().fragmentSamplers[0];
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(LastDraw().fragmentSamplers[1], shared);
    EXPECT_EQ(shared->label(), "Sampler_flt1_wrap0");
    const MetalSamplerSnapshot& snapshot = *MetalStandInSamplerSnapshot(shared);
    EXPECT_EQ(snapshot.minFilter, uint64_t(kMetalSamplerMinMagFilterLinear));
    EXPECT_EQ(snapshot.mipFilter, uint64_t(kMetalSamplerMipFilterNearest));
    EXPECT_EQ(snapshot.sAddressMode, uint64_t(kMetalSamplerAddressModeRepeat));
    EXPECT_EQ(device->GetSamplerCacheSize(), 1u);
    // Trilinear, clamped and anisotropic: nothing changes until the texture is bound again.
    device->SetTextureParams(a, 2, 2, 1, 32, true, 0, 0.0f, 0);
    device->SetTextures(kShaderFragment, 1, bindings);
    Draw();
    EXPECT_EQ(LastDraw().fragmentSamplers[0], shared);
    device->InvalidateState();
    Draw();
    const MetalSamplerSnapshot& rebound = *MetalStandInSamplerSnapshot(LastDraw().fragmentSamplers[0]);
    EXPECT_EQ(LastDraw().fragmentSamplers[0]->label(), "Sampler_flt2_wrap1");
    EXPECT_EQ(rebound.mipFilter, uint64_t(kMetalSamplerMipFilterLinear));
    EXPECT_EQ(rebound.tAddressMode, uint64_t(kMetalSamplerAddressModeClampToEdge));
    EXPECT_EQ(rebound.maxAnisotropy, 16u);
    FinishFrame();
}

TEST_F(MetalTextures, NativeTexturesAndNamesGoThroughTheRecords)
{
    MetalTexture* native = Texture(kMetalPixelFormatRGBA8Unorm, 2, 2);
    const TextureHandle handle = Handle();
    device->RegisterNativeTexture(handle, intptr_t(native), 2);
    EXPECT_EQ(device->GetNativeTexturePointer(handle), native);
    EXPECT_EQ(native->retainCount(), 2);
    device->SetTextureName(handle, "Native");
    EXPECT_EQ(native->label(), "Native");
    device->SetTextureName(Handle(), "Nobody");  // a handle without a texture is ignored
    device->UnregisterNativeTexture(handle);
    EXPECT_EQ(device->GetNativeTexturePointer(handle), nullptr);
    EXPECT_EQ(native->retainCount(), 1);
    native->release();
}

TEST(MetalTextureRecordPool, RecordsComeFromBlocksOf255ThatAreReused)
{
    TextureRecordPool pool;
    std::vector<TextureRecordMetal*> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(pool.Allocate());
    EXPECT_EQ(pool.GetBlockCount(), 2u);
    EXPECT_EQ(pool.GetLiveCount(), 300u);
    // Freed records come back without a new block.
    TextureRecordMetal* freed = records[10];
    pool.Free(freed);
    EXPECT_EQ(pool.Allocate(), freed);
    for (TextureRecordMetal* record : records)
        pool.Free(record);
    EXPECT_EQ(pool.GetLiveCount(), 0u);
    for (int i = 0; i < 510; ++i)
        pool.Allocate();
    EXPECT_EQ(pool.GetBlockCount(), 2u);
}
