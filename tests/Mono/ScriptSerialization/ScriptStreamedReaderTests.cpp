// The streamed readers of script fields over data from a small byte-level writer of streamed
// script-field data, in both byte orders: a script component read through MonoBehaviour's
// transfer, arrays and lists refilled in place or replaced, the value layouts that differ between
// stream and memory, references, the after-deserialize callback, and truncated or lying data.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerialization/ScriptStreamedReaderCommands.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Serialization/CacheIO/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"
#include "Runtime/Serialization/Transfer/TransferUtility.h"
#include "tests/Mono/MonoBehaviourTestSupport.h"
#include "tests/Mono/ScriptingTestImage.h"

namespace
{
    struct Vector3Value
    {
        float x, y, z;
    };
    struct PairValue
    {
        int32_t left;
        int32_t right;
    };

    // The script class's instance layout; the stream holds its fields in this order.
    struct ReaderFields : ScriptingObjectWrapper
    {
        int32_t count;
        float speed;
        ManagedBool flag;
        int16_t small;
        ManagedChar letter;
        ManagedString* title;
        Vector3Value position;
        int32_t mode;
        int64_t big;
        double ratio;
        uint8_t tint[4];
        float matrix[16];
        ManagedArray* numbers;
        ManagedList* list;
        ManagedArray* names;
        ManagedArray* targets;
        ManagedArray* items;
        ManagedArray* points;
        ManagedArray* matrices;
        ManagedObjectHeader* nested;
        PairValue pair;
        ManagedObjectHeader* target;
        ManagedObjectHeader* selfTyped;
    };

    // A serializable class that receives the after-deserialize callback; made stands for its constructor.
    struct ReaderItem : ManagedObjectHeader
    {
        int32_t value;
        ManagedString* label;
        int32_t made;
    };

    ManagedClassRecord s_Vector3;
    ManagedClassRecord s_Matrix;
    ManagedClassRecord s_Color32;
    ManagedClassRecord s_Receiver;
    ManagedClassRecord s_Mode;
    ManagedClassRecord s_Pair;
    ManagedClassRecord s_Item;
    ManagedClassRecord s_Script;

    // What each item's value was when its callback ran, in call order.
    std::vector<int32_t> s_AfterDeserialize;

    void NoArgs(ManagedObjectHeader*, const MethodRecord*) {}
    void ItemAfterDeserialize(ReaderItem* self, const MethodRecord*) { s_AfterDeserialize.push_back(self->value); }
    void ItemCtor(ReaderItem* self, const MethodRecord*) { self->made = 1; }
    MethodRecord s_ReceiverBefore = MakeMethodWithoutCode("OnBeforeSerialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ReceiverAfter = MakeMethodWithoutCode("OnAfterDeserialize", kMethodVirtual | kMethodAbstract, 0);
    MethodRecord s_ItemBefore = MakeMethod<&NoArgs>("OnBeforeSerialize", kMethodVirtual);
    MethodRecord s_ItemAfter = MakeMethod<&ItemAfterDeserialize>("OnAfterDeserialize", kMethodVirtual);
    MethodRecord s_ItemCtor = MakeMethod<&ItemCtor>(".ctor");

    void DefineClasses(ManagedImage* image)
    {
        ManagedClassRecord* engineObject = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "Object");
        ManagedClassRecord* monoBehaviour = ClassFromName(GetImageByName("VexelEngine.dll"), "VexelEngine", "MonoBehaviour");
        const char* engine = "VexelEngine";
        const char* ns = "ReaderTests";
        const uint16_t kPublic = kFieldAttrPublic;

        ManagedClassBuilder(image, s_Vector3, engine, "Vector3", &ValueType_Class, 0, kTypeValueType)
            .ValueType(sizeof(Vector3Value))
            .TypeAttributes(kTypeAttrSerializable);
        ManagedClassBuilder(image, s_Matrix, engine, "Matrix4x4", &ValueType_Class, 0, kTypeValueType)
            .ValueType(16 * sizeof(float))
            .TypeAttributes(kTypeAttrSerializable);
        ManagedClassBuilder(image, s_Color32, engine, "Color32", &ValueType_Class, 0, kTypeValueType)
            .ValueType(4)
            .TypeAttributes(kTypeAttrSerializable);
        ManagedClassBuilder(image, s_Receiver, engine, "ISerializationCallbackReceiver", nullptr, 0)
            .Interface()
            .Method(s_ReceiverBefore)
            .Method(s_ReceiverAfter);
        ManagedClassBuilder(image, s_Mode, ns, "Mode", &Enum_Class, 0).Enum(&Int32_Class).TypeAttributes(kTypeAttrSerializable)
            .Field("value__", 16, kTypeI4, &Int32_Class);
        ManagedClassBuilder(image, s_Pair, ns, "Pair", &ValueType_Class, 0, kTypeValueType)
            .ValueType(sizeof(PairValue))
            .TypeAttributes(kTypeAttrSerializable)
            .Field("left", 16, kTypeI4, &Int32_Class, kPublic)
            .Field("right", 20, kTypeI4, &Int32_Class, kPublic);
        ManagedClassBuilder(image, s_Item, ns, "Item", &Object_Class, sizeof(ReaderItem))
            .TypeAttributes(kTypeAttrSerializable)
            .Method(s_ItemCtor)
            .Virtual(int(kObjectVirtualSlotCount), s_ItemBefore)
            .Virtual(int(kObjectVirtualSlotCount) + 1, s_ItemAfter)
            .Implements(&s_Receiver, kObjectVirtualSlotCount)
            .Field("value", offsetof(ReaderItem, value), kTypeI4, &Int32_Class, kPublic)
            .Field("label", offsetof(ReaderItem, label), kTypeString, &String_Class, kPublic)
            .Field("made", offsetof(ReaderItem, made), kTypeI4, &Int32_Class, kFieldAttrPrivate);

        ManagedClassRecord* intList = MakeGenericClass(&List_Class, std::array<ManagedClassRecord*, 1>{&Int32_Class}.data(), 1);
        ManagedClassBuilder(image, s_Script, ns, "ReaderScript", monoBehaviour, sizeof(ReaderFields))
            .Field("count", offsetof(ReaderFields, count), kTypeI4, &Int32_Class, kPublic)
            .Field("speed", offsetof(ReaderFields, speed), kTypeR4, &Single_Class, kPublic)
            .Field("flag", offsetof(ReaderFields, flag), kTypeBoolean, &Boolean_Class, kPublic)
            .Field("small", offsetof(ReaderFields, small), kTypeI2, &Int16_Class, kPublic)
            .Field("letter", offsetof(ReaderFields, letter), kTypeChar, &Char_Class, kPublic)
            .Field("title", offsetof(ReaderFields, title), kTypeString, &String_Class, kPublic)
            .Field("position", offsetof(ReaderFields, position), kTypeValueType, &s_Vector3, kPublic)
            .Field("mode", offsetof(ReaderFields, mode), kTypeValueType, &s_Mode, kPublic)
            .Field("big", offsetof(ReaderFields, big), kTypeI8, &Int64_Class, kPublic)
            .Field("ratio", offsetof(ReaderFields, ratio), kTypeR8, &Double_Class, kPublic)
            .Field("tint", offsetof(ReaderFields, tint), kTypeValueType, &s_Color32, kPublic)
            .Field("matrix", offsetof(ReaderFields, matrix), kTypeValueType, &s_Matrix, kPublic)
            .Field("numbers", offsetof(ReaderFields, numbers), kTypeSzArray, ArrayClassOf(&Int32_Class), kPublic)
            .Field("list", offsetof(ReaderFields, list), kTypeGenericInst, intList, kPublic)
            .Field("names", offsetof(ReaderFields, names), kTypeSzArray, ArrayClassOf(&String_Class), kPublic)
            .Field("targets", offsetof(ReaderFields, targets), kTypeSzArray, ArrayClassOf(engineObject), kPublic)
            .Field("items", offsetof(ReaderFields, items), kTypeSzArray, ArrayClassOf(&s_Item), kPublic)
            .Field("points", offsetof(ReaderFields, points), kTypeSzArray, ArrayClassOf(&s_Vector3), kPublic)
            .Field("matrices", offsetof(ReaderFields, matrices), kTypeSzArray, ArrayClassOf(&s_Matrix), kPublic)
            .Field("nested", offsetof(ReaderFields, nested), kTypeClass, &s_Item, kPublic)
            .Field("pair", offsetof(ReaderFields, pair), kTypeValueType, &s_Pair, kPublic)
            .Field("target", offsetof(ReaderFields, target), kTypeClass, engineObject, kPublic)
            .Field("selfTyped", offsetof(ReaderFields, selfTyped), kTypeClass, &s_Script, kPublic);
    }

    ManagedImage s_Image = {"ScriptReaderTests.dll", &DefineClasses, nullptr, nullptr};
    const bool s_Registered = []
    {
        RegisterManagedImage(GetScriptingTestImage());
        RegisterManagedImage(&s_Image);
        return true;
    }();

    void UseImages(bool withTests)
    {
        ManagedImage* images[] = {GetImageByName("VexelEngine.dll"), &s_Image};
        ScriptingSetAssemblyImages(images, withTests ? 2 : 1);
        FillBuiltinScriptingClasses();
    }

    // Writes streamed script-field data in either byte order: numbers as whole values of their
    // width, single bytes unchanged, padding to multiples of 4 where the format has it.
    class FieldDataWriter
    {
    public:
        explicit FieldDataWriter(bool swapped) : m_Swapped(swapped) {}

        template<class T>
        FieldDataWriter& Put(T value)
        {
            uint8_t bytes[sizeof(T)];
            std::memcpy(bytes, &value, sizeof(T));
            if (m_Swapped)
                std::reverse(bytes, bytes + sizeof(T));
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + sizeof(T));
            return *this;
        }
        FieldDataWriter& Byte(uint8_t value)
        {
            m_Bytes.push_back(value);
            return *this;
        }
        FieldDataWriter& Align()
        {
            while (m_Bytes.size() % 4 != 0)
                m_Bytes.push_back(0);
            return *this;
        }
        FieldDataWriter& Text(const std::string& text)
        {
            Put<int32_t>(int32_t(text.size()));
            m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
            return Align();
        }
        FieldDataWriter& Reference(int32_t fileID, int64_t pathID = 0) { return Put<int32_t>(fileID).Put<int64_t>(pathID); }
        FieldDataWriter& Floats(std::initializer_list<float> values)
        {
            for (float value : values)
                Put<float>(value);
            return *this;
        }
        // A matrix whose row r holds 4r + 1 ... 4r + 4, written row by row.
        FieldDataWriter& CountingMatrix(float base = 0.0f)
        {
            for (int i = 0; i < 16; ++i)
                Put<float>(base + float(i + 1));
            return *this;
        }

        dynamic_array<uint8_t> Bytes() const
        {
            dynamic_array<uint8_t> out(kMemTempAlloc);
            out.assign(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
            return out;
        }
        size_t Size() const { return m_Bytes.size(); }

    private:
        bool m_Swapped;
        std::vector<uint8_t> m_Bytes;
    };

    // The stream of every ReaderScript field, with arrays of the given lengths.
    void WriteScriptFields(FieldDataWriter& out, InstanceID targetID, int32_t numbersLength = 3, int32_t itemsLength = 2)
    {
        out.Put<int32_t>(42).Put<float>(2.5f).Byte(1).Align().Put<int16_t>(-7).Align().Put<uint16_t>(u'Z').Align();
        out.Text("héllo").Floats({1.0f, 2.0f, 3.0f}).Put<int32_t>(2).Put<int64_t>(0x0102030405060708ll).Put<double>(0.125);
        out.Byte(10).Byte(20).Byte(30).Byte(40).CountingMatrix();
        out.Put<int32_t>(numbersLength);
        for (int32_t i = 0; i < numbersLength; ++i)
            out.Put<int32_t>(100 + i);
        out.Put<int32_t>(2).Put<int32_t>(-1).Put<int32_t>(-2);        // list
        out.Put<int32_t>(2).Text("one").Text("two");                   // names
        out.Put<int32_t>(2).Reference(targetID).Reference(0);         // targets
        out.Put<int32_t>(itemsLength);                                 // items
        for (int32_t i = 0; i < itemsLength; ++i)
            out.Put<int32_t>(10 + i).Text("item");
        out.Put<int32_t>(1).Floats({4.0f, 5.0f, 6.0f});                // points
        out.Put<int32_t>(1).CountingMatrix(100.0f);                    // matrices
        out.Put<int32_t>(77).Text("inner");                            // nested
        out.Put<int32_t>(5).Put<int32_t>(6);                           // pair
        out.Reference(targetID);                                       // target
        out.Reference(targetID);                                       // selfTyped: not a ReaderScript
    }

    std::string Utf8(ManagedString* string) { return string != nullptr ? std::string(ScriptingStringToUtf8(string).c_str()) : "(null)"; }
    std::vector<int32_t> Ints(ManagedArray* array, int32_t count = -1)
    {
        std::vector<int32_t> out;
        if (array != nullptr)
            for (int32_t i = 0; i < (count < 0 ? array->GetLength() : count); ++i)
                out.push_back(array->At<int32_t>(uint32_t(i)));
        return out;
    }
    ReaderItem* ItemAt(ManagedArray* array, int32_t index) { return static_cast<ReaderItem*>(ScriptingArrayGetRef(array, index)); }

    template<class Reader>
    bool ReadScriptFields(ScriptingObject instance, dynamic_array<uint8_t>& bytes, const MonoScriptCache* cache = nullptr)
    {
        MemoryCacheReader cacher(bytes);
        Reader reader(Reader().GetFlags(), kMemTempAlloc);
        reader.SetupRead(cacher, 0, bytes.size());
        TransferScriptInstance(reader, instance, &s_Script, cache);
        const size_t end = reader.EndReading();
        return !reader.IsOutOfBounds() && end == bytes.size();
    }
    bool ReadScriptFields(bool swapped, ScriptingObject instance, dynamic_array<uint8_t>& bytes, const MonoScriptCache* cache = nullptr)
    {
        return swapped ? ReadScriptFields<SwappedStreamedDataReader>(instance, bytes, cache) : ReadScriptFields<StreamedDataReader>(instance, bytes, cache);
    }

    class StreamedReaderTest : public MonoBehaviourTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(s_Registered);
            UseImages(true);
            // Other tests of this binary register test commands in their place.
            RegisterScriptFieldTransfers();
            s_AfterDeserialize.clear();
            MonoBehaviourTest::SetUp();
        }
        void TearDown() override
        {
            MonoBehaviourTest::TearDown();
            UseImages(false);
        }

        ReaderFields* NewScript() { return static_cast<ReaderFields*>(ScriptingObjectNew(&s_Script)); }
    };

    const bool kByteOrders[] = {false, true};

    TEST_F(StreamedReaderTest, AScriptComponentReceivesItsFieldsThroughMonoBehavioursTransferInBothByteOrders)
    {
        GameObject& gameObject = MakeGameObject("Holder");
        MonoBehaviour* behaviour = AddScript(gameObject, s_Script);
        ASSERT_NE(behaviour->GetInstance(), nullptr);
        Transform& transform = gameObject.GetTransform();
        ScriptingObject transformWrapper = GetManagedWrapper(&transform);
        ASSERT_NE(transformWrapper, nullptr);

        // The behaviour's own fields as the engine writes them; its script fields follow them.
        dynamic_array<uint8_t> own(kMemTempAlloc);
        WriteObjectToVector(*behaviour, own);
        for (bool swapped : kByteOrders)
        {
            SCOPED_TRACE(swapped ? "swapped" : "native");
            // Component, Behaviour and MonoBehaviour fields, the same bytes in the order of the data.
            FieldDataWriter out(swapped);
            out.Reference(gameObject.GetInstanceID()).Byte(1).Align().Reference(behaviour->GetScript()->GetInstanceID()).Text("");
            if (!swapped)
            {
                ASSERT_LT(out.Size(), own.size());
                EXPECT_EQ(std::memcmp(out.Bytes().data(), own.data(), out.Size()), 0);
            }
            WriteScriptFields(out, transform.GetInstanceID());
            dynamic_array<uint8_t> bytes = out.Bytes();

            ScriptingLogCapture log;
            MemoryCacheReader cacher(bytes);
            bool inBounds = false;
            if (swapped)
            {
                SwappedStreamedDataReader reader(kSwapEndianess, kMemTempAlloc);
                reader.SetupRead(cacher, 0, bytes.size());
                ASSERT_TRUE(TransferObject(*behaviour, reader));
                EXPECT_EQ(reader.EndReading(), bytes.size());
                inBounds = !reader.IsOutOfBounds();
            }
            else
            {
                StreamedDataReader reader(kNoTransferInstructionFlags, kMemTempAlloc);
                reader.SetupRead(cacher, 0, bytes.size());
                ASSERT_TRUE(TransferObject(*behaviour, reader));
                EXPECT_EQ(reader.EndReading(), bytes.size());
                inBounds = !reader.IsOutOfBounds();
            }
            EXPECT_TRUE(inBounds);

            auto* script = static_cast<ReaderFields*>(behaviour->GetInstance());
            EXPECT_EQ(script->count, 42);
            EXPECT_EQ(script->speed, 2.5f);
            EXPECT_EQ(script->flag, 1);
            EXPECT_EQ(script->small, -7);
            EXPECT_EQ(script->letter, u'Z');
            EXPECT_EQ(Utf8(script->title), "héllo");
            EXPECT_EQ(script->position.x, 1.0f);
            EXPECT_EQ(script->position.y, 2.0f);
            EXPECT_EQ(script->position.z, 3.0f);
            EXPECT_EQ(script->mode, 2);
            EXPECT_EQ(script->big, 0x0102030405060708ll);
            EXPECT_EQ(script->ratio, 0.125);
            EXPECT_EQ(Ints(script->numbers), (std::vector<int32_t>{100, 101, 102}));
            ASSERT_NE(script->list, nullptr);
            EXPECT_EQ(script->list->_size, 2);
            EXPECT_EQ(Ints(script->list->_items, 2), (std::vector<int32_t>{-1, -2}));
            ASSERT_NE(script->names, nullptr);
            ASSERT_EQ(script->names->GetLength(), 2);
            EXPECT_EQ(Utf8(static_cast<ManagedString*>(ScriptingArrayGetRef(script->names, 1))), "two");
            ASSERT_NE(script->targets, nullptr);
            ASSERT_EQ(script->targets->GetLength(), 2);
            EXPECT_EQ(ScriptingArrayGetRef(script->targets, 0), transformWrapper);
            EXPECT_EQ(ScriptingArrayGetRef(script->targets, 1), nullptr);
            ASSERT_NE(script->items, nullptr);
            ASSERT_EQ(script->items->GetLength(), 2);
            EXPECT_EQ(ItemAt(script->items, 1)->value, 11);
            EXPECT_EQ(Utf8(ItemAt(script->items, 1)->label), "item");
            EXPECT_EQ(ItemAt(script->items, 1)->made, 1);
            ASSERT_NE(script->points, nullptr);
            EXPECT_EQ(script->points->At<Vector3Value>(0).z, 6.0f);
            ASSERT_NE(script->nested, nullptr);
            EXPECT_EQ(static_cast<ReaderItem*>(script->nested)->value, 77);
            EXPECT_EQ(Utf8(static_cast<ReaderItem*>(script->nested)->label), "inner");
            EXPECT_EQ(script->pair.left, 5);
            EXPECT_EQ(script->pair.right, 6);
            EXPECT_EQ(script->target, transformWrapper);
            // The transform is no ReaderScript: that field stays empty, with a warning.
            EXPECT_EQ(script->selfTyped, nullptr);
            EXPECT_EQ(log.Count("is a 'Transform', not a 'ReaderScript'"), 1);
            EXPECT_EQ(log.Count("corrupted"), 0);
            // Each item got its callback right after its own fields: two elements, then the nested one.
            EXPECT_EQ(s_AfterDeserialize, (std::vector<int32_t>{10, 11, 77}));
            s_AfterDeserialize.clear();
        }
        // The cached reader's list lives in the behaviour's script cache.
        EXPECT_NE(ScriptCache::FindPublishedTable(behaviour->GetScriptCache()), nullptr);
    }

    TEST_F(StreamedReaderTest, StreamAndMemoryLayoutsDifferOnlyWhereTheFormatSaysSo)
    {
        for (bool swapped : kByteOrders)
        {
            SCOPED_TRACE(swapped ? "swapped" : "native");
            FieldDataWriter out(swapped);
            WriteScriptFields(out, 0);
            dynamic_array<uint8_t> bytes = out.Bytes();
            // The bool's byte is stored as it stands; the title holds a zero byte.
            const size_t flagOffset = 8;
            bytes[flagOffset] = 2;
            const size_t titleText = 8 + 4 + 4 + 4 + 4;
            bytes[titleText + 3] = 0;
            ReaderFields* script = NewScript();
            ASSERT_TRUE(ReadScriptFields(swapped, script, bytes));
            EXPECT_EQ(script->flag, 2);
            EXPECT_EQ(Utf8(script->title), "hé");
            // Color32 keeps its byte order under both readers.
            EXPECT_EQ(script->tint[0], 10);
            EXPECT_EQ(script->tint[1], 20);
            EXPECT_EQ(script->tint[2], 30);
            EXPECT_EQ(script->tint[3], 40);
            // Rows in the stream, columns in memory: element (row r, column c) at index r + 4c.
            EXPECT_EQ(script->matrix[0 + 4 * 1], 2.0f);
            EXPECT_EQ(script->matrix[1 + 4 * 0], 5.0f);
            EXPECT_EQ(script->matrix[3 + 4 * 2], 15.0f);
            ASSERT_NE(script->matrices, nullptr);
            const float* element = &script->matrices->At<float>(0);
            EXPECT_EQ(element[0 + 4 * 1], 102.0f);
            EXPECT_EQ(element[2 + 4 * 3], 112.0f);
            // Id 0 is null.
            EXPECT_EQ(ScriptingArrayGetRef(script->targets, 1), nullptr);
            EXPECT_EQ(script->target, nullptr);
        }
    }

    TEST_F(StreamedReaderTest, ArraysAndListsOfTheStreamsLengthAreRefilledInPlace)
    {
        ReaderFields* script = NewScript();
        FieldDataWriter first(false);
        WriteScriptFields(first, 0);
        dynamic_array<uint8_t> bytes = first.Bytes();
        ASSERT_TRUE(ReadScriptFields(false, script, bytes));
        ManagedArray* numbers = script->numbers;
        ManagedList* list = script->list;
        ManagedArray* items = script->items;
        ReaderItem* item = ItemAt(items, 0);
        ManagedObjectHeader* nested = script->nested;
        // A list whose item array is longer than its count keeps it when the count matches.
        ManagedArray* longItems = ScriptingArrayNew(&Int32_Class, 4, 8);
        list->_items = longItems;
        // A null element of a class array gets a new object; a null nested object too.
        ScriptingArraySetRef(items, 1, nullptr);

        ASSERT_TRUE(ReadScriptFields(false, script, bytes));
        EXPECT_EQ(script->numbers, numbers);
        EXPECT_EQ(script->list, list);
        EXPECT_EQ(script->list->_items, longItems);
        EXPECT_EQ(Ints(longItems, 2), (std::vector<int32_t>{-1, -2}));
        EXPECT_EQ(script->items, items);
        EXPECT_EQ(ItemAt(items, 0), item);
        ASSERT_NE(ItemAt(items, 1), nullptr);
        EXPECT_EQ(ItemAt(items, 1)->value, 11);
        EXPECT_EQ(script->nested, nested);

        // Other lengths replace the arrays with ones of exactly the stream's length.
        FieldDataWriter other(false);
        WriteScriptFields(other, 0, 5, 1);
        dynamic_array<uint8_t> longer = other.Bytes();
        ASSERT_TRUE(ReadScriptFields(false, script, longer));
        EXPECT_NE(script->numbers, numbers);
        EXPECT_EQ(Ints(script->numbers), (std::vector<int32_t>{100, 101, 102, 103, 104}));
        EXPECT_NE(script->items, items);
        EXPECT_EQ(script->items->GetLength(), 1);

        // Null fields read with count 0: an empty array, a new (constructed) list with count 0.
        ReaderFields* empty = NewScript();
        FieldDataWriter zero(false);
        WriteScriptFields(zero, 0, 0, 0);
        dynamic_array<uint8_t> zeroBytes = zero.Bytes();
        ASSERT_TRUE(ReadScriptFields(false, empty, zeroBytes));
        ASSERT_NE(empty->numbers, nullptr);
        EXPECT_EQ(empty->numbers->GetLength(), 0);
        ASSERT_NE(empty->items, nullptr);
        EXPECT_EQ(empty->items->GetLength(), 0);
    }

    TEST_F(StreamedReaderTest, ANullListFieldBecomesANewListStoredIntoTheField)
    {
        ReaderFields* script = NewScript();
        FieldDataWriter out(true);
        WriteScriptFields(out, 0);
        dynamic_array<uint8_t> bytes = out.Bytes();
        ASSERT_TRUE(ReadScriptFields(true, script, bytes));
        ASSERT_NE(script->list, nullptr);
        EXPECT_EQ(script->list->_size, 2);
        ASSERT_NE(script->list->_items, nullptr);
        EXPECT_GE(script->list->_items->GetLength(), 2);
    }

    // Bad data is refused as a whole: the read answers false, the reader reports the corruption,
    // and the instance keeps every value it had (no field is set, no object or array is made, no
    // callback runs), wherever in the stream the fault lies.
    TEST_F(StreamedReaderTest, TruncatedAndLyingStreamsAreRefusedAndLeaveTheInstanceUnchanged)
    {
        FieldDataWriter full(false);
        WriteScriptFields(full, 0);
        const dynamic_array<uint8_t> good = full.Bytes();
        // Byte offsets of a few fields in the good stream: the title's length, the numbers' count.
        const size_t kTitle = 20;
        const size_t kNumbersCount = kTitle + 12 + 12 + 4 + 8 + 8 + 4 + 64;
        struct Case
        {
            const char* what;
            bool swapped;
            size_t cut;          // keep this many bytes (SIZE_MAX: all)
            size_t patchAt;      // replace the int32 there (SIZE_MAX: none)
            int32_t patch;
            bool faultEarly;
        };
        const Case cases[] = {
            {"stream ends inside the first field", false, 2, SIZE_MAX, 0, true},
            {"stream ends inside the title", false, kTitle + 6, SIZE_MAX, 0, true},
            {"stream ends inside the numbers", true, kNumbersCount + 6, SIZE_MAX, 0, true},
            {"stream ends inside the last reference", false, good.size() - 16, SIZE_MAX, 0, false},
            {"title length beyond the data", false, SIZE_MAX, kTitle, 0x7fffffff, true},
            {"array count beyond the data", true, SIZE_MAX, kNumbersCount, 0x7fffffff, true},
            {"negative array count", false, SIZE_MAX, kNumbersCount, -5, true},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.what);
            FieldDataWriter out(c.swapped);
            WriteScriptFields(out, 0);
            dynamic_array<uint8_t> bytes = out.Bytes();
            if (c.cut != SIZE_MAX)
                bytes.resize_uninitialized(c.cut);
            if (c.patchAt != SIZE_MAX)
            {
                FieldDataWriter patch(c.swapped);
                patch.Put<int32_t>(c.patch);
                std::memcpy(bytes.data() + c.patchAt, patch.Bytes().data(), 4);
            }
            ReaderFields* script = NewScript();
            script->count = 9;
            script->pair.right = 4;
            ScriptingLogCapture log;
            EXPECT_FALSE(ReadScriptFields(c.swapped, script, bytes));
            EXPECT_GE(log.Count("is corrupted"), 1);
            // Refused data leaves the instance as it was: no field is set, nothing is made.
            EXPECT_EQ(script->count, 9);
            EXPECT_EQ(script->pair.right, 4);
            EXPECT_EQ(script->target, nullptr);
            EXPECT_EQ(script->nested, nullptr);
            EXPECT_EQ(script->numbers, nullptr);
            EXPECT_EQ(script->items, nullptr);
            EXPECT_EQ(script->title, nullptr);
            EXPECT_EQ(s_AfterDeserialize.size(), 0u);
        }
    }

    TEST_F(StreamedReaderTest, AClassArrayCountBeyondTheDataMakesNoHugeArray)
    {
        FieldDataWriter out(false);
        WriteScriptFields(out, 0);
        dynamic_array<uint8_t> bytes = out.Bytes();
        // The items count sits after the numbers, list, names and targets.
        const size_t kNumbersCount = 20 + 12 + 12 + 4 + 8 + 8 + 4 + 64;
        const size_t kItemsCount = kNumbersCount + 16 + 12 + 20 + 28;
        FieldDataWriter patch(false);
        patch.Put<int32_t>(0x40000000);
        std::memcpy(bytes.data() + kItemsCount, patch.Bytes().data(), 4);
        ReaderFields* script = NewScript();
        ScriptingLogCapture log;
        EXPECT_FALSE(ReadScriptFields(false, script, bytes));
        EXPECT_GE(log.Count("is corrupted"), 1);
        EXPECT_EQ(script->numbers, nullptr);
        EXPECT_EQ(script->items, nullptr);
    }

    TEST_F(StreamedReaderTest, TheSwappedReadersListIsBuiltPerCallAndTheReadersIntoTheCache)
    {
        MonoScriptCache cache;
        cache.klass = &s_Script;
        FieldDataWriter swappedOut(true);
        WriteScriptFields(swappedOut, 0);
        dynamic_array<uint8_t> swapped = swappedOut.Bytes();
        ReaderFields* script = NewScript();
        ASSERT_TRUE(ReadScriptFields(true, script, swapped, &cache));
        EXPECT_EQ(script->count, 42);
        // The swapped reader has no table entry; the table holds the native reader's list.
        ScriptTransferCommandTable* table = ScriptCache::FindPublishedTable(&cache);
        ASSERT_NE(table, nullptr);
        ScriptTransferCommandList* native = FindScriptTransferCommandList(table, {kScriptTransferStreamedDataReader, 0});
        ASSERT_NE(native, nullptr);
        EXPECT_FALSE(native->Empty());
        EXPECT_EQ(FindScriptTransferCommandList(table, {kScriptTransferSwappedStreamedDataReader, 0}), nullptr);
        FieldDataWriter nativeOut(false);
        WriteScriptFields(nativeOut, 0);
        dynamic_array<uint8_t> bytes = nativeOut.Bytes();
        ReaderFields* again = NewScript();
        ASSERT_TRUE(ReadScriptFields(false, again, bytes, &cache));
        EXPECT_EQ(again->count, 42);
        EXPECT_EQ(ScriptCache::FindPublishedTable(&cache), table);
    }
}
