// The kit's core readers: magic and version, the sections each load mask keeps, and bad input
// (negative, oversized and cut lengths) failing without leaving a block allocated; the RGBX
// texture stream with its unknown chunks and wrong form type.
#include "tests/Platform/GIKit/GIKitTestSupport.h"
#include <string>

using namespace GIKit;
using GIKitTest::KitFixture;
using GIKitTest::MakeGuid;


class GIKitReaders : public KitFixture
{
};

namespace
{
std::vector<std::string> s_Printed;
void RecordPrint(const char* text) { s_Printed.push_back(text); }

std::vector<uint8_t> WorkspaceBytes(uint32_t version, int32_t secondLength = 4)
{
    MemoryStream stream;
    const Guid guid = MakeGuid(1, 2);
    WriteCoreHeader(stream, version, &guid, sizeof(guid));
    const uint8_t bytes[64] = {1, 2, 3, 4};
    for (int i = 0; i < 5; ++i)
        WriteSection(stream, uint16_t(kSectionInputPoints + i), 5, bytes, i == 1 ? secondLength : 4);
    return stream.GetBytes();
}

std::vector<uint8_t> MaterialBytes()
{
    MemoryStream stream;
    const Guid guid = MakeGuid(3);
    WriteCoreHeader(stream, kMaterialDataVersion, &guid, sizeof(guid));
    const uint8_t bytes[32] = {9};
    WriteSection(stream, 0x3FF, 5, bytes, 8);
    WriteSection(stream, kSectionMaterialIds, 5, bytes, 8);
    WriteSection(stream, kSectionMaterialGuids, 5, bytes, 32);
    return stream.GetBytes();
}

// Overwrites the 32-bit length of the n-th section (0-based) after a header of headerSize bytes.
void PatchSectionLength(std::vector<uint8_t>& bytes, size_t headerSize, int n, int32_t length)
{
    size_t offset = 8 + headerSize;
    for (int i = 0; i < n; ++i)
    {
        int32_t existing;
        std::memcpy(&existing, bytes.data() + offset + 4, 4);
        offset += 8 + size_t(existing);
    }
    std::memcpy(bytes.data() + offset + 4, &length, 4);
}
}

TEST_F(GIKitReaders, InputWorkspaceLoadsEverySectionAndRefusesBadVersionsAndLengths)
{
    {
        std::vector<uint8_t> bytes = WorkspaceBytes(kInputWorkspaceVersion);
        MemoryStream stream(bytes.data(), bytes.size());
        InputWorkspace* workspace = ReadInputWorkspace(stream, kLoadAll);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(workspace->guid, MakeGuid(1, 2));
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NE(workspace->sections[i].data, nullptr);
            EXPECT_EQ(workspace->sections[i].type, kSectionInputPoints + i);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(workspace->sections[i].data) % 16, 0u);
        }
        FreeInputWorkspace(workspace);
    }
    struct Case
    {
        const char* what;
        uint32_t version;
        int32_t secondLength;
        size_t cut;  // bytes dropped from the end
    };
    const Case cases[] = {
        {"version 15", 15, 4, 0},
        {"negative length", kInputWorkspaceVersion, -4, 0},
        {"length past the end", kInputWorkspaceVersion, 0x7FFFFFF0, 0},
        {"cut in the last section", kInputWorkspaceVersion, 4, 2},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = WorkspaceBytes(c.version);
        if (c.secondLength != 4)
            PatchSectionLength(bytes, sizeof(Guid), 1, c.secondLength);
        bytes.resize(bytes.size() - c.cut);
        MemoryStream stream(bytes.data(), bytes.size());
        const int64_t before = allocator.GetTotalAllocationCount();
        EXPECT_EQ(ReadInputWorkspace(stream, kLoadAll), nullptr) << c.what;
        EXPECT_EQ(allocator.GetLiveBlockCount(), 0) << c.what;
        if (c.version != kInputWorkspaceVersion)
        {
            EXPECT_EQ(allocator.GetTotalAllocationCount(), before) << "a wrong version allocates nothing";
        }
    }
}

TEST_F(GIKitReaders, MaterialDataSkipsItsFirstSectionAndFailsWhenCut)
{
    std::vector<uint8_t> bytes = MaterialBytes();
    {
        MemoryStream stream(bytes.data(), bytes.size());
        ClusterAlbedoWorkspaceMaterialData* data = ReadMaterialData(stream);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->skipped.data, nullptr);
        EXPECT_EQ(data->sections[0].type, kSectionMaterialIds);
        EXPECT_EQ(data->sections[1].length, 32);
        EXPECT_EQ(CalcMaterialGuidsLookupWorkspaceSize(data), 32);
        FreeMaterialData(data);
    }
    for (size_t cut : {size_t(1), size_t(20), size_t(40)})
    {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - std::ptrdiff_t(cut));
        MemoryStream stream(truncated.data(), truncated.size());
        EXPECT_EQ(ReadMaterialData(stream), nullptr) << "cut by " << cut;
    }
}

TEST_F(GIKitReaders, SystemCoreMaskFourKeepsSectionsOneAndThree)
{
    const std::vector<float> four(4, 1.0f);
    std::vector<uint8_t> bytes = GIKitTest::SystemCoreBytes(MakeGuid(5), 1, 1, four, four);
    MemoryStream stream(bytes.data(), bytes.size());
    RadSystemCore* core = ReadSystemCore(stream, 4);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->sections[0].type, kSectionTexelPositions);
    EXPECT_EQ(core->sections[1].data, nullptr);
    EXPECT_EQ(core->sections[1].type, 0);
    EXPECT_EQ(core->sections[2].type, kSectionTexelNormals);
    EXPECT_EQ(core->sections[3].data, nullptr);
    EXPECT_EQ(stream.GetPosition(), int64_t(bytes.size()));
    FreeSystemCore(core);

    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    MemoryStream cutStream(cut.data(), cut.size());
    EXPECT_EQ(ReadSystemCore(cutStream, 4), nullptr);
}

TEST_F(GIKitReaders, ProbeSetCoreReadsItsHeaderAndSections)
{
    MemoryStream writer;
    ProbeSetCoreHeader header;
    header.guid = MakeGuid(7, 8);
    header.probeCount = 2;
    WriteCoreHeader(writer, kProbeSetCoreVersion, &header, sizeof(header));
    const uint8_t bytes[8] = {};
    for (int i = 0; i < 6; ++i)
        WriteSection(writer, kSectionProbeData, 5, bytes, 8);
    MemoryStream stream(writer.GetBytes().data(), writer.GetBytes().size());
    RadProbeSetCore* core = ReadProbeSetCore(stream, kLoadAll);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->header.guid, MakeGuid(7, 8));
    EXPECT_EQ(core->header.probeCount, 2);
    EXPECT_EQ(core->sections[1].data, nullptr) << "the second section is always skipped";
    for (int i : {0, 2, 3, 4, 5})
        EXPECT_NE(core->sections[i].data, nullptr);
    FreeProbeSetCore(core);
}

TEST_F(GIKitReaders, RGBXTextureRoundTripsSkipsUnknownChunksAndRefusesOtherForms)
{
    s_Printed.clear();
    SetPrintFunction(&RecordPrint);
    const uint32_t texels[6] = {1, 2, 3, 4, 5, 6};
    {
        MemoryStream stream;
        RGBXTexture::Save(stream, 3, 2, texels);
        // An unknown chunk inside the form: the form's length grows by it.
        std::vector<uint8_t> bytes = stream.GetBytes();
        const uint8_t extra[12] = {'X', 'T', 'R', 'A', 4, 0, 0, 0, 9, 9, 9, 9};
        bytes.insert(bytes.end(), extra, extra + 12);
        uint32_t formLength;
        std::memcpy(&formLength, bytes.data() + 4, 4);
        formLength += 12;
        std::memcpy(bytes.data() + 4, &formLength, 4);
        MemoryStream input(bytes.data(), bytes.size());
        RGBXTexture* texture = CreateRGBXTexture();
        ASSERT_TRUE(texture->Load(input));
        EXPECT_EQ(texture->GetWidth(), 3);
        EXPECT_EQ(texture->GetHeight(), 2);
        EXPECT_EQ(std::vector<uint32_t>(texture->GetTexels(), texture->GetTexels() + 6), std::vector<uint32_t>(texels, texels + 6));
        texture->Release();
        ASSERT_EQ(s_Printed.size(), 1u);
        EXPECT_EQ(s_Printed[0], "Unknown block : XTRA\n");
    }
    {
        MemoryStream stream;
        RGBXTexture::Save(stream, 3, 2, texels);
        std::vector<uint8_t> bytes = stream.GetBytes();
        std::memcpy(bytes.data() + 8, "ITEX", 4);
        MemoryStream input(bytes.data(), bytes.size());
        RGBXTexture texture;
        EXPECT_FALSE(texture.Load(input));
        EXPECT_EQ(texture.GetTexels(), nullptr);
        EXPECT_EQ(s_Printed.back(), "Stream is not an RGBX texture object\n");
    }
    {
        MemoryStream stream;
        RGBXTexture::Save(stream, 3, 2, texels);
        std::vector<uint8_t> bytes = stream.GetBytes();
        bytes.resize(bytes.size() - 5);
        MemoryStream input(bytes.data(), bytes.size());
        RGBXTexture texture;
        EXPECT_FALSE(texture.Load(input));
        EXPECT_EQ(texture.GetTexels(), nullptr);
    }
    SetPrintFunction(nullptr);
}

TEST_F(GIKitReaders, WithoutAnAllocatorEveryReadFails)
{
    std::vector<uint8_t> bytes = WorkspaceBytes(kInputWorkspaceVersion);
    SetAllocator(nullptr);
    MemoryStream stream(bytes.data(), bytes.size());
    EXPECT_EQ(ReadInputWorkspace(stream, kLoadAll), nullptr);
    SetAllocator(&allocator);
    allocator.FailAllocationAfter(3);
    MemoryStream again(bytes.data(), bytes.size());
    EXPECT_EQ(ReadInputWorkspace(again, kLoadAll), nullptr) << "a section allocation fails midway";
    allocator.FailAllocationAfter(0);
}
