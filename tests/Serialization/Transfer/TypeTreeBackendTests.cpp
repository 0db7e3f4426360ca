#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/FieldRenames.h"
#include "Runtime/Serialization/Transfer/StreamedDataReader.h"
#include "Runtime/Serialization/Transfer/StreamedDataWriter.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuilder.h"
#include "Runtime/Serialization/Transfer/TypeTreeMatchReader.h"
#include "tests/Serialization/Common/LogCapture.h"

namespace
{
    struct TwoIntsAndString
    {
        int32_t a = 0, b = 0;
        std::string s;
        static const char* GetTypeString() { return "TwoIntsAndString"; }
        template<class T> void Transfer(T& t) { t.Transfer(a, "a"); t.Transfer(b, "b"); t.Transfer(s, "s"); }
    };

    template<class T>
    void Build(T& value, TypeTree& tree, const char* typeName)
    {
        TypeTreeBuilder builder(tree);
        builder.SetObjectRange(&value, int32_t(sizeof(T)));
        builder.TransferWithTypeString(value, "Base", typeName);
    }

    template<class T>
    dynamic_array<uint8_t> Write(T& value)
    {
        dynamic_array<uint8_t> bytes;
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        writer.TransferWithTypeString(value, "Base", "X");
        writer.CompleteWriting();
        return bytes;
    }

    // Reads bytes stored with storedTree into value with the match reader.
    template<class T>
    void MatchRead(dynamic_array<uint8_t>& bytes, const TypeTree& storedTree, T& value, const char* typeName,
                   TransferInstructionFlags flags = 0, const FieldRenameTable* extra = nullptr)
    {
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader(flags);
        reader.SetupRead(cacher, 0, bytes.size(), storedTree.Root());
        reader.SetExtraRenames(extra);
        reader.TransferWithTypeString(value, "Base", typeName);
        reader.EndReading();
    }

    struct Holder
    {
        PPtr<Object> ref;
        template<class T> void Transfer(T& t) { t.Transfer(ref, "ref"); }
    };
    struct OldPhysics { int32_t v = 3; template<class T> void Transfer(T& t) { t.Transfer(v, "m_BounceTreshold"); } };
    struct NewPhysics { int32_t v = 0; template<class T> void Transfer(T& t) { t.Transfer(v, "m_BounceThreshold"); } };
    struct Words { std::vector<std::string> words{"a"}; template<class T> void Transfer(T& t) { t.Transfer(words, "words"); } };

    struct OldFields
    {
        int32_t count = 0;
        int32_t ratio = 0, yes = 0, no = 0;
        int8_t minusOne = 0;
        uint8_t full = 0;
        int64_t big = 0;
        std::string oldName;
        std::vector<std::string> words;
        double last = 0;
        template<class T> void Transfer(T& t)
        {
            t.Transfer(count, "count"); t.Transfer(ratio, "ratio"); t.Transfer(yes, "yes"); t.Transfer(no, "no");
            t.Transfer(minusOne, "minusOne"); t.Transfer(full, "full"); t.Align();
            t.Transfer(big, "big"); t.Transfer(oldName, "oldName"); t.Transfer(words, "words"); t.Transfer(last, "last");
        }
    };
    struct NewFields
    {
        int32_t added = 11;
        int32_t count = 0;
        float ratio = 0;
        bool yes = false, no = true;
        uint64_t minusOne = 0;
        int32_t full = 0;
        int32_t big = 99;
        std::string newName;
        std::vector<std::string> words;
        float last = 0;
        template<class T> void Transfer(T& t)
        {
            t.Transfer(added, "added"); t.Transfer(count, "count"); t.Transfer(ratio, "ratio"); t.Transfer(yes, "yes");
            t.Transfer(no, "no"); t.Transfer(minusOne, "minusOne"); t.Transfer(full, "full"); t.Transfer(big, "big");
            t.Transfer(newName, "newName"); t.Transfer(words, "words"); t.Transfer(last, "last");
        }
    };
}

TEST(TypeTreeBuilder, StringsAndStructuresCarryTheAlignmentMarks)
{
    TwoIntsAndString value;
    TypeTree tree;
    Build(value, tree, "TwoIntsAndString");
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ(root.Name(), "Base");
    EXPECT_EQ(root.GetNode().m_ByteSize, -1);
    EXPECT_TRUE(root.GetNode().m_MetaFlag & 0x8000);
    const TypeTreeIterator a = root.Children();
    EXPECT_STREQ(a.Type(), "int");
    EXPECT_EQ(a.GetNode().m_ByteSize, 4);
    EXPECT_EQ(a.GetByteOffset(), int32_t(offsetof(TwoIntsAndString, a)));
    EXPECT_EQ(a.Next().GetByteOffset(), int32_t(offsetof(TwoIntsAndString, b)));
    const TypeTreeIterator s = a.Next().Next();
    EXPECT_STREQ(s.Type(), "string");
    EXPECT_TRUE(s.GetNode().m_MetaFlag & 0x8000);
    const TypeTreeIterator array = s.Children();
    EXPECT_STREQ(array.Name(), "Array");
    EXPECT_EQ(array.GetNode().m_IsArray, 1);
    EXPECT_TRUE(array.GetNode().m_MetaFlag & 0x4000);
    EXPECT_STREQ(array.Children().Name(), "size");
    EXPECT_STREQ(array.Children().Next().Type(), "char");
    // Node indices run in transfer order.
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
        EXPECT_EQ(tree.GetNodes()[i].m_Index, int32_t(i));
}

TEST(TypeTreeBuilder, ReferencesAreFileAndPathIDs)
{
    Holder holder;
    TypeTree tree;
    Build(holder, tree, "Holder");
    const TypeTreeIterator ref = tree.Root().Children();
    EXPECT_STREQ(ref.Type(), "PPtr<Object>");
    EXPECT_EQ(ref.GetNode().m_ByteSize, 12);
    EXPECT_STREQ(ref.Children().Name(), "m_FileID");
    EXPECT_STREQ(ref.Children().Next().Type(), "SInt64");
    EXPECT_EQ(ref.Children().Next().GetNode().m_MetaFlag & 0x1, 0x1u);
}

// Old data into a new layout: added fields keep their value, renamed ones are found, scalars
// convert where a converter exists and are skipped where none does.
TEST(TypeTreeMatchReader, ReadsOldDataIntoTheNewLayout)
{
    OldFields old;
    old.count = 5; old.ratio = -3; old.yes = 7; old.no = 0; old.minusOne = -1; old.full = 255; old.big = 1ll << 40;
    old.oldName = "renamed"; old.words = {"a", "bb", "ccc", "dddd", "eeeee", "ffffff", "g"}; old.last = 2.5;
    TypeTree stored;
    Build(old, stored, "NewFields");
    dynamic_array<uint8_t> bytes = Write(old);

    FieldRenameTable extra;
    extra[std::make_pair("NewFields", "newName")].insert("oldName");
    NewFields now;
    MatchRead(bytes, stored, now, "NewFields", 0, &extra);
    EXPECT_EQ(now.added, 11);          // not stored: kept
    EXPECT_EQ(now.count, 5);
    EXPECT_EQ(now.ratio, -3.0f);       // int -> float
    EXPECT_TRUE(now.yes);              // int 7 -> bool
    EXPECT_FALSE(now.no);              // int 0 -> bool
    EXPECT_EQ(now.minusOne, 18446744073709551615ull); // SInt8 -1 -> UInt64
    EXPECT_EQ(now.full, 255);          // UInt8 255 -> int
    EXPECT_EQ(now.big, 99);            // SInt64 -> int: no converter, kept
    EXPECT_EQ(now.newName, "renamed"); // through the rename
    EXPECT_EQ(now.words, old.words);   // variable-size elements walked from the cache
    EXPECT_EQ(now.last, 2.5f);         // double -> float
}

TEST(TypeTreeMatchReader, GlobalRenamesIncludeTheEngineTable)
{
    const FieldNameSet* names = FindFieldRenames(GetFieldRenames(), "PhysicsManager", "m_BounceThreshold");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->count("m_BounceTreshold"), 1u);
    EXPECT_EQ(FindConverter("SInt64", "int"), nullptr);
    EXPECT_NE(FindConverter("bool", "UInt64"), nullptr);

    OldPhysics stored;
    NewPhysics current;
    TypeTree tree;
    Build(stored, tree, "PhysicsManager");
    dynamic_array<uint8_t> bytes = Write(stored);
    MatchRead(bytes, tree, current, "PhysicsManager");
    EXPECT_EQ(current.v, 3);
}

TEST(TypeTreeMatchReader, BigEndianDataIsSwapped)
{
    OldFields old;
    old.count = 0x01020304; old.big = 0x1122334455667788ll; old.words = {"xy"}; old.last = -1.25;
    TypeTree stored;
    Build(old, stored, "OldFields");
    dynamic_array<uint8_t> bytes = Write(old);
    // Swap each scalar in place, as a big-endian writer would have stored it.
    auto swap = [&](size_t at, size_t width) { std::reverse(bytes.data() + at, bytes.data() + at + width); };
    swap(0, 4);            // count
    swap(20, 8);           // big
    swap(28, 4);           // oldName length (0)
    swap(32, 4);           // words count
    swap(36, 4);           // "xy" length
    swap(44, 8);           // last
    OldFields read;
    MatchRead(bytes, stored, read, "OldFields", kSwapEndianess);
    EXPECT_EQ(read.count, 0x01020304);
    EXPECT_EQ(read.big, 0x1122334455667788ll);
    ASSERT_EQ(read.words.size(), 1u);
    EXPECT_EQ(read.words[0], "xy");
    EXPECT_EQ(read.last, -1.25);
}

TEST(TypeTreeMatchReader, HugeStoredCountsAreRefused)
{
    Words stored;
    TypeTree tree;
    Build(stored, tree, "S");
    dynamic_array<uint8_t> bytes = Write(stored);
    const int32_t huge = 0x7FFFFFFF;
    std::memcpy(bytes.data(), &huge, 4);
    Words read;
    read.words.clear();
    LogCapture log;
    MatchRead(bytes, tree, read, "S");
    EXPECT_TRUE(read.words.empty());
    EXPECT_GE(log.Count("corrupted"), 1) << log.Finish();
}

TEST(StreamedDataReader, ReferencesWithoutFileFlagAreInstanceIDs)
{
    dynamic_array<uint8_t> bytes;
    {
        MemoryCacheWriter cacher(bytes);
        StreamedDataWriter writer;
        writer.SetupWrite(cacher);
        int32_t file = 5;
        int64_t path = 0;
        writer.Transfer(file, "f");
        writer.Transfer(path, "p");
        writer.CompleteWriting();
    }
    MemoryCacheReader cacher(bytes);
    StreamedDataReader reader;
    reader.SetupRead(cacher, 0, bytes.size());
    PPtr<Object> ref;
    reader.Transfer(ref, "ref");
    EXPECT_EQ(ref.GetInstanceID(), 5);
    EXPECT_EQ(reader.EndReading(), 12u);
}

namespace
{
    struct Numbers
    {
        std::vector<int32_t> values{1};
        template<class T> void Transfer(T& t) { t.Transfer(values, "values"); }
    };

    struct After { int32_t after = 0; template<class T> void Transfer(T& t) { t.Transfer(after, "after"); } };
    struct Element { int32_t v = 5; static const char* GetTypeString() { return "Element"; } template<class T> void Transfer(T& t) { t.Transfer(v, "v"); } };
    struct Listed { std::vector<Element> list; template<class T> void Transfer(T& t) { t.Transfer(list, "list"); } };

    // Appends a child to the stored tree; children must be added in depth-first order.
    TypeTreeIterator AddStored(TypeTree& tree, const TypeTreeIterator& parent, const char* type, const char* name, int32_t size, bool isArray = false)
    {
        TypeTreeIterator child = tree.AddChildNode(parent);
        tree.SetType(child, type);
        tree.SetName(child, name);
        tree.GetNode(child).m_ByteSize = size;
        tree.GetNode(child).m_IsArray = isArray ? 1 : 0;
        return child;
    }

    void AppendInt(dynamic_array<uint8_t>& bytes, int32_t value)
    {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(p[i]);
    }
}

TEST(TypeTreeMatchReader, CountsOfFixedSizeElementsAreBoundedByTheirStoredSize)
{
    Numbers stored;
    stored.values = {1, 2, 3, 4};
    TypeTree tree;
    Build(stored, tree, "S");
    struct Case { const char* name; int32_t count; size_t expected; int corrupted; };
    const Case cases[] = {
        {"as stored", 4, 4, 0},
        // 16 bytes follow the count: 5 elements of 4 bytes cannot be there, nor 16 of them.
        {"one element more than the bytes hold", 5, 0, 1},
        {"one element per remaining byte", 16, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<uint8_t> bytes = Write(stored);
        std::memcpy(bytes.data(), &c.count, 4);
        Numbers read;
        LogCapture log;
        MatchRead(bytes, tree, read, "S");
        const std::string& printed = log.Finish();
        EXPECT_EQ(read.values.size(), c.expected);
        EXPECT_EQ(printed.find("corrupted") != std::string::npos, c.corrupted == 1) << printed;
    }
}

// Hostile trees and counts that made the reader's work grow with the square of the object: the
// steps it takes stay within a small multiple of the object's bytes.
TEST(TypeTreeMatchReader, WorkOnHostileObjectsIsBoundedByTheirBytes)
{
    {
        SCOPED_TRACE("arrays of arrays whose elements take no bytes, walked to reach a later field");
        TypeTree tree;
        tree.SetType(tree.Root(), "S");
        tree.SetName(tree.Root(), "Base");
        const TypeTreeIterator outer = AddStored(tree, AddStored(tree, tree.Root(), "vector", "outer", -1), "Array", "Array", -1, true);
        AddStored(tree, outer, "int", "size", 4);
        const TypeTreeIterator inner = AddStored(tree, AddStored(tree, outer, "vector", "data", -1), "Array", "Array", -1, true);
        AddStored(tree, inner, "int", "size", 4);
        AddStored(tree, inner, "Empty", "data", -1);
        AddStored(tree, tree.Root(), "int", "after", 4);
        const int32_t kOuter = 4000, kInner = 1000;
        dynamic_array<uint8_t> bytes;
        AppendInt(bytes, kOuter);
        for (int32_t i = 0; i < kOuter; ++i)
            AppendInt(bytes, kInner);
        AppendInt(bytes, 77);
        for (int32_t i = 0; i < kInner / 4; ++i)
            AppendInt(bytes, 0);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        After read;
        reader.TransferWithTypeString(read, "Base", "S");
        EXPECT_FALSE(reader.IsOutOfBounds());
        EXPECT_EQ(read.after, 77);
        EXPECT_LE(reader.GetSteps(), 4 * bytes.size());
        reader.EndReading();
    }
    {
        SCOPED_TRACE("an array whose element is not named data, looked up once per stored count");
        TypeTree tree;
        tree.SetType(tree.Root(), "S");
        tree.SetName(tree.Root(), "Base");
        const TypeTreeIterator vector = AddStored(tree, tree.Root(), "vector", "list", -1);
        const TypeTreeIterator list = AddStored(tree, vector, "Array", "Array", -1, true);
        AddStored(tree, list, "int", "size", 4);
        const TypeTreeIterator other = AddStored(tree, list, "vector", "other", -1, true);
        AddStored(tree, other, "int", "size", 4);
        const TypeTreeIterator element = AddStored(tree, other, "Element", "data", -1);
        AddStored(tree, element, "int", "v", 4);
        const int32_t kCount = 2000;
        dynamic_array<uint8_t> bytes;
        AppendInt(bytes, kCount);
        AppendInt(bytes, kCount);
        for (int32_t i = 0; i < kCount; ++i)
            AppendInt(bytes, i);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        Listed read;
        reader.TransferWithTypeString(read, "Base", "S");
        // No stored element matches: the elements keep their values.
        ASSERT_EQ(read.list.size(), size_t(kCount));
        EXPECT_EQ(read.list.back().v, 5);
        EXPECT_LE(reader.GetSteps(), 4 * bytes.size());
        reader.EndReading();
    }
}

namespace
{
    // Asks for `missing` fields the stored tree lacks, then for the stored field "f<last>".
    struct ManyLookups
    {
        int32_t missing = 0, last = 0, value = -1;
        template<class T>
        void Transfer(T& t)
        {
            int32_t unused = 0;
            for (int32_t i = 0; i < missing; ++i)
                t.Transfer(unused, ("g" + std::to_string(i)).c_str());
            t.Transfer(value, ("f" + std::to_string(last)).c_str());
        }
    };
}

// Every lookup of a field the stored tree lacks scans its siblings: a wide stored record and a
// reader asking for many absent fields cost far more than the object's bytes can need. The reader
// stops at its budget and fails the object as a corrupted one; within the budget it reads as usual.
TEST(TypeTreeMatchReader, StepBudgetStopsTheWorkOfAHostileLayout)
{
    const int32_t kFields = 4000;
    TypeTree tree;
    tree.SetType(tree.Root(), "S");
    tree.SetName(tree.Root(), "Base");
    std::vector<std::string> names;
    for (int32_t i = 0; i < kFields; ++i)
        names.push_back("f" + std::to_string(i));
    for (const std::string& name : names)
        AddStored(tree, tree.Root(), "int", name.c_str(), 4);
    dynamic_array<uint8_t> bytes;
    for (int32_t i = 0; i < kFields; ++i)
        AppendInt(bytes, i * 3);
    for (const int32_t missing : {10, 1000})
    {
        SCOPED_TRACE(missing);
        MemoryCacheReader cacher(bytes);
        TypeTreeMatchReader reader;
        reader.SetupRead(cacher, 0, bytes.size(), tree.Root());
        EXPECT_EQ(reader.GetStepBudget(), TypeTreeMatchReader::kBaseStepBudget + TypeTreeMatchReader::kStepBudgetPerByte * bytes.size());
        ManyLookups read;
        read.missing = missing;
        read.last = kFields - 1;
        LogCapture log;
        reader.TransferWithTypeString(read, "Base", "S");
        const bool hostile = missing == 1000;
        EXPECT_EQ(reader.IsOutOfBounds(), hostile);
        EXPECT_EQ(read.value, hostile ? -1 : 3 * (kFields - 1));
        EXPECT_LE(reader.GetSteps(), reader.GetStepBudget() + 2 * kFields);
        EXPECT_EQ(log.Count("takes more than"), hostile ? 1 : 0);
        EXPECT_EQ(log.Count("is corrupted") > 0, hostile);
        reader.EndReading();
    }
}
