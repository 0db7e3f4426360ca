// Dictionary`2 as scripts use it: enumeration in insertion order (a freed slot taken by a later
// entry), and a missing key raising KeyNotFoundException into the calling script.
#include <gtest/gtest.h>
#include <array>
#include <string>
#include <vector>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/GenericCollections.h"
#include "tests/Platform/ManagedRuntime/ClassLibrary/ClassLibraryTestSupport.h"

using namespace ClassLibraryTests;

namespace
{
    typedef ManagedObjectHeader* Ref;

    ManagedDictionary* NewStringMap()
    {
        ManagedClassRecord* klass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&String_Class, &Object_Class}.data(), 2);
        return static_cast<ManagedDictionary*>(NewManagedObject(klass));
    }

    std::vector<std::string> Keys(ManagedDictionary* map)
    {
        std::vector<std::string> keys;
        ManagedDictionaryEnumerator enumerator = Dictionary_GetEnumerator(map);
        Ref key = nullptr;
        Ref value = nullptr;
        while (DictionaryEnumerator_MoveNext<Ref, Ref>(enumerator, &key, &value))
            keys.push_back(Utf8(static_cast<ManagedString*>(key)));
        return keys;
    }
}

TEST(Dictionary, EnumeratesInInsertionOrderUntilAFreedSlotIsTaken)
{
    ManagedDictionary* map = NewStringMap();
    const char* names[] = {"zeta", "alpha", "mid", "beta", "omega", "a", "b", "c", "d", "e", "f", "g"};
    for (const char* name : names)
        Dictionary_Add<Ref, Ref>(map, Text(name), nullptr);
    EXPECT_EQ(Keys(map), std::vector<std::string>(std::begin(names), std::end(names)));
    Dictionary_set_Item<Ref, Ref>(map, Text("alpha"), Text("changed"));
    EXPECT_EQ(Keys(map).size(), std::size(names)) << "setting a present key keeps its slot";
    EXPECT_EQ(Keys(map)[1], "alpha");
    Dictionary_Remove<Ref, Ref>(map, Text("mid"));
    Dictionary_Add<Ref, Ref>(map, Text("late"), nullptr);
    const std::vector<std::string> expected = {"zeta", "alpha", "late", "beta", "omega", "a", "b", "c", "d", "e", "f", "g"};
    EXPECT_EQ(Keys(map), expected);
}

TEST(Dictionary, AMissingKeyRaisesKeyNotFoundExceptionIntoTheCaller)
{
    ManagedDictionary* map = NewStringMap();
    Dictionary_Add<Ref, Ref>(map, Text("present"), Text("value"));
    const MethodRecord* getItem = FindMethod(map->klass, "get_Item", 1);
    ASSERT_NE(getItem, nullptr);
    ManagedString* present = Text("present");
    void* arguments[] = {present};
    ManagedException* exception = nullptr;
    EXPECT_EQ(Utf8(static_cast<ManagedString*>(InvokeMethod(getItem, map, arguments, &exception))), "value");
    EXPECT_EQ(exception, nullptr);
    ManagedString* missing = Text("missing");
    arguments[0] = missing;
    InvokeMethod(getItem, map, arguments, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(ClassName(exception), "System.Collections.Generic.KeyNotFoundException");
    // Compiled code calling the body directly catches the same class.
    EXPECT_EQ(Catch([&] { Dictionary_get_Item<Ref, Ref>(map, missing); })->klass, exception->klass);
}
