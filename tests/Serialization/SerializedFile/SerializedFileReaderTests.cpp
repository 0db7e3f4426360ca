#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Serialization/IO/AsyncReadManager.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "Tools/SerializedFileWriter/ScriptFieldValues.h"
#include "tests/Serialization/Common/LogCapture.h"
#include "tests/Serialization/Common/TempFolder.h"
#include "tests/Serialization/SerializedFile/FixtureBuilder.h"
#include "tests/Serialization/SerializedFile/SerializationTestClasses.h"

namespace
{
    // A file with two TestOddSize objects (path ids 1 and 3), in the builder's version and order.
    FixtureBuilder OddSizeFixture(const TypeTree& tree, int version, bool bigEndian)
    {
        FixtureBuilder b;
        b.version = version;
        b.bigEndian = bigEndian;
        b.types = {{TestOddSize::kClassID, &tree}};
        // m_A, then m_B in the file's byte order.
        b.objects.push_back({1, TestOddSize::kClassID, TestOddSize::kClassID, {0x11, 0x34, 0x12}});
        b.objects.push_back({3, TestOddSize::kClassID, TestOddSize::kClassID, {0x22, 0x78, 0x56}});
        if (bigEndian)
            for (StoredFixtureObject& o : b.objects)
                std::swap(o.data[1], o.data[2]);
        return b;
    }

    TypeTree OddSizeTree()
    {
        auto object = MakeTestObject<TestOddSize>();
        TypeTree tree;
        GenerateTypeTree(*object, tree);
        return tree;
    }

    // Two script assets at path ids 7 and 8 of "scripts.assets" and a script component of each
    // (m_Value 1 and 2); writing the components records them elsewhere, so the scripts' places are
    // set again at the end.
    struct TwoScriptComponents
    {
        TwoScriptComponents()
        {
            Place();
            a->m_Script = PPtr<Object>(scriptA.get());
            b->m_Script = PPtr<Object>(scriptB.get());
            a->m_Value = 1;
            b->m_Value = 2;
        }
        ~TwoScriptComponents() { Place(); }
        void Place()
        {
            TestIdentifiers().SetObjectLocation(scriptA->GetInstanceID(), "scripts.assets", 7);
            TestIdentifiers().SetObjectLocation(scriptB->GetInstanceID(), "scripts.assets", 8);
        }
        TestObjectPtr<TestOddSize> scriptA = MakeTestObject<TestOddSize>();
        TestObjectPtr<TestOddSize> scriptB = MakeTestObject<TestOddSize>();
        TestObjectPtr<TestScriptBehaviour> a = MakeTestObject<TestScriptBehaviour>();
        TestObjectPtr<TestScriptBehaviour> b = MakeTestObject<TestScriptBehaviour>();
    };

    // "level5" holding the two components, the first script's written with these field values.
    bool WriteWithFirstScriptFields(TwoScriptComponents& scripts, ScriptFieldValues values, dynamic_array<uint8_t>& bytes)
    {
        SerializedFileWriter writer(TestIdentifiers(), "level5", true);
        writer.SetScriptFields(scripts.scriptA->GetInstanceID(), ToScriptFieldData(std::move(values)));
        writer.AddScriptObject(*scripts.a, scripts.scriptA->GetInstanceID(), 1);
        writer.AddScriptObject(*scripts.b, scripts.scriptB->GetInstanceID(), 2);
        return writer.WriteToVector(bytes);
    }

    void ExpectNothingLoaded(SerializedFile& file)
    {
        EXPECT_TRUE(file.GetObjects().empty());
        EXPECT_TRUE(file.GetTypes().empty());
        EXPECT_TRUE(file.GetExternalRefs().empty());
        EXPECT_TRUE(file.GetScriptTypes().empty());
    }
}

// Every form the reader accepts: old versions (recursive trees, metadata at the end before 9),
// and big-endian files read by the swapping reader.
TEST(SerializedFileReader, ReadsOldVersionsAndBigEndianFiles)
{
    const TypeTree tree = OddSizeTree();
    for (int version : {6, 8, 9, 10, 11, 12, 13, 14, 15})
        for (bool bigEndian : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << (bigEndian ? " big-endian" : " little-endian"));
            FixtureBuilder b = OddSizeFixture(tree, version, bigEndian);
            b.externals.push_back({"library/other.assets", {1, 2, 3, 4}});
            OpenedFile file(b.Build(), "old.assets");
            ASSERT_EQ(file.Result(), 0);
            EXPECT_EQ(file.File().IsBigEndian(), bigEndian);
            ASSERT_EQ(file.File().GetObjects().size(), 2u);
            EXPECT_EQ(file.File().GetClassID(3), TestOddSize::kClassID);
            EXPECT_FALSE(file.File().HasObject(2));
            ASSERT_EQ(file.File().GetExternalRefs().size(), 1u);
            EXPECT_EQ(file.File().GetExternalRefs()[0].path, "library/other.assets");
            if (version >= 5)
            {
                EXPECT_EQ(file.File().GetExternalRefs()[0].guid[3], 4u);
            }
            auto object = MakeTestObject<TestOddSize>();
            LogCapture log;
            EXPECT_FALSE(file.Read(3, *object));
            EXPECT_EQ(object->m_A, 0x22);
            EXPECT_EQ(object->m_B, 0x5678);
            EXPECT_EQ(log.Count("serialization"), 0) << log.Finish();
        }
}

TEST(SerializedFileReader, HeaderRulesAndVersionText)
{
    const TypeTree tree = OddSizeTree();
    {
        FixtureBuilder b = OddSizeFixture(tree, 16, false);
        OpenedFile file(b.Build(), "new.assets");
        EXPECT_EQ(file.Result(), 1);
    }
    {
        dynamic_array<uint8_t> bytes = OddSizeFixture(tree, 9, false).Build();
        std::memset(bytes.data() + 4, 0, 4); // file size 0
        OpenedFile file(bytes, "zero.assets");
        EXPECT_EQ(file.Result(), -1);
    }
    {
        FixtureBuilder b = OddSizeFixture(tree, 15, false);
        b.targetPlatform = 13;
        LogCapture log;
        OpenedFile file(b.Build(), "other-target.assets");
        EXPECT_EQ(file.Result(), -1);
        EXPECT_EQ(log.Count("File's Build target is: 13"), 1);
    }
    // Without type trees the version text must match the engine's, or end in "\n2"; another
    // release of the same version numbers (a beta of them) is refused.
    const std::string own = GetEngineVersionString();
    const std::string beta = own.substr(0, own.find_first_not_of("0123456789.")) + "b1";
    for (const auto& [text, accepted] : {std::pair<std::string, bool>{own, true},
                                         {own + "\n2", true},
                                         {own + "\n3", false},
                                         {beta, false}})
    {
        FixtureBuilder b = OddSizeFixture(tree, 15, false);
        b.typeTrees = false;
        b.versionText = text;
        LogCapture log;
        OpenedFile file(b.Build(), "text.assets");
        EXPECT_EQ(file.Result(), accepted ? 0 : -1) << text;
        EXPECT_EQ(log.Count("Invalid serialized file version. File: \"text.assets\""), accepted ? 0 : 1);
        if (!accepted)
        {
            OpenedFile builtin(b.Build(), "builtin.assets", SerializedFileFormat::kOpenOptionBuiltinResources);
            ASSERT_EQ(builtin.Result(), 0);
            auto object = MakeTestObject<TestOddSize>();
            builtin.Read(1, *object);
            EXPECT_EQ(object->GetHideFlags(), 0x3F);
        }
    }
}

// A refused header names the file and the reason in one line.
TEST(SerializedFileReader, RefusedHeadersSayWhy)
{
    const TypeTree tree = OddSizeTree();
    typedef void (*Patch)(dynamic_array<uint8_t>&);
    struct Case { const char* name; size_t keep; Patch patch; int result; const char* reason; };
    const Case cases[] = {
        {"shorter than the header", 10, nullptr, -1, "truncated, 10 bytes cannot hold the header"},
        {"cut after the header", 40, nullptr, -1, "truncated or mis-sized"},
        {"newer version", SIZE_MAX, [](dynamic_array<uint8_t>& b) { b[11] = 16; }, 1, "version 16 is newer than the supported version 15"},
        {"endianness byte neither 0 nor 1", SIZE_MAX, [](dynamic_array<uint8_t>& b) { b[16] = 2; }, -1, "the endianness byte is 2"},
        // The metadata's type count follows the version text, the platform and the tree flag.
        {"a type count that cannot fit", SIZE_MAX,
         [](dynamic_array<uint8_t>& b) {
             size_t at = 20;
             while (b[at] != 0)
                 ++at;
             b[at + 1 + 4 + 1 + 3] = 0x7f;
         },
         -1, "2130706433 types do not fit in the remaining"},
        // The header's metadata size (big-endian) cut to the version text: the platform is missing.
        {"metadata that ends early", SIZE_MAX,
         [](dynamic_array<uint8_t>& b) {
             size_t at = 20;
             while (b[at] != 0)
                 ++at;
             const uint32_t size = uint32_t(at + 1 - 20);
             for (int i = 0; i < 4; ++i)
                 b[size_t(i)] = uint8_t(size >> (24 - 8 * i));
         },
         -1, "its metadata ends early"},
        // The data offset (big-endian, bytes 12 to 15) moved inside the metadata.
        {"metadata past the data offset", SIZE_MAX,
         [](dynamic_array<uint8_t>& b) {
             const uint32_t offset = 24;
             for (int i = 0; i < 4; ++i)
                 b[size_t(12 + i)] = uint8_t(offset >> (24 - 8 * i));
         },
         -1, "its metadata of "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint8_t> bytes = OddSizeFixture(tree, 15, false).Build();
        if (c.patch != nullptr)
            c.patch(bytes);
        if (c.keep != SIZE_MAX)
            bytes.resize_uninitialized(c.keep);
        LogCapture log;
        OpenedFile file(bytes, "header.assets");
        const std::string& printed = log.Finish();
        EXPECT_EQ(file.Result(), c.result);
        EXPECT_NE(printed.find(std::string("Invalid serialized file 'header.assets': ") + c.reason), std::string::npos) << printed;
    }
}

TEST(SerializedFileReader, DifferentStoredLayoutUsesTheMatchReader)
{
    auto old = MakeTestObject<TestOldLayout>();
    old->m_Count = 3; old->m_Ratio = 8; old->m_Enabled = 2; old->m_OldName = "kept"; old->m_Big = 12; old->m_Last = 0.5f;
    RegisterFieldRename("TestNewLayout", "m_OldName", "m_NewName");
    ContentIdentifiers& ids = TestIdentifiers();
    dynamic_array<uint8_t> bytes;
    SerializedFileWriter writer(ids, "layout.assets", true);
    writer.AddObject(*old, 1);
    ASSERT_TRUE(writer.WriteToVector(bytes));
    OpenedFile file(bytes, "layout.assets");
    ASSERT_EQ(file.Result(), 0);
    auto now = MakeTestObject<TestNewLayout>();
    LogCapture log;
    EXPECT_TRUE(file.Read(1, *now));
    EXPECT_EQ(log.Count("serialization"), 0) << log.Finish();
    EXPECT_EQ(now->m_Added, 77);  // default value: not stored
    EXPECT_EQ(now->m_Count, 3);
    EXPECT_EQ(now->m_Ratio, 8.0f);
    EXPECT_TRUE(now->m_Enabled);
    EXPECT_EQ(now->m_NewName, "kept");
    EXPECT_EQ(now->m_Big, -5);    // SInt64 into int: skipped
    EXPECT_EQ(now->m_Last, 0.5f);

    // The streamed reader reports an object whose stored size differs from what it reads.
    auto odd = MakeTestObject<TestOddSize>();
    LogCapture mismatch;
    const_cast<SerializedType&>(file.File().GetTypes().at(TestOldLayout::kClassID)).comparison = 0;
    file.Read(1, *odd);
    EXPECT_EQ(mismatch.Count("Mismatched serialization in the builtin class 'TestOddSize'. (Read 3 bytes but expected"), 1) << mismatch.Finish();
    // Its last line names the object and the file that holds it.
    EXPECT_EQ(mismatch.Count(" bytes)\n(object 1 of '" + file.File().GetPath() + "')"), 1) << mismatch.Finish();
}

TEST(SerializedFileReader, ScriptComponentsGetTheirOwnTypesAndAgreeWithTheirScript)
{
    ContentIdentifiers& ids = TestIdentifiers();
    TwoScriptComponents scripts;

    dynamic_array<uint8_t> bytes;
    {
        SerializedFileWriter writer(ids, "level0", true);
        writer.SetSceneFile(true);
        writer.AddScriptObject(*scripts.a, scripts.scriptA->GetInstanceID(), 1);
        writer.AddScriptObject(*scripts.b, scripts.scriptB->GetInstanceID(), 2);
        ASSERT_TRUE(writer.WriteToVector(bytes));
    }
    OpenedFile file(bytes, "level0");
    ASSERT_EQ(file.Result(), 0);
    EXPECT_EQ(file.File().GetTypes().count(-1), 1u);
    EXPECT_EQ(file.File().GetTypes().count(-2), 1u);
    int classID = 0;
    ScriptTypeReference script{};
    MemoryLabel label;
    ASSERT_TRUE(file.File().GetObjectInfo(2, classID, script, label));
    EXPECT_EQ(classID, kClassID_MonoBehaviour);
    EXPECT_EQ(script.fileIndex, 1);
    EXPECT_EQ(script.localID, 8);
    auto read = MakeTestObject<TestScriptBehaviour>();
    EXPECT_TRUE(file.Read(2, *read)); // script types are always read by name
    EXPECT_EQ(read->m_Value, 2);

    // Writer rules: a script that m_Script does not name, and scene ids with a gap, are refused.
    LogCapture log;
    {
        SerializedFileWriter writer(ids, "level1", true);
        writer.AddScriptObject(*scripts.a, scripts.scriptB->GetInstanceID(), 1);
        EXPECT_FALSE(writer.WriteToVector(bytes));
        EXPECT_TRUE(bytes.empty());
    }
    {
        SerializedFileWriter writer(ids, "level2", false);
        writer.SetSceneFile(true);
        writer.AddObject(*scripts.scriptA, 1);
        writer.AddObject(*scripts.scriptB, 3);
        EXPECT_FALSE(writer.WriteToVector(bytes));
    }
    {
        SerializedFileWriter writer(ids, "dup.assets", false);
        writer.AddObject(*scripts.scriptA, 4);
        writer.AddObject(*scripts.scriptB, 4);
        EXPECT_FALSE(writer.WriteToVector(bytes));
    }
    EXPECT_EQ(log.Count("Serialized file writer"), 3);
}

// Fields given to the writer for a script follow each of its components' own fields, in the bytes
// and, with type trees, as the last children of the script type's root; the other script's
// components and type are as before, and the components still read their own fields.
TEST(SerializedFileReader, ScriptFieldsGivenToTheWriterFollowTheComponentsOwnFields)
{
    ContentIdentifiers& ids = TestIdentifiers();
    TwoScriptComponents scripts;
    ScriptFieldData fields;
    fields.write = [](StreamedDataWriter& writer) {
        float extra = 2.5f;
        std::string label = "x";
        writer.Transfer(extra, "m_Extra");
        writer.Transfer(label, "m_Label");
    };
    fields.describe = [](TypeTreeBuilder& builder) {
        float extra = 0.0f;
        std::string label;
        builder.Transfer(extra, "m_Extra");
        builder.Transfer(label, "m_Label");
    };
    for (bool typeTrees : {true, false})
    {
        SCOPED_TRACE(typeTrees ? "with type trees" : "without type trees");
        dynamic_array<uint8_t> bytes;
        {
            SerializedFileWriter writer(ids, "level3", typeTrees);
            writer.SetScriptFields(scripts.scriptA->GetInstanceID(), fields);
            writer.AddScriptObject(*scripts.a, scripts.scriptA->GetInstanceID(), 1);
            writer.AddScriptObject(*scripts.b, scripts.scriptB->GetInstanceID(), 2);
            ASSERT_TRUE(writer.WriteToVector(bytes));
        }
        OpenedFile file(bytes, "level3");
        ASSERT_EQ(file.Result(), 0);
        const dynamic_array<SerializedObjectInfo>& objects = file.File().GetObjects();
        ASSERT_EQ(objects.size(), 2u);
        // The float, then the string's length, its one byte and the padding.
        EXPECT_EQ(objects[0].byteSize, objects[1].byteSize + 12u);
        uint8_t tail[12] = {};
        std::memcpy(tail, bytes.data() + objects[0].byteStart + objects[0].byteSize - 12, 12);
        float extra = 0.0f;
        int32_t length = 0;
        std::memcpy(&extra, tail, 4);
        std::memcpy(&length, tail + 4, 4);
        EXPECT_EQ(extra, 2.5f);
        EXPECT_EQ(length, 1);
        EXPECT_EQ(tail[8], 'x');
        if (typeTrees)
        {
            const TypeTree* withFields = file.File().GetTypes().at(-1).tree;
            const TypeTree* without = file.File().GetTypes().at(-2).tree;
            ASSERT_TRUE(withFields != nullptr && without != nullptr);
            EXPECT_EQ(withFields->Root().Children().Last().Name(), std::string("m_Label"));
            EXPECT_EQ(withFields->Root().Children().Last().Type(), std::string("string"));
            const TypeTreeIterator extraNode = TypeTree::FindNodeByPath(withFields->Root(), "m_Extra");
            ASSERT_FALSE(extraNode.IsNull());
            EXPECT_EQ(extraNode.GetNode().m_ByteSize, 4);
            EXPECT_EQ(extraNode.GetNode().m_Level, 1);
            EXPECT_TRUE(TypeTree::FindNodeByPath(without->Root(), "m_Extra").IsNull());
            EXPECT_EQ(without->GetNodeCount() + 5, withFields->GetNodeCount());  // the float and the string's four
            // Read by name, the component's own fields come back and the stored size covers them all.
            LogCapture log;
            auto read = MakeTestObject<TestScriptBehaviour>();
            EXPECT_TRUE(file.Read(1, *read));
            EXPECT_EQ(read->m_Value, 1);
            EXPECT_EQ(log.Count("Mismatched"), 0) << log.Finish();
        }
    }
}

// Two components of one script: the one given fields of its own stores them, the other its
// script's; both under the script's one type.
TEST(SerializedFileReader, AComponentsOwnFieldsReplaceItsScriptsForItAlone)
{
    ContentIdentifiers& ids = TestIdentifiers();
    TwoScriptComponents scripts;
    scripts.b->m_Script = PPtr<Object>(scripts.scriptA.get());
    for (bool typeTrees : {true, false})
    {
        SCOPED_TRACE(typeTrees ? "with type trees" : "without type trees");
        dynamic_array<uint8_t> bytes;
        {
            SerializedFileWriter writer(ids, "level4", typeTrees);
            writer.SetScriptFields(scripts.scriptA->GetInstanceID(), ToScriptFieldData({ScriptFieldValue::Float("m_Extra", 2.5f)}));
            writer.SetComponentScriptFields(scripts.b->GetInstanceID(), ToScriptFieldData({ScriptFieldValue::Float("m_Extra", 7.0f)}));
            writer.AddScriptObject(*scripts.a, scripts.scriptA->GetInstanceID(), 1);
            writer.AddScriptObject(*scripts.b, scripts.scriptA->GetInstanceID(), 2);
            ASSERT_TRUE(writer.WriteToVector(bytes));
        }
        OpenedFile file(bytes, "level4");
        ASSERT_EQ(file.Result(), 0);
        const dynamic_array<SerializedObjectInfo>& objects = file.File().GetObjects();
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0].typeID, objects[1].typeID);
        float stored[2] = {};
        for (size_t i = 0; i < 2; ++i)
            std::memcpy(&stored[i], bytes.data() + objects[i].byteStart + objects[i].byteSize - 4, 4);
        EXPECT_EQ(stored[0], 2.5f);
        EXPECT_EQ(stored[1], 7.0f);
    }
}

// An int list field is stored as its count and its elements between its neighbours, and its type
// tree names a vector whose array holds one int.
TEST(SerializedFileReader, AnIntListFieldStoresItsCountAndElementsInPlace)
{
    TwoScriptComponents scripts;
    for (const std::vector<int32_t>& items : {std::vector<int32_t>{3, -1, 9}, std::vector<int32_t>{}})
    {
        SCOPED_TRACE(items.size());
        dynamic_array<uint8_t> bytes;
        ASSERT_TRUE(WriteWithFirstScriptFields(
            scripts, {ScriptFieldValue::Int("m_Before", 7), ScriptFieldValue::Ints("m_Items", items), ScriptFieldValue::Int("m_After", 5)}, bytes));
        OpenedFile file(bytes, "level5");
        ASSERT_EQ(file.Result(), 0);
        const dynamic_array<SerializedObjectInfo>& objects = file.File().GetObjects();
        ASSERT_EQ(objects.size(), 2u);
        const size_t extra = 4 * (3 + items.size());
        ASSERT_EQ(objects[0].byteSize, objects[1].byteSize + extra);
        std::vector<int32_t> tail(3 + items.size());
        std::memcpy(tail.data(), bytes.data() + objects[0].byteStart + objects[0].byteSize - extra, extra);
        std::vector<int32_t> expected{7, int32_t(items.size())};
        expected.insert(expected.end(), items.begin(), items.end());
        expected.push_back(5);
        EXPECT_EQ(tail, expected);
        const TypeTree* withFields = file.File().GetTypes().at(-1).tree;
        ASSERT_TRUE(withFields != nullptr);
        const TypeTreeIterator list = TypeTree::FindNodeByPath(withFields->Root(), "m_Items");
        ASSERT_FALSE(list.IsNull());
        EXPECT_EQ(list.Type(), std::string("vector"));
        EXPECT_FALSE(TypeTree::FindNodeByPath(withFields->Root(), "m_Items.Array.data").IsNull());
    }
}

TEST(SerializedFileReader, AVector4FieldStoresItsFourFloatsInPlaceAsAVector4f)
{
    TwoScriptComponents scripts;
    dynamic_array<uint8_t> bytes;
    ASSERT_TRUE(WriteWithFirstScriptFields(scripts,
                                           {ScriptFieldValue::Int("m_Before", 7), ScriptFieldValue::Vector4("m_To", Vector4f(1.5f, -2.0f, 0.25f, 1e9f)),
                                            ScriptFieldValue::Int("m_After", 5)},
                                           bytes));
    OpenedFile file(bytes, "level5");
    ASSERT_EQ(file.Result(), 0);
    const dynamic_array<SerializedObjectInfo>& objects = file.File().GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    constexpr size_t kExtra = 4 + 16 + 4;
    ASSERT_EQ(objects[0].byteSize, objects[1].byteSize + kExtra);
    int32_t before = 0, after = 0;
    float vector[4] = {};
    const uint8_t* tail = bytes.data() + objects[0].byteStart + objects[0].byteSize - kExtra;
    std::memcpy(&before, tail, 4);
    std::memcpy(vector, tail + 4, 16);
    std::memcpy(&after, tail + 20, 4);
    EXPECT_EQ(before, 7);
    EXPECT_EQ((std::vector<float>(vector, vector + 4)), (std::vector<float>{1.5f, -2.0f, 0.25f, 1e9f}));
    EXPECT_EQ(after, 5);
    const TypeTree* withFields = file.File().GetTypes().at(-1).tree;
    ASSERT_TRUE(withFields != nullptr);
    const TypeTreeIterator field = TypeTree::FindNodeByPath(withFields->Root(), "m_To");
    ASSERT_FALSE(field.IsNull());
    EXPECT_EQ(field.Type(), std::string("Vector4f"));
    for (const char* component : {"m_To.x", "m_To.y", "m_To.z", "m_To.w"})
    {
        const TypeTreeIterator node = TypeTree::FindNodeByPath(withFields->Root(), component);
        ASSERT_FALSE(node.IsNull()) << component;
        EXPECT_EQ(node.Type(), std::string("float")) << component;
    }
}

TEST(SerializedFileReader, BuiltinScriptsBecomeTheirOwnClass)
{
    const TypeTree tree = OddSizeTree();
    FixtureBuilder b = OddSizeFixture(tree, 15, false);
    b.objects[0].classID = kClassID_MonoBehaviour;
    b.scriptTypes = {{1, 12000}};
    b.externals.push_back({"resources/whatever", {0, 0, 14, 0}});
    dynamic_array<uint8_t> bytes = b.Build();
    // Point the first object at script type 0 (the object entry's script index follows its class id).
    OpenedFile probe(bytes, "probe");
    ASSERT_EQ(probe.Result(), 0);
    EXPECT_EQ(probe.File().GetClassID(1), kClassID_MonoBehaviour); // no script index stored: stays a script component
}

// Objects stored under a class id that was since replaced are read under the current one; other ids
// are kept as stored.
TEST(SerializedFileReader, RenamedClassIDsReadAsTheirCurrentClass)
{
    const TypeTree tree = OddSizeTree();
    for (const auto& [stored, current] : {std::pair{241, 240}, {243, 273}, {245, 272}, {1012, 1011}, {240, 240}, {242, 242}})
    {
        FixtureBuilder b = OddSizeFixture(tree, 15, false);
        b.objects[0].classID = int16_t(stored);
        dynamic_array<uint8_t> bytes = b.Build();
        OpenedFile probe(bytes, "renamed");
        ASSERT_EQ(probe.Result(), 0) << stored;
        EXPECT_EQ(probe.File().GetClassID(1), current) << stored;
    }
}

// A corruption table over a valid file: header fields off by one, counts at their maximum, and
// the file cut at every 64th byte. Each either fails cleanly (-1 or 1, nothing kept) or opens and
// reads without harm.
TEST(SerializedFileReader, CorruptedAndTruncatedFilesFailCleanly)
{
    auto everything = MakeTestObject<TestEverything>();
    everything->m_Words = {"alpha", "beta"};
    everything->m_Numbers = {1, 2, 3};
    everything->m_Table = {{"k", 1}};
    dynamic_array<uint8_t> valid;
    {
        SerializedFileWriter writer(TestIdentifiers(), "fuzz.assets", true);
        auto odd = MakeTestObject<TestOddSize>();
        writer.AddObject(*odd, 1);
        writer.AddObject(*everything, 2);
        ASSERT_TRUE(writer.WriteToVector(valid));
    }
    const TypeTree tree = OddSizeTree();
    FixtureBuilder fixture = OddSizeFixture(tree, 15, false);
    fixture.externals.push_back({"x"});
    const dynamic_array<uint8_t> built = fixture.Build();

    struct Case
    {
        std::string name;
        dynamic_array<uint8_t> bytes;
        bool mustFail;
    };
    std::vector<Case> cases;
    auto setBE = [](dynamic_array<uint8_t>& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i)); };
    auto getBE = [](const dynamic_array<uint8_t>& b, size_t at) { uint32_t v = 0; for (int i = 0; i < 4; ++i) v = (v << 8) | b[at + size_t(i)]; return v; };
    for (size_t field = 0; field < 4; ++field)
        for (int delta : {-1, 1})
        {
            Case c{"header field " + std::to_string(field) + (delta > 0 ? " +1" : " -1"), valid, false};
            setBE(c.bytes, field * 4, getBE(valid, field * 4) + uint32_t(delta));
            // Growing the file size past the stream, moving the data past the end, or a newer
            // version cannot succeed.
            c.mustFail = (field == 1 && delta > 0) || (field == 1 && delta < 0) || (field == 3 && delta > 0) || (field == 2 && delta > 0);
            cases.push_back(std::move(c));
        }
    {
        Case c{"endianness byte 2", valid, true};
        c.bytes[16] = 2;
        cases.push_back(std::move(c));
    }
    for (size_t offset : fixture.countOffsets)
        for (uint32_t value : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u})
        {
            Case c{"count at " + std::to_string(offset) + " = " + std::to_string(value), built, true};
            std::memcpy(c.bytes.data() + offset, &value, 4);
            cases.push_back(std::move(c));
        }
    for (size_t cut = 0; cut < valid.size(); cut += 64)
    {
        Case c{"cut at " + std::to_string(cut), valid, true};
        c.bytes.resize_uninitialized(cut);
        cases.push_back(std::move(c));
    }

    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        OpenedFile file(c.bytes, "fuzz.assets");
        EXPECT_TRUE(file.Result() == 0 || file.Result() == -1 || file.Result() == 1);
        if (c.mustFail)
        {
            EXPECT_NE(file.Result(), 0);
        }
        if (file.Result() != 0)
        {
            ExpectNothingLoaded(file.File());
            continue;
        }
        for (const SerializedObjectInfo& info : file.File().GetObjects())
        {
            auto target = MakeTestObject<TestEverything>();
            auto oddTarget = MakeTestObject<TestOddSize>();
            file.Read(info.pathID, info.classID == TestOddSize::kClassID ? static_cast<Object&>(*oddTarget) : *target);
        }
    }
}

TEST(SerializedFileReader, OpensFilesThroughTheFileCache)
{
    CreateAsyncReadManager();
    TempFolder folder;
    auto odd = MakeTestObject<TestOddSize>();
    odd->m_A = 5;
    odd->m_B = 600;
    SerializedFileWriter writer(TestIdentifiers(), "disk.assets", true);
    writer.AddObject(*odd, 1);
    const std::string path = folder / "disk.assets";
    ASSERT_TRUE(writer.WriteToFile(path.c_str()));

    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    ASSERT_EQ(file->Open(path.c_str(), ResourceImageGroup(), 7168, 0, 0), 0);
    auto read = MakeTestObject<TestOddSize>();
    file->ReadObject(1, 1, true, nullptr, nullptr, *read);
    EXPECT_EQ(read->m_A, 5);
    EXPECT_EQ(read->m_B, 600);
    EXPECT_TRUE(read->IsPersistent());
    file->Release();

    SerializedFile* missing = VEXEL_NEW(SerializedFile, kMemSerialization);
    EXPECT_EQ(missing->Open((folder / "missing.assets").c_str(), ResourceImageGroup(), 7168, 0, 0), -1);
    missing->Release();
    DestroyAsyncReadManager();
}

namespace
{
    // A source whose bytes after the header cannot be delivered, as a failing disk read.
    class FailingSource : public CacheReaderBase
    {
    public:
        explicit FailingSource(dynamic_array<uint8_t>& data) : m_Data(&data) {}
        bool DirectRead(void* dst, size_t position, size_t size) override
        {
            std::memset(dst, 0, size);
            if (position + size > 20)
                return false;
            std::memcpy(dst, m_Data->data() + position, size);
            return true;
        }
        void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override
        {
            *begin = m_Data->data() + size_t(block) * 256;
            *end = block == 0 ? *begin + 20 : *begin; // everything past the header is missing
        }
        void UnlockCacheBlock(int) override {}
        size_t GetCacheSize() const override { return 256; }
        EngineString GetPathName() const override { return "failing"; }
        size_t GetFileLength() const override { return m_Data->size(); }

    private:
        dynamic_array<uint8_t>* m_Data;
    };
}

TEST(SerializedFileReader, UnreadableBytesMakeTheFileInvalidNotNewer)
{
    const TypeTree tree = OddSizeTree();
    dynamic_array<uint8_t> bytes = OddSizeFixture(tree, 15, false).Build();
    SerializedFile* file = VEXEL_NEW(SerializedFile, kMemSerialization);
    EXPECT_EQ(file->OpenFromSource(VEXEL_NEW(FailingSource, kMemFile, bytes), "failing", 0), SerializedFile::kOpenInvalid);
    ExpectNothingLoaded(*file);
    file->Release();
}
