// The small utilities of the game scripts: name maps with aliases, the enum labels of the step
// editor, and the holders' starting contents.
#include <gtest/gtest.h>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/InstanceList.h"
#include "Game/Core/IntPairHolder.h"
#include "Game/Core/NameMaps.h"
#include "Game/Core/StepFieldHelper.h"
#include "tests/Game/GameTestScene.h"

namespace
{
    using ManagedTestText::Catch;
    using ManagedTestText::Text;
    using ManagedTestText::Utf8;

    std::string EntryName(NameMapEntry_Instance* entry) { return entry != nullptr ? Utf8(entry->name) : "none"; }

    ManagedObjectHeader* Mood(int32_t value) { return BoxValue(&GameTestMood_Class, &value); }

    class GameUtilitiesTest : public GameSceneTest
    {
    };
}

TEST_F(GameUtilitiesTest, NameMapsLookUpThroughAliases)
{
    NameMaps_Instance* maps = NewNameMaps();
    ManagedString* value = Text("first value");
    NameMaps_Register(maps, Text("crate"), value, nullptr, nullptr, Text("last"), nullptr);
    NameMaps_Register(maps, Text("barrel"), nullptr, nullptr, nullptr, nullptr, nullptr);
    NameMaps_SetAlias(maps, Text("box"), Text("crate"), nullptr);
    NameMaps_SetAlias(maps, Text("ghost"), Text("nothing registered"), nullptr);
    const struct
    {
        const char* name;
        const char* found;
    } kCases[] = {{"crate", "crate"}, {"box", "crate"}, {"barrel", "barrel"}, {"ghost", "none"}, {"Crate", "none"}, {"", "none"}};
    for (const auto& test : kCases)
        EXPECT_EQ(EntryName(NameMaps_Lookup(maps, Text(test.name), nullptr)), test.found) << test.name;
    NameMapEntry_Instance* crate = NameMaps_Lookup(maps, Text("crate"), nullptr);
    ASSERT_EQ(crate->values->GetLength(), kNameMapEntryValueCount);
    EXPECT_EQ(crate->values->At<ManagedObjectHeader*>(0), value);
    EXPECT_EQ(Utf8(crate->values->At<ManagedString*>(3)), "last");
    // An alias set again points elsewhere.
    NameMaps_SetAlias(maps, Text("box"), Text("barrel"), nullptr);
    EXPECT_EQ(EntryName(NameMaps_Lookup(maps, Text("box"), nullptr)), "barrel");
    ManagedArray* names = NewManagedArray(ArrayClassOf(&::String_Class), 2);
    ArrayStoreReference(names, 0, Text("barrel"));
    ArrayStoreReference(names, 1, Text("box"));
    EXPECT_EQ(EntryName(NameMaps_LookupAt(maps, names, 1, nullptr)), "barrel");
    EXPECT_EQ(DescribeGameException(Catch([&] { NameMaps_LookupAt(maps, names, 2, nullptr); })).rfind("System.IndexOutOfRangeException", 0), 0u);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(GameUtilitiesTest, ANameRegisteredTwiceOrMissingIsAnError)
{
    NameMaps_Instance* maps = NewNameMaps();
    NameMaps_Register(maps, Text("crate"), nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(DescribeGameException(Catch([&] { NameMaps_Register(maps, Text("crate"), nullptr, nullptr, nullptr, nullptr, nullptr); })),
              "System.ArgumentException: An element with the same key already exists in the dictionary.");
    EXPECT_EQ(NameMaps_Lookup(maps, nullptr, nullptr), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(kNameMapsNullNameMessage), std::string::npos) << Errors()[0];
}

TEST_F(GameUtilitiesTest, EnumLabelsAreDescriptionsElseNames)
{
    const struct
    {
        int32_t value;
        const char* label;
    } kCases[] = {{0, "calm and steady"}, {1, "Plain"}, {5, "eager to start"}, {2, "<null>"}};
    for (const auto& test : kCases)
        EXPECT_EQ(Utf8(StepFieldHelper_GetEnumLabel(nullptr, Mood(test.value), nullptr)), test.label) << test.value;
    EXPECT_EQ(DescribeGameException(Catch([] { StepFieldHelper_GetEnumLabel(nullptr, nullptr, nullptr); })).rfind("System.ArgumentNullException", 0), 0u);
}

TEST_F(GameUtilitiesTest, HoldersStartAsTheirOwnersExpect)
{
    auto* list = static_cast<InstanceList_Instance*>(NewManagedObject(&InstanceList_Class));
    InstanceList_ctor(list, nullptr);
    EXPECT_EQ(List_get_Count(list->items), 0);
    EXPECT_EQ(list->items->_items->GetLength(), kInstanceListCapacity);
    auto* pair = static_cast<IntPairHolder_Instance*>(NewManagedObject(&IntPairHolder_Class));
    IntPairHolder_ctor(pair, nullptr);
    ASSERT_EQ(pair->pairs->GetLength(), 1);
    EXPECT_EQ(pair->pairs->At<IntPair>(0).first, 0);
    EXPECT_EQ(pair->pairs->At<IntPair>(0).second, 0);
    // The analytics hooks keep the user id and do nothing else.
    AnalyticsTracker_SetUserId(nullptr, Text("player-1"), nullptr);
    AnalyticsTracker_LogEvent(nullptr, Text("run"), Text("ended"), Text("world"), 3, nullptr);
    AnalyticsTracker_LogScreen(nullptr, Text("menu"), nullptr);
    EXPECT_EQ(Utf8(AnalyticsTrackerStatics()->userId), "player-1");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}
