#include <gtest/gtest.h>
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "tests/Objects/ObjectTestSupport.h"

namespace
{
    class TagManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemManager, kRegisterLocking));
            ASSERT_NE(tags, nullptr);
            tags->SetDefaultValues();
        }
        void TearDown() override { Object::DeleteObject(tags); }

        // Writes the stored form of a tag manager: user tags, 32 layer names, sorting layers.
        template<class Writer>
        static void WriteStored(Writer&& write, dynamic_array<uint8_t>& bytes)
        {
            MemoryCacheWriter cache(bytes);
            StreamedDataWriter writer;
            writer.SetupWrite(cache);
            write(writer);
            writer.CompleteWriting();
        }

        void Read(dynamic_array<uint8_t>& bytes)
        {
            MemoryCacheReader cache(bytes);
            StreamedDataReader reader;
            reader.SetupRead(cache, 0, bytes.size());
            tags->Transfer(reader);
        }

        TagManager* tags = nullptr;
    };

    typedef std::vector<EngineString, StlLabelAllocator<EngineString, kMemSTL>> Strings;
}

TEST_F(TagManagerTest, ResetHoldsTheBuiltInTagsAndLayers)
{
    EXPECT_EQ(tags->StringToTag("Player"), 6);
    EXPECT_EQ(tags->StringToTag("Untagged"), 0);
    EXPECT_EQ(tags->StringToTag("GameController"), 7);
    EXPECT_EQ(tags->StringToTag("Nobody"), -1);
    EXPECT_EQ(tags->TagToString(4), "");
    EXPECT_EQ(tags->TagToString(5), "MainCamera");
    EXPECT_EQ(tags->LayerFromName("Water"), 4);
    EXPECT_EQ(tags->LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(tags->LayerToName(3), "");
    EXPECT_TRUE(tags->IsLeafAsset());
    ASSERT_EQ(tags->GetSortingLayers().size(), 1u);
    EXPECT_EQ(tags->GetSortingLayers()[0].name, "Default");
}

TEST_F(TagManagerTest, LayerIndexOutOfBoundsIsReported)
{
    LogCapture log;
    EXPECT_EQ(tags->LayerToName(32), "");
    EXPECT_EQ(tags->LayerToName(-1), "");
    EXPECT_EQ(log.Count("Layer index out of bounds"), 2);
}

TEST_F(TagManagerTest, RoundTripKeepsTagsLayersAndSortingLayers)
{
    tags->RegisterTag(20000, "Enemy");
    tags->RegisterTag(20001, "Pickup");
    tags->RegisterTag(30001, "CodeOnly"); // beyond the stored range: not written
    tags->RegisterLayer(8, "Ground");
    tags->RegisterLayer(31, "Last");

    dynamic_array<uint8_t> bytes(kMemTempJobAlloc);
    WriteStored([&](StreamedDataWriter& writer) { tags->Transfer(writer); }, bytes);

    TagManager* copy = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemManager, kRegisterLocking));
    MemoryCacheReader cache(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cache, 0, bytes.size());
    copy->Transfer(reader);

    EXPECT_EQ(copy->StringToTag("Enemy"), 20000);
    EXPECT_EQ(copy->StringToTag("Pickup"), 20001);
    EXPECT_EQ(copy->StringToTag("CodeOnly"), -1);
    EXPECT_EQ(copy->StringToTag("Player"), 6);
    EXPECT_EQ(copy->LayerToName(8), "Ground");
    EXPECT_EQ(copy->LayerToName(31), "Last");
    EXPECT_EQ(copy->LayerFromName("Ground"), 8);
    EXPECT_EQ(copy->LayerToName(0), "Default");
    ASSERT_EQ(copy->GetSortingLayers().size(), 1u);
    EXPECT_EQ(copy->GetSortingLayers()[0].uniqueID, 0u);

    // Written again, the copy gives the same bytes.
    dynamic_array<uint8_t> again(kMemTempJobAlloc);
    WriteStored([&](StreamedDataWriter& writer) { copy->Transfer(writer); }, again);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);
    Object::DeleteObject(copy);
}

TEST_F(TagManagerTest, ReadingSkipsEmptyTagsAndKeepsBuiltInLayerNames)
{
    Strings storedTags = {"First", "", "Third"};
    Strings storedLayers(32);
    storedLayers[0] = "Renamed";
    storedLayers[9] = "Water";
    TagManager::SortingLayers sorting;
    dynamic_array<uint8_t> bytes(kMemTempJobAlloc);
    WriteStored([&](StreamedDataWriter& writer) {
        writer.Transfer(storedTags, "tags");
        writer.Transfer(storedLayers, "layers");
        writer.Transfer(sorting, "m_SortingLayers");
    }, bytes);

    LogCapture log;
    Read(bytes);
    EXPECT_EQ(tags->StringToTag("First"), 20000);
    EXPECT_EQ(tags->StringToTag("Third"), 20001);
    EXPECT_EQ(tags->LayerToName(0), "Default");
    EXPECT_EQ(log.Count("Default GameObject BitMask: Water already registered"), 1);
    EXPECT_EQ(tags->LayerToName(9), "Water");
    EXPECT_EQ(tags->LayerFromName("Water"), 4);
    // An empty list gets the default sorting layer back.
    ASSERT_EQ(tags->GetSortingLayers().size(), 1u);
    EXPECT_EQ(tags->GetSortingLayers()[0].name, "Default");
}

TEST_F(TagManagerTest, SortingLayerValuesAreRelativeToDefault)
{
    struct Case { std::vector<uint32_t> ids; std::vector<int> values; };
    const Case cases[] = {
        {{5, 0, 7}, {-1, 0, 1}},
        {{5, 7}, {1, 2}}, // no default stored: "Default" goes in front
    };
    for (const Case& c : cases)
    {
        Strings none;
        TagManager::SortingLayers sorting;
        for (uint32_t id : c.ids)
        {
            SortingLayerEntry entry;
            entry.name = id == 0 ? "Default" : "Layer";
            entry.uniqueID = id;
            sorting.push_back(entry);
        }
        dynamic_array<uint8_t> bytes(kMemTempJobAlloc);
        WriteStored([&](StreamedDataWriter& writer) {
            writer.Transfer(none, "tags");
            writer.Transfer(none, "layers");
            writer.Transfer(sorting, "m_SortingLayers");
        }, bytes);
        Read(bytes);
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(c.ids[i]), c.values[i]) << "uniqueID " << c.ids[i];
        EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(0), 0);
        EXPECT_EQ(tags->GetSortingLayerValueFromUniqueID(99), 0);
        EXPECT_EQ(tags->GetSortingLayers()[size_t(tags->GetDefaultSortingLayerIndex())].uniqueID, 0u);
    }
}
