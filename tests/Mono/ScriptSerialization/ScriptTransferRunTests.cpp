// Running command lists over instances: nested objects made and stored, inline structures,
// arrays and lists, class arrays, runs without instance; the per-class table and its
// publication; the callbacks per backend; the hook into MonoBehaviour's transfer.
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptSerialization/ScriptNestedInstance.h"
#include "Runtime/Mono/ScriptSerialization/TransferScriptInstance.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "tests/Mono/ScriptSerialization/ScriptSerializationTestImage.h"
#include "tests/Mono/ScriptSerialization/ScriptTransferTestBackend.h"
#include "tests/Mono/ScriptingTestImage.h"

using namespace ScriptSerializationTests;

namespace
{
    const ScriptTransferBackendKey kReader = {kScriptTransferStreamedDataReader, 0};

    ManagedList* NewIntList(std::initializer_list<int32_t> values)
    {
        ScriptingClassPtr listClass = ScriptingClassGetFieldByName(&FieldsScript_Class, "list")->fieldClass;
        auto* list = static_cast<ManagedList*>(ScriptingObjectNew(listClass));
        ScriptingRunConstructorAndLog(list);
        for (int32_t value : values)
            List_Add<int32_t>(list, value);
        return list;
    }

    class ScriptTransferRunTest : public ScriptSerializationFixture
    {
    protected:
        void SetUp() override
        {
            ScriptSerializationFixture::SetUp();
            Trace().clear();
        }
    };

    TEST_F(ScriptTransferRunTest, NestedObjectsAreMadeStoredAndVisitedInPlace)
    {
        ScriptingLogCapture log;
        ScriptTransferCommandList list = BuildTestList(&FieldsScript_Class, kReader);
        auto* fields = static_cast<Fields*>(ScriptingObjectNew(&FieldsScript_Class));
        fields->a = 5;
        fields->kept = 9;
        fields->numbers = ScriptingArrayNew(&Int32_Class, 4, 3);
        fields->list = NewIntList({1, 2});
        NestedStruct inlineValue = {3, 4};
        std::memcpy(fields->nestedStruct, &inlineValue, sizeof(inlineValue));
        fields->nestedArray = ScriptingArrayNew(&Nested_Class, 8, 2);
        auto* second = static_cast<Nested*>(ScriptingObjectNew(&Nested_Class));
        second->first = 11;
        ScriptingArraySetRef(fields->nestedArray, 1, second);

        RunScriptTransferCommands(list, nullptr, ScriptTransferRunState{1, fields, &FieldsScript_Class, nullptr, nullptr, nullptr});

        // The null nested object and the null array element are made by their constructor
        // (first = 7) and stored; the structure is read at its inline offset.
        const std::vector<std::string> expected = {
            "a=5", "kept=9", "flag:2", "letter:4", "text:0", "position:11", "intEnum=0", "byteEnum:2", "reference:21", "numbers:3", "list:2",
            "first=7", "second=0", "target:21", "left=3", "right=4", "nestedArray:2", "first=7", "second=0", "target:21", "first=11",
            "second=0", "target:21"};
        EXPECT_EQ(Trace(), expected);
        ASSERT_NE(fields->nested, nullptr);
        EXPECT_EQ(static_cast<Nested*>(fields->nested)->first, 7);
        ASSERT_NE(ScriptingArrayGetRef(fields->nestedArray, 0), nullptr);
        EXPECT_EQ(ScriptingArrayGetRef(fields->nestedArray, 1), second);
    }

    TEST_F(ScriptTransferRunTest, ARunWithoutInstanceNeverReadsThroughNull)
    {
        ScriptingLogCapture log;
        ScriptTransferCommandList list = BuildTestList(&FieldsScript_Class, kReader);
        RunScriptTransferCommands(list, nullptr, ScriptTransferRunState{1, nullptr, &FieldsScript_Class, nullptr, nullptr, nullptr});
        // A class field gets a throw-away object made without constructor; a structure has none.
        const std::vector<std::string> expected = {
            "a=null", "kept=null", "flag:2", "letter:4", "text:0", "position:11", "intEnum=null", "byteEnum:2", "reference:21", "numbers:-1",
            "list:-1", "first=0", "second=0", "target:21", "left=null", "right=null", "nestedArray:-1"};
        EXPECT_EQ(Trace(), expected);
    }

    TEST_F(ScriptTransferRunTest, ArrayAndListAccessorsGetAndSet)
    {
        auto* fields = static_cast<Fields*>(ScriptingObjectNew(&FieldsScript_Class));
        ScriptTransferRunState state = {1, fields, &FieldsScript_Class, nullptr, nullptr, nullptr};
        ScriptingFieldPtr numbers = ScriptingClassGetFieldByName(&FieldsScript_Class, "numbers");
        ScriptingFieldPtr listField = ScriptingClassGetFieldByName(&FieldsScript_Class, "list");

        ScriptArrayFieldAccessor arrayAccessor(numbers, state);
        EXPECT_TRUE(arrayAccessor.IsArray());
        EXPECT_EQ(arrayAccessor.GetElementClass(), &Int32_Class);
        EXPECT_EQ(arrayAccessor.Get().count, -1);
        ScriptingArrayPtr three = ScriptingArrayNew(&Int32_Class, 4, 3);
        arrayAccessor.Set(ScriptArrayHolder{three, 3});
        EXPECT_EQ(fields->numbers, three);
        EXPECT_EQ(arrayAccessor.Get().count, 3);

        // A null list field: the accessor works on a new list, stored only by Set.
        ScriptArrayFieldAccessor listAccessor(listField, state);
        EXPECT_FALSE(listAccessor.IsArray());
        EXPECT_EQ(listAccessor.GetElementClass(), &Int32_Class);
        EXPECT_EQ(fields->list, nullptr);
        listAccessor.Set(ScriptArrayHolder{three, 2});
        ASSERT_NE(fields->list, nullptr);
        EXPECT_EQ(fields->list->_items, three);
        EXPECT_EQ(fields->list->_size, 2);
        ScriptArrayHolder got = ScriptArrayFieldAccessor(listField, state).Get();
        EXPECT_EQ(got.array, three);
        EXPECT_EQ(got.count, 2);
        // A stored count beyond the array is clamped to its length.
        fields->list->_size = 40;
        EXPECT_EQ(ScriptArrayFieldAccessor(listField, state).Get().count, 3);
    }

    TEST_F(ScriptTransferRunTest, TheFirstTransferBuildsTheWholeTableOnce)
    {
        ScriptTransferBackendFunctions functions = TestFunctions();
        const uint8_t kinds[] = {kScriptTransferStreamedDataReader, kScriptTransferStreamedDataWriter, kScriptTransferTypeTreeBuilder,
                                 kScriptTransferPPtrRemapper, kScriptTransferTypeTreeMatchReader, kScriptTransferSwappedStreamedDataReader};
        for (uint8_t kind : kinds)
            SetScriptTransferBackendFunctions(kind, &functions);
        MonoScriptCache cache;
        cache.klass = &TableScript_Class;
        uint8_t reported = 0;
        ScriptTransferCommandList* writer = ScriptCache::GetTransferCommands(&cache, {kScriptTransferStreamedDataWriter, 0}, &reported);
        for (uint8_t kind : kinds)
            SetScriptTransferBackendFunctions(kind, nullptr);

        ScriptTransferCommandTable* table = ScriptCache::FindPublishedTable(&cache);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->count, 5);
        const uint16_t keys[] = {1, 3, 6, 263, 5};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(table->entries[i].key.Value(), keys[i]);
        EXPECT_EQ(writer, &table->entries[1].list);
        EXPECT_EQ(DescribeList(*writer), (std::vector<std::string>{"a:5", "reference:21"}));
        EXPECT_EQ(DescribeList(table->entries[3].list), std::vector<std::string>{"reference:21"});
        // Later requests find the published lists; the swapped reader and a half-matching key have none.
        EXPECT_EQ(ScriptCache::GetTransferCommands(&cache, kReader, &reported), &table->entries[0].list);
        EXPECT_EQ(ScriptCache::FindPublishedTable(&cache), table);
        EXPECT_EQ(ScriptCache::GetTransferCommands(&cache, {kScriptTransferSwappedStreamedDataReader, 0}, &reported), nullptr);
        EXPECT_EQ(ScriptCache::GetTransferCommands(&cache, {kScriptTransferPPtrRemapper, 0}, &reported), nullptr);
        EXPECT_EQ(ScriptCache::GetTransferCommands(nullptr, kReader, &reported), nullptr);
        EXPECT_EQ(FindScriptTransferCommandList(nullptr, kReader), nullptr);
        DestroyScriptTransferCommandTable(nullptr);
    }

    TEST_F(ScriptTransferRunTest, TwoThreadsRacingForANewClassShareOneTable)
    {
        ScriptTransferBackendFunctions functions = TestFunctions();
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataReader, &functions);
        EnsureClassLayout(&RaceScript_Class);
        MonoScriptCache cache;
        cache.klass = &RaceScript_Class;
        std::atomic<int> ready{0};
        ScriptTransferCommandList* results[2] = {nullptr, nullptr};
        auto request = [&](int index)
        {
            ready.fetch_add(1, std::memory_order_acq_rel);
            while (ready.load(std::memory_order_acquire) < 2)
                std::this_thread::yield();
            uint8_t reported = 0;
            results[index] = ScriptCache::GetTransferCommands(&cache, kReader, &reported);
        };
        std::thread first(request, 0);
        std::thread second(request, 1);
        first.join();
        second.join();
        SetScriptTransferBackendFunctions(kScriptTransferStreamedDataReader, nullptr);
        ASSERT_NE(results[0], nullptr);
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0], &ScriptCache::FindPublishedTable(&cache)->entries[0].list);
        EXPECT_EQ(DescribeList(*results[0]), std::vector<std::string>{"a:5"});
    }

    TEST_F(ScriptTransferRunTest, EachBackendCallsItsOwnSerializationCallbacks)
    {
        StreamedDataWriter writer;
        StreamedDataReader reader;
        TypeTree tree;
        TypeTreeBuilder builder(tree);
        struct Row
        {
            const char* backend;
            std::function<void(ScriptingObject)> transfer;
            int before;
            int after;
        };
        const Row rows[] = {
            {"writer", [&](ScriptingObject o) { TransferScriptInstance(writer, o, &CallbackScript_Class, nullptr); }, 1, 0},
            {"reader", [&](ScriptingObject o) { TransferScriptInstance(reader, o, &CallbackScript_Class, nullptr); }, 0, 1},
            {"type tree", [&](ScriptingObject o) { TransferScriptInstance(builder, o, &CallbackScript_Class, nullptr); }, 0, 0}};
        ScriptTransferBackendFunctions functions = TestFunctions();
        RegisterScriptTransferCommands<StreamedDataWriter>(&functions);
        RegisterScriptTransferCommands<StreamedDataReader>(&functions);
        RegisterScriptTransferCommands<TypeTreeBuilder>(&functions);
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.backend);
            ResetCallbackCounts();
            auto* script = static_cast<Fields*>(ScriptingObjectNew(&CallbackScript_Class));
            row.transfer(script);
            EXPECT_EQ(CallbackCount("CallbackScript.OnBeforeSerialize"), row.before);
            EXPECT_EQ(CallbackCount("CallbackScript.OnAfterDeserialize"), row.after);
            // The nested object was made for the transfer and got its own pair of calls.
            EXPECT_EQ(CallbackCount("CallbackNested.OnBeforeSerialize"), row.before);
            EXPECT_EQ(CallbackCount("CallbackNested.OnAfterDeserialize"), row.after);
            EXPECT_NE(script->nested, nullptr);
        }
        RegisterScriptTransferCommands<StreamedDataWriter>(nullptr);
        RegisterScriptTransferCommands<StreamedDataReader>(nullptr);
        RegisterScriptTransferCommands<TypeTreeBuilder>(nullptr);
        RegisterScriptFieldTransfers();
    }

    TEST_F(ScriptTransferRunTest, OnlyRegisteredBackendsAreHookedIntoMonoBehaviour)
    {
        // Every backend with script field commands is hooked into MonoBehaviour's transfer.
        EXPECT_EQ(ScriptInstanceTransfer<StreamedDataReader>::function, &TransferScriptInstance<StreamedDataReader>);
        EXPECT_EQ(ScriptInstanceTransfer<SwappedStreamedDataReader>::function, &TransferScriptInstance<SwappedStreamedDataReader>);
        EXPECT_EQ(ScriptInstanceTransfer<StreamedDataWriter>::function, &TransferScriptInstance<StreamedDataWriter>);
        EXPECT_EQ(ScriptInstanceTransfer<PPtrRemapper>::function, &TransferScriptInstance<PPtrRemapper>);
        EXPECT_EQ(ScriptInstanceTransfer<TypeTreeBuilder>::function, &TransferScriptInstance<TypeTreeBuilder>);
        EXPECT_EQ(ScriptInstanceTransfer<TypeTreeMatchReader>::function, &TransferScriptInstance<TypeTreeMatchReader>);

        ScriptTransferBackendFunctions functions = TestFunctions();
        RegisterScriptTransferCommands<SwappedStreamedDataReader>(&functions);
        EXPECT_EQ(ScriptInstanceTransfer<SwappedStreamedDataReader>::function, &TransferScriptInstance<SwappedStreamedDataReader>);
        const ScriptTransferBackendFunctions* registered = GetScriptTransferBackendFunctions(kScriptTransferSwappedStreamedDataReader);
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->callbackCommand, &ScriptSerializationCallbackCommand<SwappedStreamedDataReader>);
        EXPECT_EQ(registered->fieldCommands[kScriptSlotInt32], functions.fieldCommands[kScriptSlotInt32]);
        RegisterScriptTransferCommands<SwappedStreamedDataReader>(nullptr);
        EXPECT_EQ(ScriptInstanceTransfer<SwappedStreamedDataReader>::function, nullptr);
        EXPECT_EQ(GetScriptTransferBackendFunctions(kScriptTransferSwappedStreamedDataReader), nullptr);
        RegisterScriptFieldTransfers();
    }

    TEST_F(ScriptTransferRunTest, GUIStyleAfterDeserializeIsFoundInABaseClass)
    {
        ScriptingObject style = ScriptingObjectNew(&GuiStyle_Class);
        InvokeInternalOnAfterDeserialize(style);
        EXPECT_EQ(CallbackCount("GuiStyle.InternalOnAfterDeserialize"), 0);
        SetScriptGUIStyleClassGetter([] { return &GuiStyle_Class; });
        InvokeInternalOnAfterDeserialize(style);
        InvokeInternalOnAfterDeserialize(nullptr);
        SetScriptGUIStyleClassGetter(nullptr);
        EXPECT_EQ(CallbackCount("GuiStyle.InternalOnAfterDeserialize"), 1);
    }
}
