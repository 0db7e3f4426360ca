// The serialized Texture2D: a round trip through the stream backends, a version-1 record read
// through its type tree ("m_MipMap" instead of the mip count), records whose counts disagree with
// their format or whose bytes are cut short, which are refused and change nothing, and hostile
// records of the texture classes whose sizes claim far more than their bytes, which are refused by
// name and file without the claim ever becoming resident.
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Texture/SharedTextureData.h"
#include "Runtime/Graphics/Texture/Texture2DTransfer.h"
#include "Runtime/GraphicsDevice/TextureFormatInfo.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Common/NamedFileRead.h"
#include "tests/Foundation/Logging/LogCapture.h"
#include "tests/Graphics/Texture/TextureTestSupport.h"
#include "tests/Objects/Managers/StoredLayout.h"

namespace
{
// The stored form of a texture, field by field as a file holds it: version 2 (the mip count) or 1
// ("m_MipMap" instead), its pixels stored in the object or streamed beside it, and for a cube map
// its list of source textures (empty).
struct Texture2DRecord
{
    int version = 2;
    EngineString name;
    int32_t width = 100, height = 60, imageSize = 0, format = kTexFormatRGBA32;
    bool mipMap = true;
    int32_t mipCount = 1;
    bool readable = true, readAllowed = true;
    int32_t imageCount = 1, dimension = 2;
    GLTextureSettings settings;
    int32_t lightmapFormat = 0, colorSpace = 0;
    std::vector<uint8_t> pixels;
    StreamedResource stream;
    bool cube = false;

    static const char* GetTypeString() { return "Texture2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(name, "m_Name", 1);
        transfer.Align();
        transfer.Transfer(width, "m_Width", 16);
        transfer.Transfer(height, "m_Height", 16);
        transfer.Transfer(imageSize, "m_CompleteImageSize", 16);
        transfer.Transfer(format, "m_TextureFormat", 1);
        if (version == 1)
            transfer.Transfer(mipMap, "m_MipMap", 16);
        else
            transfer.Transfer(mipCount, "m_MipCount", 16);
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
        if (cube)
        {
            std::vector<int32_t> sources;
            transfer.Transfer(sources, "m_SourceTextures");
            transfer.Align();
        }
    }
};

// The stored form of a volume texture whose byte count claims voxels the record does not hold.
struct Texture3DRecord
{
    EngineString name;
    int32_t width = 4, height = 4, depth = 4, format = kTexFormatRGBA32, mipCount = 1;
    uint32_t dataSize = 0, claimedBytes = 0;
    GLTextureSettings settings;

    static const char* GetTypeString() { return "Texture3D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(name, "m_Name", 1);
        transfer.Align();
        transfer.Transfer(width, "m_Width", 16);
        transfer.Transfer(height, "m_Height", 16);
        transfer.Transfer(depth, "m_Depth", 16);
        transfer.Transfer(format, "m_Format");
        transfer.Transfer(mipCount, "m_MipCount", 16);
        transfer.Align();
        transfer.Transfer(dataSize, "m_DataSize", 16);
        transfer.Transfer(settings, "m_TextureSettings");
        transfer.TransferTypeless(&claimedBytes, "image data");
        transfer.TransferTypelessData(0, nullptr);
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
    Texture2DRecord record;
    record.version = 1;
    record.imageSize = int32_t(CalculateImageMipMapSize(100, 60, kTexFormatRGBA32, 7));
    record.pixels.assign(size_t(record.imageSize), 0x42);
    dynamic_array<uint8_t> bytes = WriteStoredLayout(record);
    TypeTree stored;
    BuildStoredLayoutTree(record, stored);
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

// A 100 x 60 texture with mip levels records the chain of its device size: 8 levels (128 x 64) where
// that size is restricted, 7 where it is not. Either record loads under either caps, with its
// images; one level past the longer chain is still refused.
TEST_F(Texture2DTransfer, AMipChainRecordedUnderOtherNonPowerOfTwoSupportLoads)
{
    struct Case
    {
        int32_t writerSupport, readerSupport, recordedMips;
    };
    const Case cases[] = {{1, 2, 8}, {2, 1, 7}, {1, 1, 8}, {2, 2, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("written under " + std::to_string(c.writerSupport) + ", read under " + std::to_string(c.readerSupport));
        UseCaps(kGraphicsCapsProfileIOSES3, c.writerSupport);
        Texture2D* source = MakeFilled(100, 60, kTexFormatRGBA32, Texture2D::kMipMapsWanted);
        ASSERT_EQ(source->GetMipLevelCount(), c.recordedMips);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(*source, bytes);
        UseCaps(kGraphicsCapsProfileIOSES3, c.readerSupport);
        Texture2D* copy = NewTexture();
        LogCapture log;
        ReadObjectFromVector(*copy, bytes);
        EXPECT_TRUE(log.Messages().empty()) << log.Messages()[0].message;
        ASSERT_NE(copy->GetTextureData(), nullptr);
        EXPECT_EQ(copy->GetMipLevelCount(), c.recordedMips);
        EXPECT_EQ(copy->GetGLWidth(), c.readerSupport == 2 ? 100 : 128);
        ASSERT_EQ(copy->GetTextureData()->GetImagesByteSize(), source->GetTextureData()->GetImagesByteSize());
        EXPECT_EQ(std::memcmp(copy->GetTextureData()->GetData().data(), source->GetTextureData()->GetData().data(),
                              size_t(source->GetTextureData()->GetImagesByteSize())),
                  0);

        // Mip count at offset 20 (an empty name): nine levels exceed any device's chain of 100 x 60.
        int32_t nine = 9;
        std::memcpy(bytes.data() + 20, &nine, 4);
        Texture2D* refused = NewTexture();
        LogCapture refusal;
        ReadObjectFromVector(*refused, bytes);
        EXPECT_EQ(refused->GetTextureData(), nullptr);
    }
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

// Textures whose sizes claim hundreds of mebibytes that their ~200 bytes neither store nor stream
// as stated, read as a file the loader names: each is refused with one message naming the texture
// (its control bytes escaped) and the file, leaves the texture as it was, and makes the resident
// size grow by no more than the file. A streamed texture whose stream states its images' size is
// taken, holding the images' description without a block for them.
TEST_F(Texture2DTransfer, HostileSizesAreRefusedNamingTextureAndFileWithoutAllocatingThem)
{
    const char kPath[] = "/data/Hostile.asset";
    const char kName[] = "Hostile\x1B[2J\n";
    const char kShown[] = "Texture 'Hostile\\x1B[2J\\x0A' in '/data/Hostile.asset' is not loaded: ";
    const char kShown3D[] = "Texture3D 'Hostile\\x1B[2J\\x0A' in '/data/Hostile.asset' is not loaded: ";
    const int32_t kEdge = 4096, kImage = kEdge * kEdge * 4;
    // Six 4096 x 4096 RGBA32 images, 384 MiB, claimed by a readable texture that stores none.
    auto sixImages = [&](bool cube) {
        Texture2DRecord record;
        record.name = kName;
        record.width = record.height = kEdge;
        record.imageSize = kImage;
        record.imageCount = 6;
        record.cube = cube;
        return record;
    };
    auto streamed = [](Texture2DRecord record, uint64_t size) {
        record.stream.m_Source = "hostile.resource";
        record.stream.m_Offset = 0;
        record.stream.m_Size = size;
        return record;
    };
    Texture3DRecord volume;
    volume.name = kName;
    volume.width = volume.height = volume.depth = 512;
    volume.dataSize = volume.claimedBytes = 512u * 512u * 512u * 4u;

    const Texture2DRecord flat = sixImages(false);
    const Texture2DRecord cube = sixImages(true);
    const Texture2DRecord short16 = streamed(flat, 16), huge = streamed(flat, uint64_t(1) << 40);
    const Texture2DRecord exact = streamed(flat, uint64_t(kImage) * 6);
    struct Case
    {
        const char* what;
        int classID;
        const Texture2DRecord* record;  // null: the volume
        std::string message;            // empty: the record is taken
    };
    const std::string claim = kShown + ("it claims 6 images of " + std::to_string(kImage) + " bytes, ");
    const Case cases[] = {
        {"a readable texture storing and streaming none", kClassID_Texture2D, &flat, claim + "but stores and streams none"},
        {"a stream of 16 bytes for them", kClassID_Texture2D, &short16, claim + "but its stream holds 16"},
        {"a stream of 2^40 bytes for them", kClassID_Texture2D, &huge, claim + "but its stream holds 1099511627776"},
        {"a cube map of six such faces storing none", kClassID_Cubemap, &cube, claim + "but stores and streams none"},
        {"a volume of 512 MiB stored in none", kClassID_Texture3D, nullptr, std::string(kShown3D) + "its stored voxel data"},
        {"a stream of exactly their size", kClassID_Texture2D, &exact, ""},
    };

    // The first pass warms the code and the log's own buffers; the second one is measured.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            Texture2DRecord record = c.record != nullptr ? *c.record : Texture2DRecord();
            dynamic_array<uint8_t> bytes = c.record != nullptr ? WriteStoredLayout(record) : WriteStoredLayout(volume);
            ASSERT_LT(bytes.size(), 512u);
            Texture* target = NewTextureOfClass<Texture>(c.classID);
            SharedTextureData* before = nullptr;
            if (c.classID == kClassID_Texture3D)
                ASSERT_TRUE(static_cast<Texture3D*>(target)->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
            else
            {
                ASSERT_TRUE(static_cast<Texture2D*>(target)->InitTexture(4, 4, kTexFormatAlpha8, 0, c.classID == kClassID_Cubemap ? 6 : 1));
                before = static_cast<Texture2D*>(target)->GetTextureData();
            }
            LogCapture log;
            const long grown = ReadAsNamedFile(*target, bytes, kPath);
            ASSERT_GE(grown, 0);
            // Pages are the unit of residence: a few of them hold the allocator's bookkeeping.
            if (pass == 1)
            {
                EXPECT_LE(grown, long(bytes.size()) + 64 * 1024) << grown / 1024 << " KiB";
            }
            EXPECT_EQ(log.Text().find('\x1B'), std::string::npos) << log.Text();
            if (c.message.empty())
            {
                EXPECT_TRUE(log.Messages().empty()) << log.Text();
                Texture2D& taken = *static_cast<Texture2D*>(target);
                EXPECT_EQ(taken.GetStoredWidth(), kEdge);
                ASSERT_NE(taken.GetTextureData(), nullptr);
                EXPECT_EQ(taken.GetTextureData()->GetImageCount(), 6);
                EXPECT_FALSE(taken.GetTextureData()->HoldsImages());
                // Its pixels are the upload's: pixel access finds no data rather than reading a block.
                ColorRGBA32 pixel;
                EXPECT_FALSE(taken.GetPixels32(0, 0, 1, 1, 0, &pixel, 0));
                continue;
            }
            int refusals = 0;
            for (const LogCapture::Message& message : log.Messages())
                refusals += message.message.find(c.message) != std::string::npos ? 1 : 0;
            EXPECT_EQ(refusals, 1) << log.Text();
            EXPECT_EQ(target->GetStoredWidth(), c.classID == kClassID_Texture3D ? 2 : 4);
            if (before != nullptr)
            {
                EXPECT_EQ(static_cast<Texture2D*>(target)->GetTextureData(), before);
            }
        }
}
}
