// The progression catalog on the game's image with a small table: a fresh store, banking and
// levels (the exact cost, level 25), a stored level above 25, unlocks of items without a
// definition, the loadout slots, the save keys and a write/read round trip, the statistics
// reported to the platform; the goals: the statistic-3/4 coupling, two slots on one statistic, a
// done goal, the scored choice and its ties, events in a world that does not count, forced
// completion and the level jump bounded at 25.
#include <gtest/gtest.h>
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/SaveData.h"
#include "Game/Core/WebPageBridge.h"
#include "Game/Services/PlatformServices.h"
#include "Game/Services/StatCategories.h"
#include "Game/World/Craft/PlayerCraftItems.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameTestScene.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;

namespace
{
    using ManagedTestText::Text;
    using Lines = std::vector<std::string>;

    ManagedArray* RefArray(ManagedClassRecord* element, std::initializer_list<ManagedObjectHeader*> items)
    {
        ManagedArray* array = NewManagedArray(ArrayClassOf(element), int32_t(items.size()));
        int32_t index = 0;
        for (ManagedObjectHeader* item : items)
            ArrayStoreReference(array, index++, item);
        return array;
    }

    std::vector<int32_t> Ints(ManagedArray* array)
    {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < array->GetLength(); ++i)
            values.push_back(ArrayElement<int32_t>(array, i));
        return values;
    }

    bool Flag(ManagedArray* array, int32_t index) { return ArrayElement<ManagedBool>(array, index) != 0; }
    int64_t& Count(ManagedArray* array, int32_t index) { return ArrayElement<int64_t>(array, index); }

    bool s_WorldCounts = false;
    bool ProgressTestWorldCounts() { return s_WorldCounts; }

    // Levels: step 0 lists item 5, step 1 items 7 and 0, step 2 item 8, step 3 items 21 and 22,
    // step 4 item 6 (which has no definition); steps cost 2 (the first five) and 3. Every item from 1
    // has a definition except 6; one more definition names no item (99).
    // Goals: 0 landings (slot counter, 5, reward 1), 1 clean landings (run, 2, reward 2),
    // 2 pickups (slot counter, 3, reward 3), 3 pickups (run, 10, reward 2), 4 warp pickups (gated
    // by item 1; slot counter, 1, reward 1).
    class ProgressionTest : public GameSceneTest
    {
    protected:
        void SetUp() override
        {
            GameSceneTest::SetUp();
            s_WorldCounts = false;
            m_Holder = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(m_Holder, Text("Session"), nullptr);
            m_Session = static_cast<GameSession_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&GameSession_Class), nullptr));
            m_Catalog = static_cast<ProgressionCatalog_Instance*>(GameObject_AddComponent(m_Holder, TypeFromHandle(&ProgressionCatalog_Class), nullptr));
            m_Services = static_cast<ScriptedPlatformServices_Instance*>(
                GameObject_AddComponent(m_Holder, TypeFromHandle(&ScriptedPlatformServices_Class), nullptr));
            m_Services->available = 1;
            PlatformServices_SetImplementation(nullptr, m_Services, nullptr);
            m_Session->seedOverride = 40;
            m_Session->progression = m_Catalog;
            std::vector<ManagedObjectHeader*> levels;
            levels = {NewLevelEntry({5}, 2), NewLevelEntry({7, 0}, 2), NewLevelEntry({8}, 2), NewLevelEntry({21, 22}, 2), NewLevelEntry({6}, 2)};
            while (levels.size() < 24)
                levels.push_back(NewLevelEntry({}, 3));
            m_Catalog->levels = NewManagedArray(ArrayClassOf(&LevelEntry_Class), int32_t(levels.size()));
            for (size_t i = 0; i < levels.size(); ++i)
                ArrayStoreReference(m_Catalog->levels, int32_t(i), levels[i]);
            m_Catalog->goals = RefArray(&GoalDefinition_Class, {NewGoalDefinition(3, true, 5, 1), NewGoalDefinition(7, false, 2, 2),
                                                                NewGoalDefinition(5, true, 3, 3), NewGoalDefinition(5, false, 10, 2),
                                                                NewGoalDefinition(8, true, 1, 1)});
            m_Catalog->items = NewManagedArray(ArrayClassOf(&ItemDefinition_Class), kProgressionItemCount - 1);
            int32_t position = 0;
            for (int32_t item = 1; item < kProgressionItemCount; ++item)
                if (item != 6)
                    ArrayStoreReference(m_Catalog->items, position++, NewItemDefinition(item));
            ArrayStoreReference(m_Catalog->items, position, NewItemDefinition(99));
            m_Catalog->loadoutOptions = RefArray(&LoadoutOption_Class, {NewLoadoutOption("a", 5, 0), NewLoadoutOption("b", 7, 0),
                                                                        NewLoadoutOption("c", 8, 0), NewLoadoutOption("a2", 21, 5)});
            SaveData_Init(nullptr, nullptr);
            SaveData_Attach(nullptr, NewSaveValueMap(), nullptr);
            m_Record = NewPlayerProgress();
            ProgressionCatalog_InitProgress(m_Catalog, m_Record, nullptr);
            TakeGameTestEvents();
        }
        void TearDown() override
        {
            Object_DestroyImmediate(nullptr, m_Holder, nullptr);
            // Level-ups make the page bridge's object.
            while (GameObject_Instance* bridge = GameObject_Find(nullptr, Text(kWebPageBridgeName), nullptr))
                Object_DestroyImmediate(nullptr, bridge, nullptr);
            GameSceneTest::TearDown();
        }

        void Unlock(std::initializer_list<int32_t> items)
        {
            for (int32_t i = 0; i < m_Record->unlocked->GetLength(); ++i)
                ArrayElement<ManagedBool>(m_Record->unlocked, i) = 0;
            for (int32_t item : items)
                ArrayElement<ManagedBool>(m_Record->unlocked, item) = 1;
        }
        void Report(int32_t stat, int32_t amount) { ProgressionCatalog_ReportGoalEvent(m_Catalog, m_Record, stat, amount, nullptr); }
        std::vector<std::string> StatReports()
        {
            Lines reports;
            for (const std::string& event : TakeGameTestEvents())
                if (event.rfind("stat ", 0) == 0)
                    reports.push_back(event);
            return reports;
        }

        GameObject_Instance* m_Holder = nullptr;
        GameSession_Instance* m_Session = nullptr;
        ProgressionCatalog_Instance* m_Catalog = nullptr;
        ScriptedPlatformServices_Instance* m_Services = nullptr;
        PlayerProgress_Instance* m_Record = nullptr;
    };
}

TEST_F(ProgressionTest, AFreshStoreStartsAtLevelOneWithGoalsPlacedInSlotOrder)
{
    EXPECT_EQ(m_Record->level, 1);
    EXPECT_EQ(m_Record->bankedPoints, 0);
    for (int32_t item = 0; item < kProgressionItemCount; ++item)
        EXPECT_EQ(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, item, nullptr), 0) << item;
    EXPECT_EQ(Ints(m_Record->equippedSlots), (std::vector<int32_t>{-1, -1, -1}));
    // Slot 0 prefers reward 1 (goal 0); slot 1 reward 2, where goals 1 and 3 tie and the lower
    // index wins; slot 2 reward 3 (goal 2), goal 0 already being placed.
    EXPECT_EQ(Ints(m_Record->goalSlots), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(m_Record->selectionA, -1);
    EXPECT_EQ(m_Record->selectionB, -1);
    EXPECT_EQ(m_Record->dayValue, 40);
    EXPECT_EQ(m_Record->lifetimeEventCounts->GetLength(), uint32_t(kProgressStatCount));
    EXPECT_EQ(m_Record->goalDone->GetLength(), 5u);
    // The definition that names no item is logged and not indexed.
    EXPECT_EQ(LoggedWith(kProgressBadItemMessage + std::string("99")).size(), 1u);
}

TEST_F(ProgressionTest, BankingPaysForALevelAndTheLevelUpUnlocksTheStepsItems)
{
    struct Case
    {
        int32_t banked, amount;
        bool ready;
        int32_t rest;
    } cases[] = {{0, 2, true, 0}, {0, 1, false, 1}, {1, 3, true, 2}};
    for (const Case& c : cases)
    {
        m_Record->bankedPoints = c.banked;
        m_Record->levelUpReady = 0;
        m_Record->pendingPoints = c.amount;
        EXPECT_EQ(ProgressionCatalog_BankPoints(m_Catalog, m_Record, c.amount, nullptr) != 0, c.ready) << c.banked << "+" << c.amount;
        EXPECT_EQ(m_Record->levelUpReady != 0, c.ready);
        EXPECT_EQ(m_Record->bankedPoints, c.rest);
        EXPECT_EQ(m_Record->pendingPoints, 0);
        EXPECT_EQ(m_Record->level, 1) << "banking alone never raises the level";
    }
    StatReports();
    ProgressionCatalog_ApplyLevelUp(m_Catalog, m_Record, nullptr);
    EXPECT_EQ(m_Record->level, 2);
    EXPECT_EQ(m_Record->levelUpReady, 0);
    EXPECT_NE(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, 5, nullptr), 0);
    EXPECT_EQ(StatReports(), (Lines{std::string("stat ") + kStatCategoryKeys[kStatCategoryLevel] + " 2 1"}));
    EXPECT_EQ(ProgressionCatalog_GetUsableSlotCount(m_Catalog, m_Record, nullptr), 1);
    EXPECT_EQ(ProgressionCatalog_GetUnlockLevel(m_Catalog, 8, nullptr), 4);
    EXPECT_EQ(ProgressionCatalog_GetUnlockLevel(m_Catalog, 9, nullptr), -1);
    // Outside a browser the page notification only makes the bridge's object.
    GameObject_Instance* bridge = GameObject_Find(nullptr, Text(kWebPageBridgeName), nullptr);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(WebPageBridge_IsAvailable(nullptr, nullptr), 0);
    Object_DestroyImmediate(nullptr, bridge, nullptr);
}

TEST_F(ProgressionTest, AtLevelTwentyFiveBankingLevelUpAndGoalChoiceChangeNothing)
{
    ProgressionCatalog_SetLevel(m_Catalog, m_Record, 25, nullptr);
    m_Record->bankedPoints = 100;
    m_Record->pendingPoints = 4;
    EXPECT_EQ(ProgressionCatalog_BankPoints(m_Catalog, m_Record, 4, nullptr), 0);
    EXPECT_EQ(ProgressionCatalog_TryBankLevel(m_Catalog, m_Record, nullptr), 0);
    ProgressionCatalog_LevelUp(m_Catalog, m_Record, nullptr);
    EXPECT_EQ(m_Record->level, 25);
    EXPECT_EQ(m_Record->bankedPoints, 100);
    EXPECT_EQ(m_Record->pendingPoints, 4);
    EXPECT_EQ(m_Record->levelUpReady, 0);
    EXPECT_EQ(ProgressionCatalog_GetCurrentLevelEntry(m_Catalog, m_Record, nullptr), nullptr);
    EXPECT_EQ(ProgressionCatalog_PickNextGoal(m_Catalog, m_Record, 0, nullptr), -1);
}

TEST_F(ProgressionTest, EachLevelUpUnlocksTheItemsOfTheStepsBelowTheNewLevel)
{
    // Level 1: nothing; level 2: step 0 (item 5); level 3: steps 0 and 1 (items 5 and 7; item 0 is
    // no item), never step 2's item 8.
    const std::vector<int32_t> expected[] = {{}, {5}, {5, 7}};
    for (int32_t level = 1; level <= 3; ++level)
    {
        if (level > 1)
            ProgressionCatalog_LevelUp(m_Catalog, m_Record, nullptr);
        ASSERT_EQ(m_Record->level, level);
        ASSERT_EQ(m_Record->unlocked->GetLength(), uint32_t(kProgressionItemCount));
        std::vector<int32_t> unlocked;
        for (int32_t item = 0; item < kProgressionItemCount; ++item)
            if (ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, item, nullptr) != 0)
                unlocked.push_back(item);
        EXPECT_EQ(unlocked, expected[level - 1]) << "level " << level;
    }
}

TEST_F(ProgressionTest, TheCraftsItemLevelsFollowTheUnlockedAndEquippedItems)
{
    m_Session->progress = m_Record;
    // One loadout option per capacity item, by position.
    const int32_t optionItems[] = {3, 4, 10, 11, 12, 13};
    m_Catalog->loadoutOptions = NewManagedArray(ArrayClassOf(&LoadoutOption_Class), 6);
    for (int32_t i = 0; i < 6; ++i)
        ArrayStoreReference(m_Catalog->loadoutOptions, i, NewLoadoutOption("o", optionItems[i], 0));
    auto optionOf = [&](int32_t item) { return int32_t(std::find(std::begin(optionItems), std::end(optionItems), item) - std::begin(optionItems)); };
    struct Case
    {
        std::initializer_list<int32_t> unlocked;
        std::vector<int32_t> equipped;  // items
        int32_t jump, shield;
    } cases[] = {
        {{}, {}, 0, 0},
        {{3}, {}, 1, 0},
        {{3, 4}, {4}, 2, 0},
        {{4}, {4}, 2, 0},           // equipped counts without the first level's item
        {{10}, {}, 0, 0},           // unlocked but not equipped
        {{}, {10, 13}, 0, 0},       // equipped but locked counts for nothing
        {{3, 4, 10}, {4, 10}, 3, 0},
        {{11, 12, 13}, {12}, 0, 2},
        {{11, 12, 13}, {12, 13, 3}, 0, 3},
        {{3, 11}, {}, 1, 1},
    };
    for (const Case& c : cases)
    {
        Unlock(c.unlocked);
        for (int32_t slot = 0; slot < 3; ++slot)
            ArrayElement<int32_t>(m_Record->equippedSlots, slot) = slot < int32_t(c.equipped.size()) ? optionOf(c.equipped[size_t(slot)]) : -1;
        EXPECT_EQ(PlayerCraft_GetJumpLevel(nullptr, nullptr), c.jump) << c.jump << "/" << c.shield;
        EXPECT_EQ(PlayerCraft_GetShieldLevel(nullptr, nullptr), c.shield) << c.jump << "/" << c.shield;
    }
    struct TierCase
    {
        std::initializer_list<int32_t> unlocked;
        int32_t tier;
    } tiers[] = {{{}, 1}, {{24, 28}, 1}, {{2}, 1}, {{2, 24}, 2}, {{2, 24, 26}, 4}, {{2, 25, 28}, 6}, {{2, 27}, 5}};
    for (const TierCase& c : tiers)
    {
        Unlock(c.unlocked);
        EXPECT_EQ(PlayerCraft_GetCraftTier(nullptr, nullptr), c.tier) << c.tier;
    }
    // The session's own catalogue and record; without a record every level is its lowest.
    EXPECT_EQ(PlayerCraft_GetProgressionCatalog(nullptr, nullptr), m_Catalog);
    EXPECT_EQ(PlayerCraft_GetPlayerProgress(nullptr, nullptr), m_Record);
    Unlock({2, 3, 11, 28});
    m_Session->progress = nullptr;
    EXPECT_EQ(PlayerCraft_GetJumpLevel(nullptr, nullptr), 0);
    EXPECT_EQ(PlayerCraft_GetShieldLevel(nullptr, nullptr), 0);
    EXPECT_EQ(PlayerCraft_GetCraftTier(nullptr, nullptr), 1);
}

TEST_F(ProgressionTest, AStoredLevelAboveTheLastLoadsAsTwentyFiveWithTheUnlocksOfAllSteps)
{
    SaveData_SetInt(nullptr, Text(kProgressLevelKey), 30, nullptr);
    ASSERT_NE(ProgressionCatalog_LoadProgress(m_Catalog, m_Record, nullptr), 0);
    EXPECT_EQ(m_Record->level, 25);
    EXPECT_EQ(LoggedWith(kProgressLevelCutMessage).size(), 1u);
    for (int32_t item : {5, 7, 8, 21, 22})
        EXPECT_NE(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, item, nullptr), 0) << item;
    // Item 6 is listed but has no definition; item 0 is listed but is no item.
    EXPECT_EQ(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, 6, nullptr), 0);
    EXPECT_EQ(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, 0, nullptr), 0);
    EXPECT_EQ(ProgressionCatalog_IsUnlocked(m_Catalog, m_Record, 9, nullptr), 0);
    // At the last level no goal is offered.
    EXPECT_EQ(Ints(m_Record->goalSlots), (std::vector<int32_t>{-1, -1, -1}));
}

TEST_F(ProgressionTest, EquipFillsTheSlotsTheUnlocksAllowAndReplacesTheLastWhenFull)
{
    struct Case
    {
        std::initializer_list<int32_t> unlocked;
        int32_t usable;
        std::vector<int32_t> afterFour;  // options 0, 1, 2, 3 equipped in turn
    } cases[] = {
        {{}, 0, {3, -1, -1}},
        {{5}, 1, {3, -1, -1}},
        {{5, 7}, 2, {0, 3, -1}},
        {{8}, 3, {0, 1, 3}},  // item 8 alone opens all three
    };
    for (const Case& c : cases)
    {
        Unlock(c.unlocked);
        for (int32_t i = 0; i < 3; ++i)
            ArrayElement<int32_t>(m_Record->equippedSlots, i) = -1;
        EXPECT_EQ(ProgressionCatalog_GetUsableSlotCount(m_Catalog, m_Record, nullptr), c.usable);
        for (int32_t option = 0; option < 4; ++option)
            EXPECT_NE(ProgressionCatalog_Equip(m_Catalog, m_Record, option, nullptr), 0);
        EXPECT_EQ(Ints(m_Record->equippedSlots), c.afterFour) << c.usable;
    }
    // Option 3 upgrades option 0's item once its own item (21) is unlocked.
    Unlock({5, 8});
    ProgressionCatalog_SetEquipped(m_Catalog, m_Record, 0, 0, 1, nullptr);
    EXPECT_NE(ProgressionCatalog_IsItemEquipped(m_Catalog, m_Record, 5, nullptr), 0);
    ProgressionCatalog_ValidateEquipped(m_Catalog, m_Record, nullptr);
    EXPECT_EQ(ArrayElement<int32_t>(m_Record->equippedSlots, 0), 0);
    Unlock({5, 8, 21});
    ProgressionCatalog_ValidateEquipped(m_Catalog, m_Record, nullptr);
    EXPECT_EQ(ArrayElement<int32_t>(m_Record->equippedSlots, 0), 3);
}

TEST_F(ProgressionTest, TheRecordRoundTripsThroughTheStoreUnderItsKeys)
{
    // The store's own twenty keys, then the catalog's: five, three per slot, the 30 statistics and
    // one per goal.
    EXPECT_EQ(List_get_Count(SaveData_GetKeys(nullptr, nullptr)), kSaveRegisteredKeyCount + 5 + 9 + 30 + 5);
    Unlock({21, 22});
    ArrayStoreReference(m_Catalog->items, 0, NewItemDefinition(1));
    m_Record->level = 5;
    m_Record->bankedPoints = 1;
    m_Record->selectionA = 4;
    m_Record->selectionB = 9;
    Count(m_Record->lifetimeEventCounts, 28) = 5000000000;
    Count(m_Record->goalSlotProgress, 2) = 2;
    ArrayElement<int32_t>(m_Record->equippedSlots, 1) = 2;
    ArrayElement<ManagedBool>(m_Record->goalDone, 1) = 1;
    ProgressionCatalog_SyncProgress(m_Catalog, m_Record, 1, nullptr);
    EXPECT_EQ(SaveData_GetLong(nullptr, Text("Relays"), 0, nullptr), 5000000000);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text((std::string(kProgressGoalDoneKeyPrefix) + "1").c_str()), 0, nullptr), 1);

    PlayerProgress_Instance* back = NewPlayerProgress();
    ProgressionCatalog_InitProgress(m_Catalog, back, nullptr);
    EXPECT_EQ(back->level, 5);
    EXPECT_EQ(back->bankedPoints, 1);
    EXPECT_EQ(Count(back->lifetimeEventCounts, 28), 5000000000);
    EXPECT_EQ(Ints(back->equippedSlots), (std::vector<int32_t>{-1, 2, -1}));
    EXPECT_TRUE(Flag(back->goalDone, 1));
    // Slot 1 held goal 1, done now: reloading replaces it (its counter restarts); slot 2 keeps its own.
    EXPECT_EQ(ArrayElement<int32_t>(back->goalSlots, 0), 0);
    EXPECT_NE(ArrayElement<int32_t>(back->goalSlots, 1), 1);
    EXPECT_EQ(ArrayElement<int32_t>(back->goalSlots, 2), 2);
    EXPECT_EQ(Count(back->goalSlotProgress, 2), 2);
    EXPECT_EQ(LoggedWith(kProgressStaleGoalMessage + std::string("1")).size(), 1u);
    // Level 5 unlocks items 21 and 22: both selections stay.
    EXPECT_EQ(back->selectionA, 4);
    EXPECT_EQ(back->selectionB, 9);

    // A record whose statistics do not match the names reads nothing after the level.
    PlayerProgress_Instance* odd = NewPlayerProgress();
    odd->lifetimeEventCounts = NewManagedArray(ArrayClassOf(&::Int64_Class), 3);
    EXPECT_EQ(ProgressionCatalog_SyncProgress(m_Catalog, odd, 0, nullptr), 0);
    EXPECT_EQ(odd->level, 5);
    EXPECT_EQ(odd->selectionA, -1);
    EXPECT_EQ(LoggedWith(kProgressStatNamesMessage).size(), 1u);
}

TEST_F(ProgressionTest, FiveStatisticsReachThePlatformUnderTheirCategoriesClamped)
{
    struct Case
    {
        int32_t stat;
        int64_t run, lifetime;
        const char* expected;  // null: nothing reported
    } cases[] = {
        {7, 3, 99, "stat stat.clean-landing 3 1"},        {12, 4, 99, "stat stat.best-chain 4 1"},
        {23, 5, 99, "stat stat.gates 5 1"},               {28, 6000000000, 99, "stat stat.relays 2147483647 1"},
        {30, 1, 8, "stat stat.days 8 1"},                 {5, 1, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        Count(m_Record->eventCounts, c.stat) = c.run;
        Count(m_Record->lifetimeEventCounts, c.stat) = c.lifetime;
        ProgressionCatalog_ReportStatToPlatform(m_Catalog, m_Record, c.stat, 1, nullptr);
        EXPECT_EQ(StatReports(), c.expected != nullptr ? Lines{std::string(c.expected)} : Lines{}) << c.stat;
    }
    // Without platform services nothing is reported and nothing raises.
    PlatformServices_SetImplementation(nullptr, nullptr, nullptr);
    ProgressionCatalog_ReportStatToPlatform(m_Catalog, m_Record, 7, 1, nullptr);
    EXPECT_EQ(StatReports(), Lines{});
}

TEST_F(ProgressionTest, ALandingWithoutABounceBeforeItAlsoCountsACleanLanding)
{
    struct Step
    {
        int32_t stat, amount;
        int64_t cleanAfter;
    } steps[] = {{3, 1, 1}, {4, 0, 1}, {3, 1, 2}, {4, 1, 2}, {3, 1, 2}, {3, 1, 3}, {3, 0, 3}};
    for (const Step& step : steps)
    {
        Report(step.stat, step.amount);
        EXPECT_EQ(Count(m_Record->eventCounts, kStatCleanLandings), step.cleanAfter) << step.stat << "/" << step.amount;
        EXPECT_EQ(Count(m_Record->lifetimeEventCounts, kStatCleanLandings), step.cleanAfter);
    }
    EXPECT_EQ(Count(m_Record->eventCounts, kStatLandings), 4);
    // Goal 1 (two clean landings in a run) is done; its reward is pending.
    EXPECT_TRUE(Flag(m_Record->goalDone, 1));
    EXPECT_EQ(m_Record->pendingPoints, 2);
}

TEST_F(ProgressionTest, SlotsOnOneStatisticAdvanceTogetherAndADoneGoalStays)
{
    ArrayElement<int32_t>(m_Record->goalSlots, 0) = 2;
    ArrayElement<int32_t>(m_Record->goalSlots, 1) = 3;
    ArrayElement<int32_t>(m_Record->goalSlots, 2) = -1;
    Report(5, 2);
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 0), 2);
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 1), 2);
    Report(5, 1);  // goal 2 reaches 3: done, 3 points pending
    EXPECT_TRUE(Flag(m_Record->goalDone, 2));
    EXPECT_EQ(m_Record->pendingPoints, 3);
    Report(5, 4);
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 0), 3) << "a done goal is not advanced again";
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 1), 7);
    EXPECT_EQ(m_Record->pendingPoints, 3);
    // Progress reads: the done goal answers -1; the run goal its run value.
    int32_t value = 0;
    ManagedBool done = 0;
    EXPECT_NE(ProgressionCatalog_GetGoalProgress(m_Catalog, m_Record, NewGoalDefinition(5, true, 3, 3), 2, 0, &value, &done, nullptr), 0);
    EXPECT_EQ(value, -1);
    EXPECT_NE(done, 0);
    ProgressionCatalog_GetGoalProgress(m_Catalog, m_Record, ProgressionCatalog_GetGoalDefinition(m_Catalog, 3, nullptr), 3, 1, &value, &done, nullptr);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(ProgressionCatalog_GetGoalDefinition(m_Catalog, -1, nullptr), nullptr);
    EXPECT_EQ(ProgressionCatalog_IsGoalDone(m_Catalog, m_Record, -1, nullptr), 0);
}

TEST_F(ProgressionTest, TheNextGoalIsTheBestScoredWithTiesToTheLowerIndex)
{
    struct Case
    {
        std::vector<int32_t> slots;  // held before the choice
        int32_t slot;
        std::initializer_list<int32_t> unlocked;
        int32_t expected;
    } cases[] = {
        {{-1, -1, -1}, 1, {}, 1},   // goals 1 and 3 both score 1000: the lower index
        {{-1, 1, -1}, 1, {}, 3},    // goal 1 is active
        {{3, -1, -1}, 1, {}, 1},    // goal 3 is active
        {{-1, -1, -1}, 0, {}, 0},   // reward 1 fits slot 0
        {{0, -1, -1}, 0, {1}, 4},   // goal 4's item unlocked: reward 1, no other on its statistic
        {{0, -1, -1}, 0, {}, 1},    // goal 4 locked: reward 2 costs 2, reward 3 costs 4
    };
    for (const Case& c : cases)
    {
        Unlock(c.unlocked);
        for (int32_t k = 0; k < 3; ++k)
            ArrayElement<int32_t>(m_Record->goalSlots, k) = c.slots[size_t(k)];
        EXPECT_EQ(ProgressionCatalog_PickNextGoal(m_Catalog, m_Record, c.slot, nullptr), c.expected) << c.slot << " " << c.expected;
    }
    // All done: every slot gets -1.
    for (int32_t j = 0; j < 5; ++j)
        ArrayElement<ManagedBool>(m_Record->goalDone, j) = 1;
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(ProgressionCatalog_ReassignSlot(m_Catalog, m_Record, k, nullptr), -1);
}

TEST_F(ProgressionTest, EventsDuringARunCountOnlyInAWorldThatCounts)
{
    m_Session->state = 1;
    Report(5, 2);
    EXPECT_EQ(Count(m_Record->eventCounts, 5), 0);
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 2), 0);
    EXPECT_EQ(StatReports(), Lines{});
    SetProgressWorldCounts(&ProgressTestWorldCounts);
    Report(5, 2);
    EXPECT_EQ(Count(m_Record->eventCounts, 5), 0) << "the world says it does not count";
    s_WorldCounts = true;
    Report(5, 2);
    EXPECT_EQ(Count(m_Record->eventCounts, 5), 2);
    EXPECT_EQ(Count(m_Record->lifetimeEventCounts, 5), 2);
    // In the menus every event counts.
    m_Session->state = 0;
    s_WorldCounts = false;
    Report(5, 1);
    EXPECT_EQ(Count(m_Record->eventCounts, 5), 3);
    // No record: an error, nothing else.
    ProgressionCatalog_ReportGoalEvent(m_Catalog, nullptr, 5, 1, nullptr);
    EXPECT_EQ(LoggedWith(kProgressNoRecordMessage).size(), 1u);
}

TEST_F(ProgressionTest, ARegionWithoutAScrapeReportsItsOwnFinishedRegionEvent)
{
    // Kind 3 (a new region) first reports kind 7 (the region before had no scrape), then clears the
    // scrape flag; kind 4 (a scrape) sets it, so only the region without one is counted.
    Report(3, 1);
    Report(3, 1);
    EXPECT_EQ(Count(m_Record->eventCounts, 7), 2);
    Report(4, 1);
    EXPECT_TRUE(m_Record->scrapedInRegion != 0);
    Report(3, 1);
    EXPECT_EQ(Count(m_Record->eventCounts, 7), 2) << "the scraped region is not counted";
    EXPECT_EQ(m_Record->scrapedInRegion, 0);
    Report(3, 1);
    EXPECT_EQ(Count(m_Record->eventCounts, 7), 3);
    // A zero count is no event of either kind.
    Report(4, 0);
    EXPECT_EQ(m_Record->scrapedInRegion, 0);
    Report(3, 0);
    EXPECT_EQ(Count(m_Record->eventCounts, 7), 3);
    EXPECT_EQ(Count(m_Record->eventCounts, 3), 4);
}

TEST_F(ProgressionTest, CompleteGoalTakesTheRequestedOpenSlotOnly)
{
    ArrayElement<ManagedBool>(m_Record->goalDone, 1) = 1;  // slot 1's goal
    ProgressionCatalog_CompleteGoal(m_Catalog, m_Record, 1, nullptr);
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 0), 0) << "slot 0 stays open";
    EXPECT_EQ(m_Record->pendingPoints, 0);
    ProgressionCatalog_CompleteGoal(m_Catalog, m_Record, -1, nullptr);
    EXPECT_TRUE(Flag(m_Record->goalDone, 0));
    EXPECT_EQ(Count(m_Record->goalSlotProgress, 0), 5);
    EXPECT_EQ(m_Record->pendingPoints, 1);
}

TEST_F(ProgressionTest, TheLevelJumpStopsAtTwentyFiveAndEndsWhenNoGoalIsLeft)
{
    // Forty one-point goals on one statistic; every step costs 2 here.
    m_Catalog->goals = NewManagedArray(ArrayClassOf(&GoalDefinition_Class), 40);
    for (int32_t j = 0; j < 40; ++j)
        ArrayStoreReference(m_Catalog->goals, j, NewGoalDefinition(2, true, 1, 2));
    for (int32_t i = 0; i < 24; ++i)
        ArrayElement<LevelEntry_Instance*>(m_Catalog->levels, i)->cost = 2;
    ProgressionCatalog_InitProgress(m_Catalog, m_Record, nullptr);
    ProgressionCatalog_AdvanceToLevel(m_Catalog, m_Record, 30, nullptr);
    EXPECT_EQ(m_Record->level, 25);
    EXPECT_EQ(SaveData_GetInt(nullptr, Text(kProgressLevelKey), 0, nullptr), 25);
    EXPECT_EQ(LoggedWith(kProgressAdvancedMessage + std::string("25")).size(), 1u);

    // Three goals cannot pay for nine levels: the jump stops where the goals run out.
    m_Catalog->goals = RefArray(&GoalDefinition_Class, {NewGoalDefinition(2, true, 1, 2), NewGoalDefinition(13, true, 1, 2), NewGoalDefinition(14, true, 1, 2)});
    SaveData_ResetToDefaults(nullptr, nullptr);
    PlayerProgress_Instance* fresh = NewPlayerProgress();
    ProgressionCatalog_InitProgress(m_Catalog, fresh, nullptr);
    ProgressionCatalog_AdvanceToLevel(m_Catalog, fresh, 10, nullptr);
    EXPECT_EQ(fresh->level, 4);
    EXPECT_EQ(LoggedWith(kProgressAdvanceStuckMessage + std::string("4")).size(), 1u);
}
