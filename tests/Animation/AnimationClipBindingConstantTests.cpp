// The clip's binding table: its type tree, its stream layout in both byte orders (a big-endian file
// as a device of that order writes it), reads over a table that held more, and remapping.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "tests/Animation/ClipFormatTestSupport.h"
#include "tests/Common/TypeTreeDescription.h"

using namespace ClipFormatTest;

namespace
{
    GenericBinding Binding(uint32_t path, uint32_t attribute, InstanceID script, uint16_t classID, uint8_t customType, uint8_t isPPtrCurve)
    {
        GenericBinding b;
        b.path = path;
        b.attribute = attribute;
        b.script = script;
        b.classID = classID;
        b.customType = customType;
        b.isPPtrCurve = isPPtrCurve;
        return b;
    }

    // A transform rotation with a script, a generic animator channel (class 95, custom type 8,
    // channel 154 of the 155) and an object-reference binding; two reference targets.
    AnimationClipBindingConstant SampleTable()
    {
        AnimationClipBindingConstant table;
        table.genericBindings.push_back(Binding(0x11223344u, 2, 16, 4, 0, 0));
        table.genericBindings.push_back(Binding(0xAABBCCDDu, 154, 0, 95, 8, 0));
        table.genericBindings.push_back(Binding(0x01020304u, 0x0BADF00Du, 0, 212, 23, 1));
        table.pptrCurveMapping.push_back(PPtr<Object>(42));
        table.pptrCurveMapping.push_back(PPtr<Object>(44));
        return table;
    }

    // SampleTable as a big-endian device stores it, byte for byte.
    const uint8_t kBigEndianSample[] = {
        0x00, 0x00, 0x00, 0x03,                                                 // three bindings
        0x11, 0x22, 0x33, 0x44, 0x00, 0x00, 0x00, 0x02,                         // path, attribute
        0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // script 16
        0x00, 0x04, 0x00, 0x00,                                                 // class 4, custom 0, numeric
        0xAA, 0xBB, 0xCC, 0xDD, 0x00, 0x00, 0x00, 0x9A,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x5F, 0x08, 0x00,                                                 // class 95, channel binding
        0x01, 0x02, 0x03, 0x04, 0x0B, 0xAD, 0xF0, 0x0D,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0xD4, 0x17, 0x01,                                                 // class 212, custom 23, reference
        0x00, 0x00, 0x00, 0x02,                                                 // two targets
        0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };

    dynamic_array<uint8_t> Fixture(const uint8_t* bytes, size_t size)
    {
        dynamic_array<uint8_t> out(kMemTempAlloc);
        out.assign(bytes, bytes + size);
        return out;
    }

    // The table read back by the streamed reader and the matching reader from the writer's bytes.
    void ExpectRoundTrip(AnimationClipBindingConstant table, AnimationClipBindingConstant streamed, AnimationClipBindingConstant matched)
    {
        dynamic_array<uint8_t> bytes = WriteStream(table);
        StoredBytes layout(false);
        layout.Record(table);
        ASSERT_EQ(bytes.size(), layout.Bytes().size());
        EXPECT_EQ(std::memcmp(bytes.data(), layout.Bytes().data(), bytes.size()), 0);
        TypeTree tree;
        BuildTree(table, tree);
        EXPECT_TRUE(ReadStream<StreamedDataReader>(streamed, bytes));
        EXPECT_TRUE(MatchRead(matched, bytes, tree));
        ExpectSameRecord(table, streamed);
        ExpectSameRecord(table, matched);
    }
}

TEST(AnimationClipBindingConstant, TypeTreeHasTheStoredNodes)
{
    TypeTree tree;
    AnimationClipBindingConstant table;
    BuildTree(table, tree);
    const std::string reference = "PPtr<Object>(m_FileID:int[1],m_PathID:SInt64[1])";
    EXPECT_EQ(DescribeTypeTree(tree),
              "Base:AnimationClipBindingConstant(genericBindings:vector(Array:Array(size:int,data:GenericBinding(path:unsigned int,"
              "attribute:unsigned int,script:" + reference + ",classID:UInt16,customType:UInt8,isPPtrCurve:UInt8))),"
              "pptrCurveMapping:vector(Array:Array(size:int,data:" + reference + ")))");
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "genericBindings.Array.data").GetNode().m_ByteSize, 24);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "genericBindings.Array.data.classID").GetNode().m_ByteSize, 2);
    EXPECT_EQ(TypeTree::FindNodeByPath(tree.Root(), "genericBindings.Array.data.customType").GetNode().m_ByteSize, 1);
}

TEST(AnimationClipBindingConstant, ReadWriteAndRemap)
{
    RunChecks({
        {"an empty table writes two zero counts and reads back empty",
         [] {
             AnimationClipBindingConstant empty;
             dynamic_array<uint8_t> bytes = WriteStream(empty);
             ASSERT_EQ(bytes.size(), 8u);
             for (uint8_t byte : bytes)
                 EXPECT_EQ(byte, 0);
             ExpectRoundTrip(empty, SampleTable(), SampleTable());
         }},
        {"a binding of class 95 with custom type 8 keeps its channel index",
         [] {
             AnimationClipBindingConstant table;
             table.genericBindings.push_back(Binding(0x5EEDu, 154, 0, 95, 8, 0));
             ExpectRoundTrip(table, AnimationClipBindingConstant(), AnimationClipBindingConstant());
             ExpectRoundTrip(SampleTable(), AnimationClipBindingConstant(), AnimationClipBindingConstant());
         }},
        {"a big-endian file gives the same table through the swapped reader",
         [] {
             dynamic_array<uint8_t> big = Fixture(kBigEndianSample, sizeof(kBigEndianSample));
             StoredBytes layout(true);
             layout.Record(SampleTable());
             ASSERT_EQ(layout.Bytes().size(), big.size());
             EXPECT_EQ(std::memcmp(layout.Bytes().data(), big.data(), big.size()), 0);
             AnimationClipBindingConstant swapped, matched;
             EXPECT_TRUE(ReadStream<SwappedStreamedDataReader>(swapped, big, kSwapEndianess));
             ExpectSameRecord(SampleTable(), swapped);
             TypeTree tree;
             BuildTree(matched, tree);
             EXPECT_TRUE(MatchRead(matched, big, tree, kSwapEndianess));
             ExpectSameRecord(SampleTable(), matched);
         }},
        {"a shorter stored array shrinks the table's",
         [] {
             AnimationClipBindingConstant stored;
             stored.genericBindings.push_back(Binding(7, 1, 0, 4, 0, 0));
             ExpectRoundTrip(stored, SampleTable(), SampleTable());
         }},
        {"a table read into arrays without memory takes the reader's label",
         [] {
             AnimationClipBindingConstant table = SampleTable();
             dynamic_array<uint8_t> bytes = WriteStream(table);
             AnimationClipBindingConstant read;
             EXPECT_EQ(read.genericBindings.get_label(), kMemDynamicArray);
             EXPECT_TRUE(ReadStream<StreamedDataReader>(read, bytes));
             EXPECT_EQ(read.genericBindings.get_label(), kMemAnimation);
             EXPECT_EQ(read.genericBindings.size(), 3u);
         }},
        {"a stored count beyond the bytes reads nothing past them",
         [] {
             dynamic_array<uint8_t> bytes = Fixture(kBigEndianSample, 40);
             AnimationClipBindingConstant swapped = SampleTable();
             EXPECT_FALSE(ReadStream<SwappedStreamedDataReader>(swapped, bytes, kSwapEndianess));
             EXPECT_LE(swapped.genericBindings.size(), 3u);
         }},
        {"the remapper changes only the scripts and the reference targets",
         [] {
             AnimationClipBindingConstant table = SampleTable();
             TableRemapFunctor functor;
             functor.table = {{16, 116}, {42, 142}, {0, 0}};
             PPtrRemapper remapper(functor, true);
             remapper.Transfer(table, "m_ClipBindingConstant");
             ASSERT_EQ(functor.seen.size(), 5u);
             for (const auto& seen : functor.seen)
                 EXPECT_EQ(seen.second, kNoTransferFlags);
             AnimationClipBindingConstant expected = SampleTable();
             expected.genericBindings[0].script = 116;
             expected.pptrCurveMapping[0] = PPtr<Object>(142);
             ExpectSameRecord(expected, table);
             // Without write-back the functor only looks.
             TableRemapFunctor looking;
             looking.table = {{116, 1}};
             PPtrRemapper observer(looking, false);
             observer.Transfer(table, "m_ClipBindingConstant");
             ExpectSameRecord(expected, table);
         }},
    });
}
