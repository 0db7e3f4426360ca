// The serialized Texture2D: a round trip through the stream backends, a version-1 record read
// through its type tree ("m_MipMap" instead of the mip count), and records whose counts disagree
// with their format or whose bytes are cut short, which are refused and change nothing.
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2DTransfer.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"

namespace
{
// The stored form of a version-1 texture, field by field as such a file holds it.
struct Texture2DVersion1Record
{
    EngineString name;
    int32_t width = 100, height = 60, imageSize = 0, format = kTexFormatRGBA32;
    bool mipMap = true, readable = true, readAllowed = true;
    int32_t imageCount = 1, dimension = 2;
    GLTextureSettings settings;
    int32_t lightmapFormat = 0, colorSpace = 0;
    std::vector<uint8_t> pixels;
    StreamedResource stream;

    static const char* GetTypeString() { return "Texture2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name", 1);
        transfer.Align();
        transfer.Transfer(width, "m_Width", 16);
        transfer.Transfer(height, "m_Height", 16);
        transfer.Transfer(imageSize, "m_CompleteImageSize", 16);
        transfer.Transfer(format, "m_TextureFormat", 1);
        transfer.Transfer(mipMap, "m_MipMap", 16);
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(readAllowed, "m_ReadAllowed", 16);
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount", 16);
        transfer.Transfer(dimension, "m_TextureDimension", 1);
        transfer.Transfer(settings, "m_TextureSettings");
        transfer.Transfer(lightmapFormat, "m_LightmapFormat");
        transfer.Transfer(colorSpace, "m_ColorSpace");
        uint32_t bytes = uint32_t(pixels.size());
        transfer.TransferTypeless(&bytes, "image data");
        transfer.TransferTypelessData(bytes, pixels.data());
        transfer.Transfer(stream, "m_StreamData");
    }
};

class Texture2DTransfer : public TextureTest
{
protected:
    Texture2D* MakeFilled(int32_t width, int32_t height, int32_t format, int32_t flags)
    {
        Texture2D* texture = NewTexture();
        EXPECT_TRUE(texture->InitTexture(width, height, format, flags));
        dynamic_array<uint8_t>& data = texture->GetTextureData()->GetData();
        for (size_t i = 0; i < size_t(texture->GetTextureData()->GetImagesByteSize()); ++i)
            data[i] = uint8_t(i * 7 + 1);
        return texture;
    }
};

TEST_F(Texture2DTransfer, RoundTripKeepsTheImageAndSettings)
{
    Texture2D* source = MakeFilled(8, 4, kTexFormatRGBA32, Texture2D::kMipMapsWanted);
    source->GetSettings().m_FilterMode = 2;
    source->GetSettings().m_Aniso = 4;
    source->SetStoredColorSpaceNoApply(1);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(*source, bytes);

    Texture2D* copy = NewTexture();
    ReadObjectFromVector(*copy, bytes);
    ASSERT_NE(copy->GetTextureData(), nullptr);
    EXPECT_EQ(copy->GetStoredWidth(), 8);
    EXPECT_EQ(copy->GetStoredHeight(), 4);
    EXPECT_EQ(copy->GetStoredFormat(), kTexFormatRGBA32);
    EXPECT_EQ(copy->GetMipLevelCount(), 4);
    EXPECT_EQ(copy->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(copy->GetSettings().m_Aniso, 4);
    EXPECT_EQ(copy->GetStoredColorSpace(), 1);
    const SharedTextureData& a = *source->GetTextureData();
    const SharedTextureData& b = *copy->GetTextureData();
    ASSERT_EQ(a.GetImagesByteSize(), b.GetImagesByteSize());
    EXPECT_EQ(std::memcmp(a.GetData().data(), b.GetData().data(), size_t(a.GetImagesByteSize())), 0);

    // The type tree carries the class version and the fields' meta flags.
    TypeTree tree;
    GenerateTypeTree(*source, tree);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    for (TypeTreeIterator field = tree.Root().Children(); field; field = field.Next())
    {
        if (std::strcmp(field.Name(), "m_Width") == 0 || std::strcmp(field.Name(), "m_MipCount") == 0)
        {
            EXPECT_EQ(field.GetNode().m_MetaFlag & 16u, 16u) << field.Name();
        }
    }
}

TEST_F(Texture2DTransfer, VersionOneMipMapFlagGivesTheDeviceChain)
{
    UseCaps(kGraphicsCapsProfileIOSES2, 1);
    Texture2DVersion1Record record;
    record.imageSize = int32_t(CalculateImageMipMapSize(100, 60, kTexFormatRGBA32, 7));
    record.pixels.assign(size_t(record.imageSize), 0x42);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    {
        MemoryCacheWriter cache(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cache);
        writer.Transfer(record, "Base");
        writer.CompleteWriting();
    }
    TypeTree stored;
    {
        TypeTreeBuilder builder(stored);
        builder.Transfer(record, "Base");
    }
    Texture2D* texture = NewTexture();
    MemoryCacheReader cache(bytes);
    TypeTreeMatchReader reader(0, texture->GetMemoryLabel());
    reader.SetupRead(cache, 0, bytes.size(), stored.Root());
    TransferObject(*texture, reader);
    EXPECT_FALSE(reader.IsOutOfBounds());
    EXPECT_EQ(texture->GetMipLevelCount(), 8);  // the chain of 128 x 64
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    ASSERT_NE(texture->GetTextureData(), nullptr);
    EXPECT_EQ(texture->GetTextureData()->GetData()[0], 0x42);
}

TEST_F(Texture2DTransfer, MisSizedOrTruncatedRecordsAreRefusedAndChangeNothing)
{
    Texture2D* source = MakeFilled(4, 4, kTexFormatRGBA32, 0);
    dynamic_array<uint8_t> good(kMemTempAlloc);
    WriteObjectToVector(*source, good);
    // Offsets with an empty name: width 4, height 8, image size 12, format 16, mip count 20,
    // image count 28, then the typeless byte count at 60 and the pixels from 64.
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
        size_t keep;  // bytes kept; 0 keeps all
    };
    const Case cases[] = {
        {"image size larger than the format's chain", 12, 4096, 0},
        {"image size smaller than level 0", 12, 32, 0},
        {"image count of a million", 28, 1000000, 0},
        {"mip count beyond the chain", 20, 9, 0},
        {"invalid format", 16, 23, 0},
        {"width beyond the maximum", 4, 20000, 0},
        {"byte count disagreeing with the images", 60, 60, 0},
        {"cut inside the pixels", 0, 0, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.assign(good.begin(), good.begin() + (c.keep != 0 ? c.keep : good.size()));
        if (c.keep == 0)
            std::memcpy(bytes.data() + c.offset, &c.value, 4);
        Texture2D* target = MakeFilled(2, 2, kTexFormatAlpha8, 0);
        SharedTextureData* before = target->GetTextureData();
        LogCapture log;
        ReadObjectFromVector(*target, bytes);
        EXPECT_EQ(target->GetTextureData(), before);
        EXPECT_EQ(target->GetStoredWidth(), 2);
        EXPECT_EQ(target->GetStoredFormat(), kTexFormatAlpha8);
        // The stream may report the cut first; the texture names what it refused.
        bool refused = false;
        for (const LogCapture::Message& message : log.Messages())
            refused = refused || message.message.find("is not loaded") != std::string::npos;
        EXPECT_TRUE(refused);
    }
}
}
