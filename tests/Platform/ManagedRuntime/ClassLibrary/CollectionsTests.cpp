// ArrayList, Hashtable, Stack and Queue: their members called directly, through their interfaces' slots and by
// name as the engine finds them, their enumerators and the errors of each.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/Collections.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Platform/ManagedRuntime/ManagedClassBuilder.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

namespace
{
    using ClassLibraryTests::Catch;
    using ClassLibraryTests::ClassName;
    using ClassLibraryTests::Text;
    using ClassLibraryTests::Utf8;

    ManagedList* NewArrayList() { return static_cast<ManagedList*>(NewManagedObject(&ArrayList_Class)); }
    ManagedDictionary* NewHashtable() { return static_cast<ManagedDictionary*>(NewManagedObject(&Hashtable_Class)); }

    ManagedObjectHeader* Int(int32_t value) { return BoxValue(&Int32_Class, &value); }
    int32_t IntOf(ManagedObjectHeader* boxed) { return *static_cast<int32_t*>(UnboxValue(boxed)); }

    // Calls a method found by name on the object's class, as native code reaches script objects.
    ManagedObjectHeader* CallByName(ManagedObjectHeader* target, const char* name, std::vector<void*> arguments)
    {
        const MethodRecord* method = FindMethod(target->klass, name, static_cast<int32_t>(arguments.size()));
        EXPECT_NE(method, nullptr) << name;
        if (method == nullptr)
            return nullptr;
        ManagedException* exception = nullptr;
        ManagedObjectHeader* result = InvokeMethod(method, target, arguments.empty() ? nullptr : arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << name;
        return result;
    }

    // The keys and values an enumerator walks, through the IDictionaryEnumerator slots.
    std::vector<std::string> WalkTable(ManagedObjectHeader* table)
    {
        ManagedObjectHeader* enumerator =
            InterfaceCall<ManagedObjectHeader*>(&IDictionary_Class, kDictionaryGetEnumerator, table);
        std::vector<std::string> seen;
        while (InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, enumerator) != 0)
        {
            ManagedObjectHeader* key = InterfaceCall<ManagedObjectHeader*>(&IDictionaryEnumerator_Class, kDictionaryEnumeratorGetKey, enumerator);
            ManagedObjectHeader* value = InterfaceCall<ManagedObjectHeader*>(&IDictionaryEnumerator_Class, kDictionaryEnumeratorGetValue, enumerator);
            seen.push_back(Utf8(static_cast<ManagedString*>(key)) + "=" + std::to_string(IntOf(value)));
        }
        return seen;
    }
}

TEST(ArrayList, KeepsItemsInOrderAndFindsThemByEquality)
{
    ManagedList* list = NewArrayList();
    EXPECT_NE(IsInst(list, &IList_Class), nullptr);
    EXPECT_NE(IsInst(list, &ICollection_Class), nullptr);
    EXPECT_NE(IsInst(list, &IEnumerable_Class), nullptr);
    EXPECT_EQ(IsInst(list, &IDictionary_Class), nullptr);
    // Past the first capacity; Add answers the index each item went to.
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(ArrayList_Add(list, Text(std::to_string(i).c_str()), nullptr), i);
    EXPECT_EQ(ArrayList_Add(list, nullptr, nullptr), 9);
    EXPECT_EQ(InterfaceCall<int32_t>(&ICollection_Class, kCollectionGetCount, list), 10);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(ArrayList_get_Item(list, 7, nullptr))), "7");
    // Equal strings are found though they are other objects; null finds the null item.
    EXPECT_EQ(ArrayList_IndexOf(list, Text("4"), nullptr), 4);
    EXPECT_EQ(ArrayList_IndexOf(list, nullptr, nullptr), 9);
    EXPECT_EQ(ArrayList_Contains(list, Text("42"), nullptr), 0);
    ArrayList_Remove(list, Text("0"), nullptr);
    ArrayList_RemoveAt(list, 0, nullptr);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>((InterfaceCall<ManagedObjectHeader*, int32_t>(&IList_Class, kListGetItem, list, 0)))), "2");
    InterfaceCall<void, int32_t, ManagedObjectHeader*>(&IList_Class, kListSetItem, list, 0, Text("two"));
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(ArrayList_get_Item(list, 0, nullptr))), "two");
    EXPECT_EQ(ArrayList_get_Count(list, nullptr), 8);
    ArrayList_Clear(list, nullptr);
    EXPECT_EQ(ArrayList_get_Count(list, nullptr), 0);
}

TEST(ArrayList, EnumeratesByNameAndRefusesIndexesOutsideAndChangesWhileEnumerating)
{
    ManagedList* list = NewArrayList();
    for (int32_t value : {3, 1, 4})
        CallByName(list, "Add", {Int(value)});
    ManagedObjectHeader* count = CallByName(list, "get_Count", {});
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(IntOf(count), 3);

    ManagedObjectHeader* enumerator = CallByName(list, "GetEnumerator", {});
    ASSERT_NE(enumerator, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { ArrayListEnumerator_get_Current(static_cast<ManagedArrayListEnumerator*>(enumerator), nullptr); })),
              "System.InvalidOperationException");
    std::vector<int32_t> seen;
    while (*static_cast<ManagedBool*>(UnboxValue(CallByName(enumerator, "MoveNext", {}))) != 0)
        seen.push_back(IntOf(CallByName(enumerator, "get_Current", {})));
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 1, 4}));

    for (int32_t index : {-1, 3})
        EXPECT_EQ(ClassName(Catch([&] { ArrayList_get_Item(list, index, nullptr); })), "System.ArgumentOutOfRangeException") << index;
    ManagedObjectHeader* stale = ArrayList_GetEnumerator(list, nullptr);
    ArrayList_Add(list, nullptr, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { InterfaceCall<ManagedBool>(&IEnumerator_Class, kEnumeratorMoveNext, stale); })),
              "System.InvalidOperationException");
}

TEST(Hashtable, StoresAndReplacesByKeyAndAnswersNullForAMissingKey)
{
    ManagedDictionary* table = NewHashtable();
    EXPECT_NE(IsInst(table, &IDictionary_Class), nullptr);
    EXPECT_NE(IsInst(table, &ICollection_Class), nullptr);
    EXPECT_EQ(IsInst(table, &IList_Class), nullptr);
    // Without a constructor run, as the engine makes one.
    for (int32_t i = 0; i < 40; ++i)
        CallByName(table, "Add", {Text(("k" + std::to_string(i)).c_str()), Int(i)});
    EXPECT_EQ(Hashtable_get_Count(table, nullptr), 40);
    EXPECT_EQ(IntOf(Hashtable_get_Item(table, Text("k17"), nullptr)), 17);
    EXPECT_EQ(Hashtable_get_Item(table, Text("k40"), nullptr), nullptr);
    Hashtable_set_Item(table, Text("k17"), Int(-17), nullptr);
    EXPECT_EQ(IntOf((InterfaceCall<ManagedObjectHeader*, ManagedObjectHeader*>(&IDictionary_Class, kDictionaryGetItem, table, Text("k17")))), -17);
    EXPECT_EQ(Hashtable_get_Count(table, nullptr), 40);
    EXPECT_EQ((InterfaceCall<ManagedBool, ManagedObjectHeader*>(&IDictionary_Class, kDictionaryContains, table, Text("k3"))), 1);
    Hashtable_Remove(table, Text("k3"), nullptr);
    EXPECT_EQ(Hashtable_ContainsKey(table, Text("k3"), nullptr), 0);
    // Removing what is not there changes nothing.
    Hashtable_Remove(table, Text("k3"), nullptr);
    EXPECT_EQ(Hashtable_get_Count(table, nullptr), 39);
    Hashtable_Clear(table, nullptr);
    EXPECT_EQ(Hashtable_get_Count(table, nullptr), 0);
    EXPECT_EQ(Hashtable_get_Item(table, Text("k1"), nullptr), nullptr);
}

TEST(Hashtable, RefusesNullAndDuplicateKeys)
{
    ManagedDictionary* table = NewHashtable();
    Hashtable_Add(table, Text("a"), nullptr, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { Hashtable_Add(table, Text("a"), Int(1), nullptr); })), "System.ArgumentException");
    EXPECT_EQ(ClassName(Catch([&] { Hashtable_Add(table, nullptr, Int(1), nullptr); })), "System.ArgumentNullException");
    EXPECT_EQ(ClassName(Catch([&] { Hashtable_get_Item(table, nullptr, nullptr); })), "System.ArgumentNullException");
    // A null value is an entry of its own.
    EXPECT_EQ(Hashtable_ContainsKey(table, Text("a"), nullptr), 1);
    EXPECT_EQ(Hashtable_get_Count(table, nullptr), 1);
}

TEST(Hashtable, EnumeratesEntriesInOrderSkippingRemovedOnesAndFailsAfterAChange)
{
    ManagedDictionary* table = NewHashtable();
    for (const char* key : {"b", "a", "c", "d"})
        Hashtable_Add(table, Text(key), Int(key[0] - 'a'), nullptr);
    Hashtable_Remove(table, Text("c"), nullptr);
    EXPECT_EQ(WalkTable(table), (std::vector<std::string>{"b=1", "a=0", "d=3"}));

    ManagedObjectHeader* enumerator = Hashtable_GetEnumerator(table, nullptr);
    auto* typed = static_cast<ManagedHashtableEnumerator*>(enumerator);
    EXPECT_EQ(ClassName(Catch([&] { HashtableEnumerator_get_Key(typed, nullptr); })), "System.InvalidOperationException");
    ASSERT_EQ(HashtableEnumerator_MoveNext(typed, nullptr), 1);
    // Current is the boxed entry of the key and value.
    ManagedObjectHeader* current = InterfaceCall<ManagedObjectHeader*>(&IEnumerator_Class, kEnumeratorGetCurrent, enumerator);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->klass, &DictionaryEntry_Class);
    const ManagedDictionaryEntry* entry = static_cast<ManagedDictionaryEntry*>(UnboxValue(current));
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(entry->_key)), "b");
    EXPECT_EQ(IntOf(entry->_value), 1);
    Hashtable_set_Item(table, Text("e"), Int(4), nullptr);
    EXPECT_EQ(ClassName(Catch([&] { HashtableEnumerator_MoveNext(typed, nullptr); })), "System.InvalidOperationException");
    // The entry's own accessors, found by name on the value type.
    const MethodRecord* getKey = FindMethod(&DictionaryEntry_Class, "get_Key", 0);
    ASSERT_NE(getKey, nullptr);
    ManagedException* exception = nullptr;
    ManagedObjectHeader* key = InvokeMethod(getKey, UnboxValue(current), nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(key)), "b");
}

TEST(Stack, PopsInReverseOrderOfPushingAndRefusesAnEmptyStack)
{
    ManagedList* stack = static_cast<ManagedList*>(NewManagedObject(&Stack_Class));
    Stack_ctor(stack, nullptr);
    EXPECT_EQ(ClassName(Catch([&] { Stack_Pop(stack, nullptr); })), "System.InvalidOperationException");
    EXPECT_EQ(ClassName(Catch([&] { Stack_Peek(stack, nullptr); })), "System.InvalidOperationException");
    // Past the first capacity, with a null item in the middle.
    ManagedObjectHeader* three = Int(3);
    for (int32_t i = 0; i < 9; ++i)
        Stack_Push(stack, i == 4 ? nullptr : i == 3 ? three : Int(i), nullptr);
    EXPECT_EQ(Stack_get_Count(stack, nullptr), 9);
    EXPECT_EQ(IntOf(Stack_Peek(stack, nullptr)), 8);
    EXPECT_EQ(Stack_get_Count(stack, nullptr), 9);
    EXPECT_EQ(Stack_Contains(stack, three, nullptr), 1);
    EXPECT_EQ(Stack_Contains(stack, nullptr, nullptr), 1);
    EXPECT_EQ(Stack_Contains(stack, Text("3"), nullptr), 0);
    for (int32_t i = 8; i > 4; --i)
        EXPECT_EQ(IntOf(Stack_Pop(stack, nullptr)), i);
    EXPECT_EQ(Stack_Pop(stack, nullptr), nullptr);
    // Through the records, as compiled code reaches them.
    EXPECT_EQ(IntOf(CallByName(stack, "Pop", {})), 3);
    EXPECT_EQ(IntOf(CallByName(stack, "get_Count", {})), 3);
    Stack_Clear(stack, nullptr);
    EXPECT_EQ(Stack_get_Count(stack, nullptr), 0);
    EXPECT_EQ(ClassName(Catch([&] { Stack_Pop(stack, nullptr); })), "System.InvalidOperationException");
}

TEST(Queue, DequeuesInOrderAcrossTheRingsWrapAndGrowthAndRefusesAnEmptyQueue)
{
    ManagedQueue* queue = static_cast<ManagedQueue*>(NewManagedObject(&Queue_Class));
    Queue_ctor(queue, nullptr);
    ManagedException* empty = Catch([&] { Queue_Dequeue(queue, nullptr); });
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ClassName(empty), "System.InvalidOperationException");
    EXPECT_EQ(Utf8(empty->message), "Queue empty.");
    EXPECT_EQ(ClassName(Catch([&] { Queue_Peek(queue, nullptr); })), "System.InvalidOperationException");

    // The head walks forward while items come and go, so the ring wraps before it grows.
    int32_t next = 0;
    int32_t expected = 0;
    for (int32_t round = 0; round < 20; ++round)
    {
        for (int32_t i = 0; i < 3; ++i, ++next)
            Queue_Enqueue(queue, next == 7 ? nullptr : Int(next), nullptr);
        for (int32_t i = 0; i < 2; ++i, ++expected)
        {
            ManagedObjectHeader* item = Queue_Dequeue(queue, nullptr);
            if (expected == 7)
                EXPECT_EQ(item, nullptr);
            else
                EXPECT_EQ(IntOf(item), expected);
        }
    }
    EXPECT_EQ(Queue_get_Count(queue, nullptr), 20);
    EXPECT_EQ(IntOf(Queue_Peek(queue, nullptr)), expected);
    EXPECT_EQ(Queue_Contains(queue, Int(next - 1), nullptr), 1) << "items compare with Equals";
    EXPECT_EQ(Queue_Contains(queue, Int(expected - 1), nullptr), 0);
    ManagedArray* items = Queue_ToArray(queue, nullptr);
    ASSERT_EQ(items->GetLength(), 20);
    for (int32_t i = 0; i < 20; ++i)
        EXPECT_EQ(IntOf(items->At<ManagedObjectHeader*>(uint32_t(i))), expected + i);
    // Through the records, as compiled code reaches them.
    EXPECT_EQ(IntOf(CallByName(queue, "Dequeue", {})), expected);
    EXPECT_EQ(IntOf(CallByName(queue, "get_Count", {})), 19);
    Queue_Clear(queue, nullptr);
    EXPECT_EQ(Queue_get_Count(queue, nullptr), 0);
    EXPECT_EQ(Queue_ToArray(queue, nullptr)->GetLength(), 0);
    ManagedException* through = nullptr;
    InvokeMethod(FindMethod(&Queue_Class, "Dequeue", 0), queue, nullptr, &through);
    ASSERT_NE(through, nullptr);
    EXPECT_EQ(ClassName(through), "System.InvalidOperationException");
}

TEST(BoxedValues, CompareAndHashByValueSoCollectionsFindThem)
{
    ManagedDictionary* table = NewHashtable();
    Hashtable_ctor(table, nullptr);
    for (int32_t i = 0; i < 40; ++i)
        Hashtable_Add(table, Int(i), Text(std::to_string(i * i).c_str()), nullptr);
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(Hashtable_get_Item(table, Int(17), nullptr))), "289") << "a new box of the same number";
    int64_t wide = 17;
    EXPECT_EQ(Hashtable_get_Item(table, BoxValue(&Int64_Class, &wide), nullptr), nullptr) << "another type is another key";
    EXPECT_EQ(ClassName(Catch([&] { Hashtable_Add(table, Int(3), nullptr, nullptr); })), "System.ArgumentException");

    ManagedObjectHeader* a = Int(5);
    ManagedObjectHeader* b = Int(5);
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, a, b)), 1);
    EXPECT_EQ((VirtualCall<int32_t>(kSlotGetHashCode, a)), (VirtualCall<int32_t>(kSlotGetHashCode, b)));
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, a, Int(6))), 0);
    EXPECT_EQ((VirtualCall<ManagedBool, ManagedObjectHeader*>(kSlotEquals, a, nullptr)), 0);
}
