// The iOS platform services' clock and world services: the daily challenge from the UTC clock
// (the time left at the day's end and start, the weekday index), the world list of category 0
// (the built-in worlds), of category 1 (the worlds folder's files) and an unsupported one, the preview states over one frame, the platform tab's rows and their
// handlers, and the item entries' texts from the text table.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include "Game/Core/LocalizedEnumEntry.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/MenuHub.h"
#include "Game/Core/PlatformCallbacks.h"
#include "Game/Menus/WorldSelectScreen.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/Rendering/Texture.h"
#include "tests/Game/Services/IosServicesScene.h"

using namespace VexelEngine;

namespace
{
    using Lines = std::vector<std::string>;

    constexpr int64_t kTicksPerSecond = 10000000;
    // 1970-01-01 00:00 in ticks since 0001-01-01.
    constexpr int64_t kEpochTicks = 621355968000000000;

    int64_t s_ListsClockTicks = kEpochTicks;
    int64_t ListsClock() { return s_ListsClockTicks; }

    DailyChallengeInfo_Instance* s_LastChallenge = nullptr;
    void HearChallenge(void*, DailyChallengeInfo_Instance* info, ManagedBool, const MethodRecord*) { s_LastChallenge = info; }
    MethodRecord s_HearChallenge = MakeMethod<&HearChallenge>("HearChallenge", kMethodStatic);

    Lines& ListsHeard()
    {
        static Lines heard;
        return heard;
    }
    void HearWorld(void*, ManagedObjectHeader* entry, const MethodRecord*)
    {
        auto* world = static_cast<WorldEntry_Instance*>(entry);
        ListsHeard().push_back(ManagedTestText::Utf8(world->location->fileName) + " state " + std::to_string(world->state));
    }
    MethodRecord s_HearWorld = MakeMethod<&HearWorld>("HearWorld", kMethodStatic);
    ManagedDelegate* WorldHearing() { return NewDelegate(&::MulticastDelegate_Class, nullptr, &s_HearWorld); }

    class IosServicesListsTest : public IosServicesTest
    {
    protected:
        void SetUp() override
        {
            IosServicesTest::SetUp();
            ListsHeard().clear();
            s_LastChallenge = nullptr;
            Wake();
            SetDateTimeClock(&ListsClock);
        }
        void TearDown() override
        {
            SetDateTimeClock(nullptr);
            IosServicesTest::TearDown();
        }
        // The challenge the clock at the instant delivers, through the facade's routine.
        DailyChallengeInfo_Instance* ChallengeAt(int64_t ticks)
        {
            s_ListsClockTicks = ticks;
            s_LastChallenge = nullptr;
            ManagedDelegate* hear = NewDelegate(&PlatformResultCallback_Class, nullptr, &s_HearChallenge);
            MonoBehaviour_StartCoroutine(services, PlatformServices_CreateLoadDailyChallengeRoutine(nullptr, hear, nullptr, nullptr), nullptr);
            return s_LastChallenge;
        }
    };
}

TEST_F(IosServicesListsTest, TheChallengeClockCountsTheDayFromTheUtcClock)
{
    const int64_t day = 20000;  // 2024-10-04
    struct ClockCase
    {
        int64_t ticks;
        int64_t dayNumber;
        int64_t msLeft;
        int32_t weekday;
    };
    const ClockCase cases[] = {
        {kEpochTicks, 0, 86400000, -3},                                                           // 1970-01-01: the sign of the dividend
        {kEpochTicks + (day + 1) * 86400 * kTicksPerSecond - 5 * kTicksPerSecond / 10, day, 500, int32_t((day - 3) % 7)},  // 23:59:59.500
        {kEpochTicks + day * 86400 * kTicksPerSecond, day, 86400000, int32_t((day - 3) % 7)},    // exactly midnight
        {kEpochTicks + 3 * 86400 * kTicksPerSecond, 3, 86400000, 0},                              // 1970-01-04, a Sunday
    };
    for (const ClockCase& c : cases)
    {
        DailyChallengeInfo_Instance* info = ChallengeAt(c.ticks);
        ASSERT_NE(info, nullptr) << c.ticks << ": the routine ends in its first step";
        EXPECT_EQ(info->dayNumber, c.dayNumber);
        EXPECT_EQ(info->msUntilNextDay, c.msLeft) << c.dayNumber;
        EXPECT_EQ(info->weekdayIndex, c.weekday) << c.dayNumber;
        EXPECT_EQ(info->cycleLength, 7);
        EXPECT_EQ(info->source, nullptr);
        EXPECT_EQ(info->challenge, nullptr);
    }
    // Every day after 1970-01-03 has an index from 0 to 6, rising by one a day.
    for (int64_t d = 3; d < 3 + 15; ++d)
    {
        DailyChallengeInfo_Instance* info = ChallengeAt(kEpochTicks + d * 86400 * kTicksPerSecond + 12 * 3600 * kTicksPerSecond);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->weekdayIndex, int32_t((d - 3) % 7)) << d;
    }
}

TEST_F(IosServicesListsTest, CategoryZeroListsTheFlaggedMainWorldsAndAnyOtherLogsAnError)
{
    auto* worlds = static_cast<ManagedList*>(CreateInstanceOfClass(WidgetKit::ListClassOf(&WorldEntry_Class)));
    const char* ids[] = {"Sunrise", "Dunes", "Glacier"};
    for (int i = 0; i < 3; ++i)
    {
        WorldEntry_Instance* entry = NewEntry(ids[i], "BuiltInWorlds");
        entry->firstListFlag = i != 1 ? 1 : 0;
        List_Add<ManagedObjectHeader*>(worlds, entry);
    }
    session->mainWorlds = worlds;
    PlatformServices_ListPlatformWorlds(nullptr, 0, WorldHearing(), nullptr);
    EXPECT_EQ(ListsHeard(), (Lines{"Sunrise state 1", "Glacier state 1"}));
    EXPECT_TRUE(Errors().empty());

    ListsHeard().clear();
    PlatformServices_ListPlatformWorlds(nullptr, 2, WorldHearing(), nullptr);
    EXPECT_TRUE(ListsHeard().empty());
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(IosServicesListsTest, CategoryOneListsTheWorldFilesOfTheWorldsFolderByNameNotLoadedYet)
{
    char pattern[] = "/tmp/vexel-ios-worlds-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    ManagedString* saved = GameSessionStatics()->worldsFolder;
    GameSessionStatics()->worldsFolder = ManagedTestText::Text((folder + "/Worlds").c_str());
    PlatformServices_ListPlatformWorlds(nullptr, kUserWorldsCategory, WorldHearing(), nullptr);
    EXPECT_TRUE(ListsHeard().empty()) << "no worlds folder yet";
    std::filesystem::create_directories(folder + "/Worlds");
    for (const char* file : {"Reef.vxw", "Atoll.vxw", "Reef.png", "notes.txt"})
        std::ofstream(folder + "/Worlds/" + file) << "x";
    PlatformServices_ListPlatformWorlds(nullptr, kUserWorldsCategory, WorldHearing(), nullptr);
    EXPECT_EQ(ListsHeard(), (Lines{"Atoll state 0", "Reef state 0"}));
    EXPECT_TRUE(Errors().empty());
    GameSessionStatics()->worldsFolder = saved;
    std::filesystem::remove_all(folder);
}

TEST_F(IosServicesListsTest, APreviewPassesThroughTheLoadingStateOverOneFrame)
{
    struct PreviewCase
    {
        const char* folder;
        bool withPicture;
    };
    // A built-in entry that has its picture keeps it; a built-in one without finds none among the
    // resources; a user world gets none.
    const PreviewCase cases[] = {{"BuiltInWorlds", true}, {"BuiltInWorlds", false}, {"UserWorlds/mine", false}};
    for (const PreviewCase& c : cases)
    {
        ListsHeard().clear();
        WorldEntry_Instance* entry = NewEntry(kIosTestWorldId, c.folder);
        entry->state = kWorldEntryNotLoaded;
        Object_Instance* picture = nullptr;
        if (c.withPicture)
        {
            picture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
            entry->picture = picture;
        }
        PlatformServices_LoadWorldPreview(nullptr, entry, WorldHearing(), nullptr);
        EXPECT_EQ(entry->state, kWorldEntryPlaceholder) << c.folder;
        EXPECT_TRUE(ListsHeard().empty());
        Step();
        EXPECT_EQ(entry->state, kWorldEntryLoaded) << c.folder;
        EXPECT_EQ(entry->picture, picture) << c.folder;
        EXPECT_EQ(ListsHeard(), Lines{std::string(kIosTestWorldId) + " state 1"}) << c.folder;
        EXPECT_EQ(PlatformServices_GetWorldPreview(nullptr, entry, nullptr), picture);
    }
    EXPECT_TRUE(Errors().empty());

    // No entry: logged, nothing called.
    ListsHeard().clear();
    PlatformServices_LoadWorldPreview(nullptr, nullptr, WorldHearing(), nullptr);
    Step();
    EXPECT_TRUE(ListsHeard().empty());
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(IosServicesListsTest, ThePlatformTabHasOneRowAndASecondForAnOwnerWithItsFlagOrInTheOwnWorldsTab)
{
    GameObject_Instance* root = NewObject(kMenuRootObjectName);
    auto* hub = static_cast<MenuHub_Instance*>(GameObject_AddComponent(root, TypeFromHandle(&MenuHub_Class), nullptr));
    hub->worldSelectScreen = static_cast<MenuScreen_Instance*>(GameObject_AddComponent(NewObject("WorldSelect"), TypeFromHandle(&WorldSelectScreen_Class), nullptr));
    auto text = [](ManagedDictionary* row, const char* key) { return Hashtable_get_Item(row, ManagedTestText::Text(key), nullptr); };
    // A row's action: a click handler of the world selection screen, named by its method.
    ManagedObjectHeader* screen = hub->worldSelectScreen;
    auto Handler = [screen](ManagedObjectHeader* action) {
        auto* handler = CastClass<ManagedDelegate>(action, &UiCallback_Class);
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(handler != nullptr ? handler->target : nullptr, screen);
        return std::string(handler != nullptr && handler->method != nullptr ? handler->method->name : "");
    };
    for (bool flag : {false, true})
    {
        WorldEntry_Instance* owner = NewEntry(kIosTestWorldId, "BuiltInWorlds");
        owner->hasLeaderboard = flag ? 1 : 0;
        auto* rows = static_cast<ManagedList*>(PlatformServices_BuildWorldTabRows(nullptr, owner, 0, nullptr));
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(List_get_Count(rows), flag ? 2 : 1) << flag;
        auto* first = static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(rows, 0));
        ManagedObjectHeader* number = text(first, kTabRowNumberKey);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(*static_cast<int32_t*>(UnboxValue(number)), 45);
        EXPECT_EQ(ManagedTestText::Utf8(static_cast<ManagedString*>(text(first, kTabRowTextKey))), "New world") << "from the text table";
        EXPECT_EQ(Handler(text(first, kTabRowActionKey)), "AskNewWorldName");
        if (flag)
        {
            auto* second = static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(rows, 1));
            EXPECT_EQ(text(second, kTabRowNumberKey), nullptr) << "the number is the first row's only";
            EXPECT_EQ(ManagedTestText::Utf8(static_cast<ManagedString*>(text(second, kTabRowTextKey))), "Edit world");
            EXPECT_EQ(Handler(text(second, kTabRowActionKey)), "EditSelected");
        }
    }

    // The player's own worlds' tab: both rows for any owner.
    auto* own = static_cast<ManagedList*>(PlatformServices_BuildWorldTabRows(nullptr, NewEntry(kIosTestWorldId, "Worlds"), kUserWorldsCategory, nullptr));
    ASSERT_EQ(List_get_Count(own), 2);
    EXPECT_EQ(Handler(text(static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(own, 1)), kTabRowActionKey)), "EditSelected");
    EXPECT_TRUE(Errors().empty());

    // The world selection's template entry, which stands for a world still to be made: the new
    // world's row alone.
    WorldEntry_Instance* template_ = NewEntry(kNewWorldEntryId, kNewWorldLocation);
    auto* toBeMade = static_cast<ManagedList*>(PlatformServices_BuildWorldTabRows(nullptr, template_, kUserWorldsCategory, nullptr));
    ASSERT_EQ(List_get_Count(toBeMade), 1);
    EXPECT_EQ(Handler(text(static_cast<ManagedDictionary*>(List_get_Item<ManagedObjectHeader*>(toBeMade, 0)), kTabRowActionKey)), "AskNewWorldName");

    // Any other tab: an error and no rows.
    auto* none = static_cast<ManagedList*>(PlatformServices_BuildWorldTabRows(nullptr, NewEntry(kIosTestWorldId, "BuiltInWorlds"), 2, nullptr));
    EXPECT_EQ(List_get_Count(none), 0);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(IosServicesListsTest, AnItemEntryTakesItsTitleAndDescriptionFromTheTextTable)
{
    auto* entry = static_cast<LocalizedEnumEntry_Instance*>(NewManagedObject(&LocalizedEnumEntry_Class));
    entry->item = 12;  // Booster
    EXPECT_EQ(ManagedTestText::Utf8(LocalizedEnumEntry_GetTitle(entry, nullptr)), "Booster title");
    EXPECT_EQ(ManagedTestText::Utf8(LocalizedEnumEntry_GetDescription(entry, nullptr)), "Booster description");
    // A value no member has is looked up under its digits.
    entry->item = 99;
    EXPECT_EQ(ManagedTestText::Utf8(LocalizedEnumEntry_GetTitle(entry, nullptr)), "Ninety-nine");
    // The item definitions are built on it.
    ItemDefinition_Instance* definition = NewItemDefinition(12);
    EXPECT_EQ(ManagedTestText::Utf8(LocalizedEnumEntry_GetTitle(definition, nullptr)), "Booster title");
}
