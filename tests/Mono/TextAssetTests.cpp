// The text asset's stored form: its name, its text (which may be raw bytes) and its source path,
// in that order, read back by every reading backend.
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
    TextAsset* NewTextAsset()
    {
        return static_cast<TextAsset*>(Object::Produce(TextAsset::kClassID, 0, kMemBaseObject, kRegisterLocking));
    }
}

TEST(TextAsset, StoresNameTextAndPathInOrder)
{
    TextAsset* text = NewTextAsset();
    ASSERT_NE(text, nullptr);
    TypeTree tree;
    {
        TypeTreeBuilder builder(tree);
        builder.SetObjectRange(text, int32_t(sizeof(TextAsset)));
        ASSERT_TRUE(TransferObject(*text, builder));
    }
    struct Field
    {
        const char* name;
        TransferMetaFlags flags;
    };
    const Field fields[] = {{"m_Name", -1}, {"m_Script", kTransferMetaStringHoldsBytes | kTransferMetaHidden}, {"m_PathName", kTransferMetaHidden}};
    TypeTreeIterator field = tree.Root().Children();
    for (const Field& expected : fields)
    {
        ASSERT_FALSE(field.IsNull()) << expected.name;
        EXPECT_STREQ(field.Name(), expected.name);
        EXPECT_STREQ(field.Type(), "string");
        // The name's flags are the named object's.
        if (expected.flags >= 0)
        {
            EXPECT_EQ(field.GetNode().m_MetaFlag & (kTransferMetaStringHoldsBytes | kTransferMetaHidden), uint32_t(expected.flags)) << expected.name;
        }
        field = field.Next();
    }
    EXPECT_TRUE(field.IsNull());
    Object::DeleteObject(text);
}

TEST(TextAsset, BytesAndPathRoundTrip)
{
    TextAsset* text = NewTextAsset();
    ASSERT_NE(text, nullptr);
    text->SetName("Readme");
    // Raw bytes, a zero included, and a path of an odd length (the stream aligns after it).
    text->AssignScript(EngineString("a\0b\xff", 4));
    text->SetPathName(EngineString("Assets/Docs/Readme.txt"));
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        ASSERT_TRUE(TransferObject(*text, writer));
        writer.CompleteWriting();
    }
    EXPECT_EQ(bytes.size() % 4, 0u);

    TextAsset* copy = NewTextAsset();
    ASSERT_NE(copy, nullptr);
    {
        MemoryCacheReader cacher(bytes);
        StreamedDataReader reader;
        reader.SetupRead(cacher, 0, bytes.size());
        ASSERT_TRUE(TransferObject(*copy, reader));
        reader.EndReading();
    }
    EXPECT_STREQ(copy->GetName(), "Readme");
    EXPECT_EQ(copy->GetScriptText(), EngineString("a\0b\xff", 4));
    EXPECT_EQ(copy->GetPathName(), EngineString("Assets/Docs/Readme.txt"));
    Object::DeleteObject(text);
    Object::DeleteObject(copy);
}
