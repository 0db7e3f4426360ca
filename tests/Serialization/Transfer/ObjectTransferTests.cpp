#include <gtest/gtest.h>
#include <set>
#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/SerializedFile/SerializationTestClasses.h"

TEST(ObjectCopy, CopiesTheSerializedStateOfTheSameClassOnly)
{
    auto source = MakeTestObject<TestEverything>();
    auto destination = MakeTestObject<TestEverything>();
    auto other = MakeTestObject<TestOddSize>();
    source->SetName("Source");
    source->m_Words = {"x", "y"};
    source->m_Table = {{"k", 4}};
    source->m_Same = PPtr<Object>(other.get());
    CopySerializedData(*source, *destination);
    EXPECT_STREQ(destination->GetName(), "Source");
    EXPECT_EQ(destination->m_Words, source->m_Words);
    EXPECT_EQ(destination->m_Table, source->m_Table);
    // In memory, references keep their instance ids.
    EXPECT_EQ(destination->m_Same.GetInstanceID(), other->GetInstanceID());

    LogCapture log;
    other->m_A = 9;
    CopySerializedData(*source, *other);
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1);
    EXPECT_EQ(other->m_A, 9);
}

TEST(ObjectCopy, TypeTreeOfALiveObjectHasItsByteOffsets)
{
    auto object = MakeTestObject<TestOddSize>();
    TypeTree tree;
    GenerateTypeTree(*object, tree);
    EXPECT_STREQ(tree.Root().Name(), "Base");
    EXPECT_STREQ(tree.Root().Type(), "TestOddSize");
    const TypeTreeIterator b = TypeTree::FindNodeByPath(tree.Root(), "m_B");
    ASSERT_FALSE(b.IsNull());
    EXPECT_EQ(b.GetByteOffset(), int32_t(reinterpret_cast<uint8_t*>(&object->m_B) - reinterpret_cast<uint8_t*>(object.get())));
    EXPECT_EQ(tree.Root().GetNode().m_ByteSize, 3);
}

TEST(CollectPPtrs, FollowsStrongReferencesOnlyAndStopsAtCycles)
{
    auto a = MakeTestObject<TestEverything>();
    auto b = MakeTestObject<TestEverything>();
    auto weak = MakeTestObject<TestOddSize>();
    a->m_Strong = {PPtr<Object>(b.get())};
    b->m_Strong = {PPtr<Object>(a.get())};
    a->m_Same = PPtr<Object>(weak.get()); // not strong: not followed
    std::set<InstanceID> ids;
    CollectPPtrs(*a, ids);
    EXPECT_EQ(ids, (std::set<InstanceID>{a->GetInstanceID(), b->GetInstanceID()}));
}

TEST(BlobWriter, OffsetsAreSelfRelativeAndSizedByPlatform)
{
    {
        dynamic_array<uint8_t> blob;
        blob.resize_initialized(20, 0);
        BlobWriter writer(blob, 0, 9);
        EXPECT_FALSE(writer.UsesWideOffsets());
        writer.WriteAligned(12, nullptr, 16);
        EXPECT_EQ(blob.size(), 44u);
        BlobPtrInfo info{};
        writer.TransferPtr(false, &info, 4);
        EXPECT_EQ(info.where, size_t(BlobWriter::kNoTarget));
        int32_t stored = -1;
        std::memcpy(&stored, blob.data() + 32, 4);
        EXPECT_EQ(stored, 0);
        writer.TransferPtr(true, &info, 8);
        EXPECT_EQ(info.where, 36u);
        EXPECT_EQ(info.target, 48u);
        std::memcpy(&stored, blob.data() + 36, 4);
        EXPECT_EQ(stored, 12);
    }
    {
        dynamic_array<uint8_t> blob;
        BlobWriter writer(blob, 0, -2);
        EXPECT_TRUE(writer.UsesWideOffsets());
        writer.WriteAligned(16, nullptr, 8);
        BlobPtrInfo info{};
        writer.TransferPtr(true, &info, 8);
        const uint32_t payload[2] = {7, 8};
        writer.WriteAligned(8, payload, 8);
        writer.PopBlock();
        int64_t offset = 0;
        std::memcpy(&offset, blob.data(), 8);
        EXPECT_EQ(offset, 16);
        // A second pointer to an identical pointee folds onto the first when reduce copy is on.
        writer.SetReduceCopy(true);
        writer.TransferPtr(true, &info, 8);
        writer.WriteAligned(8, payload, 8);
        writer.PopBlock();
        writer.ReduceCopy(info, 8);
        EXPECT_EQ(blob.size(), 24u);
        std::memcpy(&offset, blob.data() + 8, 8);
        EXPECT_EQ(offset, 16 - 8);
    }
}
