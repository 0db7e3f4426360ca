// The realtime-GI data files: block names and platform suffixes, the open with its archive retry
// and message, each reader on good, old, cut and lying blocks (lengths checked against the bytes
// left, a cut "caw" refused), and the paged stream's choice between its window and a direct read.
#include <cstring>
#include "Runtime/Foundation/Utilities/PathUtilities.h"
#include "Runtime/Lighting/GI/GIFileOpen.h"
#include "Runtime/Lighting/GI/VexelGeoStream.h"
#include "Runtime/Serialization/FileSystem/FileAccessor.h"
#include "tests/Lighting/GI/GITestSupport.h"

namespace
{
class GIDataFileTest : public GITest
{
};

Hash128 BytesKey()
{
    Hash128 key;
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = uint8_t(i);
    std::memcpy(key.u64, bytes, 16);
    return key;
}

TEST_F(GIDataFileTest, BlockNamesCarryTheKeyAndThePlatformSuffix)
{
    EXPECT_EQ(GetGIBlockName(BytesKey(), "iws"), "00/000102030405060708090a0b0c0d0e0f.iws.neo");
    EXPECT_EQ(GetGIBlockName(BytesKey(), "vis"), "00/000102030405060708090a0b0c0d0e0f.vis");
    EXPECT_EQ(GetGIBlockName(BytesKey(), "rpc", 1), "00/000102030405060708090a0b0c0d0e0f.rpc.sse");
    const struct
    {
        int32_t platform;
        const char* suffix;
    } cases[] = {{-1, "neo"}, {0, "ref"}, {1, "sse"}, {2, "nil"}, {3, "ps3"}, {4, "nil"}, {5, "neo"}, {6, "nil"}, {99, "nil"}};
    for (const auto& c : cases)
        EXPECT_STREQ(GetGIPlatformSuffix(c.platform), c.suffix) << c.platform;
}

TEST_F(GIDataFileTest, AnArchiveFolderRetriesInItsLightmapsFolder)
{
    std::string retry;
    ASSERT_TRUE(GetGIRetryFolder("archive:/B/GI/Forest", retry));
    EXPECT_EQ(retry, "archive:/B/Lightmaps");
    EXPECT_EQ(JoinPath("archive:/B/GI/Forest", "3f/x.vis"), "archive:/B/GI/Forest/3f/x.vis");
    EXPECT_EQ(JoinPath(retry, "3f/x.vis"), "archive:/B/Lightmaps/3f/x.vis");
    EXPECT_FALSE(GetGIRetryFolder("/data/GI/Forest", retry));

    FileAccessor file;
    EXPECT_FALSE(OpenGIFile(file, Folder(), "3f/x.vis", 0));
    EXPECT_EQ(CountLogged("Failed opening GI file: '3f/x.vis'."), 1u);
    EXPECT_FALSE(OpenGIFile(file, Folder(), "3f/x.vis", kGIFileOpenQuiet));
    EXPECT_EQ(CountLogged("Failed opening GI file"), 1u) << "quiet: no second message";
}

TEST_F(GIDataFileTest, ReadersRefuseOldCutAndLyingBlocks)
{
    const Hash128 key = Key(0x3F);
    const GISystemDescription system = FloorStrip(key, 4);
    WriteSystem(key, system);
    {
        RadiosityData loaded;
        EXPECT_TRUE(ReadInputWorkspaceBlock(loaded.inputWorkspace, Folder(), key, -1, false));
        EXPECT_TRUE(ReadVisibilityBlock(loaded.visibilityData, Folder(), key, false));
        EXPECT_TRUE(ReadSystemCoreBlock(loaded.systemCore, Folder(), key, -1, false));
        EXPECT_TRUE(ReadRGBXTextureBlock(loaded.rgbxTexture, Folder(), key, false));
        EXPECT_TRUE(ReadChartMapBlock(loaded.chartMap, Folder(), key, false));
        EXPECT_TRUE(ReadMaterialDataBlock(loaded.materialData, Folder(), key, false));
        ASSERT_NE(loaded.visibilityData, nullptr);
        EXPECT_EQ(loaded.visibilityData->length, 32);
        EXPECT_EQ(loaded.visibilityData->Bytes()[31], 7);
        EXPECT_EQ(loaded.chartMap->width, 4);
        EXPECT_EQ(loaded.rgbxTexture->GetTexels()[3], 0x80808003u);
        EXPECT_EQ(GIKit::GetNumberOfPointsInInputWorkspace(loaded.inputWorkspace), 4);
        FreeRadiosityData(loaded);
    }

    // Each broken block: its bytes, the reader, and the message it must give.
    auto patched = [&](const char* tag, size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = MakeGIBlockBytes(tag, system);
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    auto cut = [&](const char* tag, size_t bytesLeft) {
        std::vector<uint8_t> bytes = MakeGIBlockBytes(tag, system);
        bytes.resize(bytesLeft);
        return bytes;
    };
    struct Case
    {
        const char* what;
        const char* tag;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"version 15", "iws", patched("iws", 4, 15)},
        {"negative section length", "iws", patched("iws", 8 + 16 + 4, -1)},
        {"section longer than the file", "rsc", patched("rsc", 8 + 48 + 4, 1 << 30)},
        {"negative visibility length", "vis", patched("vis", 0, -5)},
        {"visibility longer than the file", "vis", patched("vis", 0, 1000)},
        {"chart map larger than the file", "ecm", patched("ecm", 0, 1 << 20)},
        {"cut material data", "caw", cut("caw", MakeGIBlockBytes("caw", system).size() - 3)},
        {"cut system core", "rsc", cut("rsc", 40)},
    };
    for (const Case& c : cases)
    {
        const Hash128 broken = Key(0x77, uint64_t(&c - cases));
        const std::string name = GetGIBlockName(broken, c.tag);
        WriteBlock(name, c.bytes);
        const size_t before = CountLogged("Failed reading from: '" + name + "'.");
        RadiosityData loaded;
        bool ok = true;
        const std::string tag = c.tag;
        if (tag == "iws")
            ok = ReadInputWorkspaceBlock(loaded.inputWorkspace, Folder(), broken, -1, false);
        else if (tag == "rsc")
            ok = ReadSystemCoreBlock(loaded.systemCore, Folder(), broken, -1, false);
        else if (tag == "vis")
            ok = ReadVisibilityBlock(loaded.visibilityData, Folder(), broken, false);
        else if (tag == "ecm")
            ok = ReadChartMapBlock(loaded.chartMap, Folder(), broken, false);
        else if (tag == "caw")
            ok = ReadMaterialDataBlock(loaded.materialData, Folder(), broken, false);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(CountLogged("Failed reading from: '" + name + "'."), before + 1) << c.what;
        EXPECT_EQ(loaded.inputWorkspace, nullptr);
        EXPECT_EQ(loaded.systemCore, nullptr);
        FreeRadiosityData(loaded);
    }
}

TEST_F(GIDataFileTest, EmptyPositionsAndAnEmptyChartMapRead)
{
    const Hash128 key = Key(0x10);
    const uint32_t zero[2] = {0, 0};
    WriteBlock(GetGIBlockName(key, "pos"), std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(zero), reinterpret_cast<const uint8_t*>(zero) + 4));
    WriteBlock(GetGIBlockName(key, "ecm"), std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(zero), reinterpret_cast<const uint8_t*>(zero) + 8));
    ProbeSetPositions* positions = nullptr;
    ASSERT_TRUE(ReadProbeSetPositionsBlock(positions, Folder(), key, false));
    EXPECT_TRUE(positions->empty());
    FreeProbeSetPositions(positions);
    GIImage* image = nullptr;
    ASSERT_TRUE(ReadChartMapBlock(image, Folder(), key, false));
    EXPECT_EQ(image->texels, nullptr);
    FreeGIImage(image);
    EXPECT_EQ(CountLogged("Failed"), 0u);
}

TEST_F(GIDataFileTest, StreamReadsAcrossAPageDirectlyAndInsideOneThroughItsWindow)
{
    std::vector<uint8_t> bytes(3 * 4096);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    WriteBlock("pages.bin", bytes);
    FileAccessor file;
    ASSERT_TRUE(file.OpenPath(JoinPath(Folder(), "pages.bin").c_str(), kFileOpenRead, 0));
    VexelGeoStream stream(file);
    uint8_t out[10];
    ASSERT_TRUE(stream.SetPosition(4090));
    ASSERT_EQ(stream.Read(out, 1, 10), 10u);
    EXPECT_EQ(stream.GetWindowBytes(), 0) << "a range crossing its page is read directly";
    EXPECT_EQ(std::memcmp(out, bytes.data() + 4090, 10), 0);
    ASSERT_TRUE(stream.SetPosition(4100));
    ASSERT_EQ(stream.Read(out, 2, 5), 5u);
    EXPECT_EQ(stream.GetWindowStart(), 4096);
    EXPECT_EQ(stream.GetWindowBytes(), 4096);
    EXPECT_EQ(std::memcmp(out, bytes.data() + 4100, 10), 0);
    EXPECT_EQ(stream.GetPosition(), 4110);
    // Past the end: a short read drops the ok flag for good.
    ASSERT_TRUE(stream.SetPosition(int64_t(bytes.size()) - 4));
    EXPECT_EQ(stream.Read(out, 2, 4), 2u);
    EXPECT_FALSE(stream.IsOk());
    EXPECT_EQ(stream.Read(out, 1, 0), 0u);
    EXPECT_FALSE(stream.SetPosition(-1));
    EXPECT_EQ(stream.GetLength(), int64_t(bytes.size()));
    file.Close();
}
}
