// Texture2D uploads on the recording device: mip levels skipped for the master texture limit
// (never below 8 texels) and the device's maximum size, the scaled and unscaled copies of
// non-power-of-two textures on a device with restricted support, upload flags and readability.
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/GraphicsDevice/TextureDecompression.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "tests/Foundation/Logging/LogCapture.h"

namespace
{
class Texture2DUpload : public TextureTest
{
};

TEST_F(Texture2DUpload, MasterLimitSkipsLevelsButKeepsEightTexels)
{
    UseCaps(kGraphicsCapsProfileIOSES2, 1);
    struct Case
    {
        const char* name;
        int32_t width, height, limit;
        int32_t uploadedWidth, uploadedHeight, uploadedMips;
    };
    const Case cases[] = {
        {"256 x 256 at limit 2", 256, 256, 2, 64, 64, 7},
        {"256 x 256 at limit 6 stops at 8 x 8", 256, 256, 6, 8, 8, 4},
        {"16 x 256 at limit 2 skips one level", 16, 256, 2, 8, 128, 8},
        {"no limit", 256, 256, 0, 256, 256, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture::SetMasterTextureLimit(c.limit, false);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatRGBA32));
        m_Device.uploads.clear();
        texture->Apply(false, false);
        ASSERT_EQ(m_Device.uploads.size(), 1u);
        const TextureRecordingDevice::Upload& u = m_Device.uploads[0];
        EXPECT_EQ(u.texture, texture->GetTextureHandle());
        EXPECT_EQ(u.width, c.uploadedWidth);
        EXPECT_EQ(u.height, c.uploadedHeight);
        EXPECT_EQ(u.mipCount, c.uploadedMips);
    }
}

TEST_F(Texture2DUpload, RestrictedNonPowerOfTwoUploadsScaledAndUnscaledCopies)
{
    UseCaps(kGraphicsCapsProfileIOSES2, 1);
    // Without mip levels the device takes the texture at its own size, sampled clamped.
    Texture2D* plain = NewTexture();
    ASSERT_TRUE(plain->InitTexture(100, 60, kTexFormatRGBA32, 0));
    EXPECT_EQ(plain->GetSettings().m_WrapMode, 1);
    m_Device.uploads.clear();
    plain->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].width, 100);
    EXPECT_EQ(m_Device.uploads[0].height, 60);
    EXPECT_EQ(plain->GetUnscaledHandle(), plain->GetTextureHandle());

    // With mip levels: a scaled 128 x 64 image under the texture handle, an unscaled one (the
    // stored pixels, edges repeated) under the second handle.
    Texture2D* mipped = NewTexture();
    ASSERT_TRUE(mipped->InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMapsWanted));
    SharedTextureData& data = *mipped->GetTextureData();
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x)
        {
            uint8_t* p = data.GetData().data() + (y * 100 + x) * 4;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
        }
    m_Device.uploads.clear();
    mipped->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    const TextureRecordingDevice::Upload& scaled = m_Device.uploads[0];
    const TextureRecordingDevice::Upload& unscaled = m_Device.uploads[1];
    EXPECT_EQ(scaled.texture, mipped->GetTextureHandle());
    EXPECT_EQ(scaled.width, 128);
    EXPECT_EQ(scaled.height, 64);
    EXPECT_EQ(scaled.mipCount, 8);
    EXPECT_EQ(unscaled.width, 128);
    EXPECT_EQ(unscaled.height, 64);
    EXPECT_NE(unscaled.texture, scaled.texture);
    EXPECT_EQ(mipped->GetUnscaledHandle(), unscaled.texture);
    EXPECT_FLOAT_EQ(mipped->GetTexelSizeX(), 1.0f / 128.0f);
    // The unscaled copy holds the stored texel at (99, 59) and repeats it to the right and below.
    const uint8_t* last = unscaled.bytes.data() + (59 * 128 + 99) * 4;
    const uint8_t* corner = unscaled.bytes.data() + (63 * 128 + 127) * 4;
    EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{99, 59, 7, 255}));
    EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), (std::vector<uint8_t>{99, 59, 7, 255}));
    // The scaled copy spans the whole range: its right edge is near the last stored column.
    const uint8_t* right = scaled.bytes.data() + (30 * 128 + 127) * 4;
    EXPECT_GE(right[0], 96);
}

TEST_F(Texture2DUpload, CompressedTexturesAreConvertedOnlyWhenNotWholeBlocks)
{
    UseCaps(kGraphicsCapsProfileIOSES3, 2);
    struct Case
    {
        const char* name;
        int32_t width;
        size_t uploads;
        int32_t scaledWidth, scaledFormat;
    };
    const Case cases[] = {
        {"100 wide: whole blocks, its own size", 100, 1, 100, kTexFormatETC2_RGBA8},
        {"102 wide: 104-wide device images, scaled decoded to RGBA32", 102, 2, 104, kTexFormatRGBA32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(c.width, 100, kTexFormatETC2_RGBA8, 0));
        m_Device.uploads.clear();
        texture->Apply(false, false);
        ASSERT_EQ(m_Device.uploads.size(), c.uploads);
        EXPECT_EQ(m_Device.uploads[0].width, c.scaledWidth);
        EXPECT_EQ(m_Device.uploads[0].format, c.scaledFormat);
        if (c.uploads == 2)
        {
            EXPECT_EQ(m_Device.uploads[1].width, 104);
            EXPECT_EQ(m_Device.uploads[1].format, kTexFormatETC2_RGBA8);
        }
    }
}

TEST_F(Texture2DUpload, TooLargeAtEveryLevelUploadsThePlaceholderPixel)
{
    UseCaps(kGraphicsCapsProfileIOSES3, 2, 64);
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(128, 128, kTexFormatRGBA32, 0));
    m_Device.uploads.clear();
    texture->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].width, 1);
    EXPECT_EQ(m_Device.uploads[0].height, 1);
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatARGB32);
    EXPECT_EQ(m_Device.uploads[0].bytes, (std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}));

    // With mip levels the first level that fits is uploaded instead.
    Texture2D* mipped = NewTexture();
    ASSERT_TRUE(mipped->InitTexture(128, 128, kTexFormatRGBA32));
    m_Device.uploads.clear();
    mipped->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    EXPECT_EQ(m_Device.uploads[0].width, 64);
    EXPECT_EQ(m_Device.uploads[0].mipCount, 7);
}

TEST_F(Texture2DUpload, MasterLimitReuploadsOnChangeOnlyAndLeavesDeviceOnlyTextures)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32));
    texture->Apply(false, false);
    Texture2D* deviceOnly = NewTexture();
    ASSERT_TRUE(deviceOnly->InitTexture(64, 64, kTexFormatRGBA32));
    deviceOnly->Apply(false, true);
    EXPECT_EQ(deviceOnly->GetTextureData(), nullptr);  // the CPU copy went with the upload
    m_Device.uploads.clear();
    Texture::SetMasterTextureLimit(2, true);
    Texture::SetMasterTextureLimit(2, true);
    ASSERT_EQ(m_Device.uploads.size(), 1u);  // once, and only for the texture that has its data
    EXPECT_EQ(m_Device.uploads[0].texture, texture->GetTextureHandle());
    EXPECT_EQ(m_Device.uploads[0].width, 16);
    EXPECT_EQ(m_Device.uploads[0].flags & 3u, 3u);  // re-created
}

// The reload hook runs after the textures were uploaded again, and only then, with the change's
// unload and reload flags.
struct ReloadHookProbe
{
    static TextureRecordingDevice*& Device()
    {
        static TextureRecordingDevice* device = nullptr;
        return device;
    }
    static std::vector<size_t>& UploadsSeen()
    {
        static std::vector<size_t> seen;
        return seen;
    }
    static std::vector<std::pair<bool, bool>>& FlagsSeen()
    {
        static std::vector<std::pair<bool, bool>> seen;
        return seen;
    }
    static void Hook(bool unload, bool reload)
    {
        UploadsSeen().push_back(Device()->uploads.size());
        FlagsSeen().push_back({unload, reload});
    }
};

TEST_F(Texture2DUpload, TheReloadHookRunsAfterEveryTextureWasUploadedAgain)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32));
    texture->Apply(false, false);
    ReloadHookProbe::Device() = &m_Device;
    ReloadHookProbe::UploadsSeen().clear();
    Texture::SetTexturesReloadedHook(&ReloadHookProbe::Hook);
    struct Case
    {
        const char* name;
        void (*change)();
        bool reuploads, hooked;
        std::pair<bool, bool> flags;  // those the hook is given
    };
    const Case cases[] = {
        {"a new limit with reloading", [] { Texture::SetMasterTextureLimit(1, true); }, true, true, {true, true}},
        {"the same limit again", [] { Texture::SetMasterTextureLimit(1, true); }, false, false, {}},
        {"a new limit without reloading", [] { Texture::SetMasterTextureLimit(2, false); }, false, false, {}},
        {"every texture reloaded", [] { Texture::ReloadAll(true, true); }, true, true, {true, true}},
        {"only unloaded", [] { Texture::ReloadAll(true, false); }, false, true, {true, false}},
        {"nothing unloaded or loaded", [] { Texture::ReloadAll(false, false); }, false, true, {false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.uploads.clear();
        ReloadHookProbe::UploadsSeen().clear();
        ReloadHookProbe::FlagsSeen().clear();
        c.change();
        EXPECT_EQ(!m_Device.uploads.empty(), c.reuploads);
        // Once, after every upload of the change.
        EXPECT_EQ(ReloadHookProbe::UploadsSeen(), c.hooked ? std::vector<size_t>{m_Device.uploads.size()} : std::vector<size_t>{});
        typedef std::vector<std::pair<bool, bool>> FlagList;
        EXPECT_EQ(ReloadHookProbe::FlagsSeen(), c.hooked ? FlagList{c.flags} : FlagList());
    }
    Texture::SetTexturesReloadedHook(nullptr);
    ReloadHookProbe::UploadsSeen().clear();
    Texture::ReloadAll(false, false);  // without a hook: nothing to call
    EXPECT_TRUE(ReloadHookProbe::UploadsSeen().empty());
}

TEST_F(Texture2DUpload, UploadFlagsFollowStateAndReadability)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kUploadFlag4));
    m_Device.uploads.clear();
    texture->Apply(false, false);
    texture->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    EXPECT_EQ(m_Device.uploads[0].flags, 3u + 4u + 16u);  // new, flag bit 3, readable
    EXPECT_EQ(m_Device.uploads[1].flags, 1u + 4u + 16u);  // already uploaded
    EXPECT_EQ(Texture::FindTextureByID(texture->GetTextureHandle()), texture);
}

TEST_F(Texture2DUpload, CreationChecksAndFill)
{
    LogCapture log;
    Texture2D* texture = NewTexture();
    EXPECT_FALSE(texture->InitTexture(-1, 4, kTexFormatRGBA32));
    EXPECT_FALSE(texture->InitTexture(16385, 4, kTexFormatRGBA32));
    EXPECT_FALSE(texture->InitTexture(4, 4, 23));
    EXPECT_FALSE(texture->InitTexture(16384, 16384, kTexFormatRGBAFloat));  // bytes past 32 bits: no message
    ASSERT_EQ(log.Messages().size(), 3u);
    EXPECT_EQ(log.Messages()[0].message, "Texture has out of range width / height");
    EXPECT_EQ(log.Messages()[2].message, "TextureFormat is invalid!");
    EXPECT_EQ(texture->GetStoredFormat(), -1);
    EXPECT_EQ(texture->GetTextureData(), nullptr);

    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0));
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(texture->GetTextureData()->GetData()[i], 0xCD);

    Texture2D* empty = NewTexture();
    empty->UploadImageData(false);
    ASSERT_EQ(log.Messages().size(), 4u);
    EXPECT_EQ(log.Messages()[3].message, "No texture data available to upload");
}

TEST_F(Texture2DUpload, MipLevelsAreRebuiltFromLevelZero)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32));
    uint8_t* bytes = texture->GetTextureData()->GetData().data();
    for (int i = 0; i < 16; ++i)
        bytes[i * 4] = uint8_t(i % 2 == 0 ? 0 : 200), bytes[i * 4 + 1] = 10, bytes[i * 4 + 2] = 20, bytes[i * 4 + 3] = 255;
    m_Device.uploads.clear();
    texture->Apply(true, false);
    ASSERT_EQ(m_Device.uploads.size(), 1u);
    // Level 1 (2 x 2) starts at byte 64 and averages pairs of columns; level 2 (1 x 1) follows it.
    EXPECT_EQ(bytes[64], 100);
    EXPECT_EQ(bytes[64 + 16], 100);
    EXPECT_EQ(bytes[64 + 16 + 1], 10);

    LogCapture log;
    Texture2D* compressed = NewTexture();
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1));
    compressed->RegenerateMipLevels();
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].message, "Rebuilding mipmaps of compressed textures is not supported");
}

TEST_F(Texture2DUpload, BitSizedCompressedLevelsKeepWholeBlocksBehindThem)
{
    // 6 x 4 ETC_RGB4 states 12 bytes; the driver and the decoder read two whole 8-byte blocks. The
    // block keeps the 4 bytes behind, zeroed, so neither read passes its end (run under ASan).
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(6, 4, kTexFormatETC_RGB4, 0));
    SharedTextureData& data = *texture->GetTextureData();
    EXPECT_EQ(data.GetImagesByteSize(), 12);
    ASSERT_EQ(data.GetData().size(), 16u);
    for (size_t i = 12; i < 16; ++i)
        EXPECT_EQ(data.GetData()[i], 0);
    uint8_t rgba[8 * 4 * 4];
    EXPECT_TRUE(DecompressTextureForUpload(kTexFormatETC_RGB4, 6, 4, data.GetData().data(), int64_t(data.GetData().size()), 8, 4,
                                              rgba));
    // Not whole blocks: the device gets an 8 x 4 decoded copy and the blocks widened to 8 x 4.
    m_Device.uploads.clear();
    texture->Apply(false, false);
    ASSERT_EQ(m_Device.uploads.size(), 2u);
    EXPECT_EQ(m_Device.uploads[0].format, kTexFormatRGBA32);
    EXPECT_EQ(m_Device.uploads[1].format, kTexFormatETC_RGB4);
    EXPECT_EQ(m_Device.uploads[1].width, 8);
}
}
