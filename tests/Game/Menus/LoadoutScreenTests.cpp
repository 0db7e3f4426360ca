// The loadout screen over a small catalogue: equipping into the usable slots (a third option
// replaces slot 1 while item 8 is locked), a second click emptying the slot and its icon, an
// option listed as its unlocked upgrade, locked and unknown rows changing nothing, the placeholder
// rows without a session, the page strip's ends and its snap; and the statistics page: 11, 12 or
// 13 rows by items 20 and 46, a refresh never doubling them, the play time in hours.
#include <gtest/gtest.h>
#include "Game/Core/SaveData.h"
#include "Game/Core/UiListBuilder.h"
#include "Game/Menus/LoadoutScreen.h"
#include "Game/Menus/StatsPanel.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Menus/LoadoutScene.h"

using namespace VexelEngine;

namespace
{
    class LoadoutScreenTest : public LoadoutSceneTest
    {
    protected:
        // The screen with its three slots (each with an icon sprite), the strip of two pages 500
        // apart (the option list and the statistics page) and the page arrows.
        void MakeScreen(bool withStats)
        {
            GameObject_Instance* object = NewObject("Loadout", m_Screens);
            m_Screen = Add<LoadoutScreen_Instance>(object, LoadoutScreen_Class);
            for (int32_t i = 0; i < 3; ++i)
            {
                GameObject_Instance* slot = NewObject(("Slot" + std::to_string(i)).c_str(), object);
                Add<KitSprite_Instance>(NewObject(kLoadoutSlotIconName, slot), KitSprite_Class);
                ArrayStoreReference(m_Screen->slotObjects, i, slot);
            }
            m_Screen->pagesRoot = NewObject("Pages", object);
            m_Screen->itemsPage = NewObject("ItemsPage", m_Screen->pagesRoot);
            m_Screen->itemList = NewList("Items", m_Screen->itemsPage, kLoadoutTitleKey, kLoadoutSpriteKey, kLoadoutEquippedKey);
            if (withStats)
            {
                GameObject_Instance* page = NewObject("StatsPage", m_Screen->pagesRoot);
                Transform_set_localPosition(WidgetKit::TransformOf(page), Vector3{500.0f, 0.0f, 0.0f}, nullptr);
                m_Stats = Add<StatsPanel_Instance>(page, StatsPanel_Class);
                m_Screen->statsPanel = m_Stats;
                GameObject_Instance* list = NewObject("StatsList", page);
                GameObject_Instance* row = NewObject(kStatsRowName, list);
                Add<UILabel_Instance>(NewObject(kStatsNameLabel, row), UILabel_Class);
                Add<UILabel_Instance>(NewObject(kStatsValueLabel, row), UILabel_Class);
                m_Stats->listContainer = WidgetKit::TransformOf(list);
            }
            m_Screen->nextPageArrow = NewObject("Next", object);
            m_Screen->previousPageArrow = NewObject("Previous", object);
            GameObject_SetActive(object, 0, nullptr);
        }
        void Click(int32_t row) { LoadoutScreen_OnItemClicked(m_Screen, Row(m_Screen->itemList, row), nullptr); }
        std::vector<int32_t> Slots() const
        {
            std::vector<int32_t> slots;
            for (int32_t i = 0; i < 3; ++i)
                slots.push_back(ArrayElement<int32_t>(m_Record->equippedSlots, i));
            return slots;
        }
        GameObject_Instance* SlotObject(int32_t i) const { return ArrayElement<GameObject_Instance*>(m_Screen->slotObjects, i); }
        std::string SlotSprite(int32_t i) const
        {
            auto* sprite = WidgetKit::FindComponent<KitSprite_Instance>(Below(SlotObject(i), kLoadoutSlotIconName), &KitSprite_Class);
            return ManagedTestText::Utf8(KitSprite_get_spriteName(sprite, nullptr));
        }
        bool Marked(int32_t row) { return Active(Below(Row(m_Screen->itemList, row), "Marker")); }

        LoadoutScreen_Instance* m_Screen = nullptr;
        StatsPanel_Instance* m_Stats = nullptr;
    };
}

TEST_F(LoadoutScreenTest, WithItemEightLockedAndItemSevenUnlockedAThirdOptionReplacesSlotOne)
{
    AddSession();
    Unlock({5, 7, 12, 14, 16});
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    ASSERT_EQ(Rows(m_Screen->itemList), 3) << "the upgrade of the first option is locked: no row of its own";
    EXPECT_TRUE(Active(SlotObject(0)));
    EXPECT_TRUE(Active(SlotObject(1)));
    EXPECT_FALSE(Active(SlotObject(2))) << "item 8 is locked";
    for (int32_t row = 0; row < 3; ++row)
        Click(row);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 2, -1}));
    EXPECT_EQ(SlotSprite(0), "loadout_booster");
    EXPECT_EQ(SlotSprite(1), "loadout_armour");
    EXPECT_EQ((std::vector<bool>{Marked(0), Marked(1), Marked(2)}), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LoadoutScreenTest, ClickingAnEquippedOptionEmptiesItsSlotAndClearsItsIcon)
{
    AddSession();
    Unlock({5, 12});
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    Click(0);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, -1, -1}));
    EXPECT_EQ(SlotSprite(0), "loadout_booster");
    EXPECT_TRUE(Marked(0));
    Click(0);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(SlotSprite(0), kLoadoutEmptySlotSprite);
    EXPECT_FALSE(Marked(0));
}

TEST_F(LoadoutScreenTest, AnOptionWithAnUnlockedUpgradeIsListedAndEquippedAsTheUpgrade)
{
    AddSession();
    Unlock({5, 12, 15});
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    ASSERT_EQ(Rows(m_Screen->itemList), 3);
    EXPECT_EQ(SpriteOf(Row(m_Screen->itemList, 0)), "loadout_wide");
    EXPECT_EQ(TitleOf(Row(m_Screen->itemList, 1)), kLoadoutLockedTitle);
    EXPECT_EQ(SpriteOf(Row(m_Screen->itemList, 1)), kLoadoutLockedSprite);
    Click(0);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{3, -1, -1})) << "the upgrade's option index";
    EXPECT_EQ(SlotSprite(0), "loadout_wide");
}

TEST_F(LoadoutScreenTest, LockedRowsAndRowsOfNoNumberChangeNothing)
{
    AddSession();
    Unlock({5, 12});
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    Click(1);  // item 14 is locked
    GameObject_Instance* stray = NewObject("7", m_Screens);
    LoadoutScreen_OnItemClicked(m_Screen, stray, nullptr);
    Object_set_name(stray, ManagedTestText::Text("-1"), nullptr);
    LoadoutScreen_OnItemClicked(m_Screen, stray, nullptr);
    Object_set_name(stray, ManagedTestText::Text("first"), nullptr);
    LoadoutScreen_OnItemClicked(m_Screen, stray, nullptr);
    LoadoutScreen_OnItemClicked(m_Screen, nullptr, nullptr);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LoadoutScreenTest, WithoutASessionTheListShowsTwoPlaceholderRowsTheFirstEquipped)
{
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    ASSERT_EQ(Rows(m_Screen->itemList), 2);
    EXPECT_EQ(TitleOf(Row(m_Screen->itemList, 0)), kLoadoutPlaceholderTitles[0]);
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1));
    Click(0);
    EXPECT_EQ(Rows(m_Screen->itemList), 2);
}

TEST_F(LoadoutScreenTest, ThePagesStopAtBothEndsAndTheStripSnapsWithinOneUnitOfItsTarget)
{
    AddSession();
    MakeScreen(true);
    LoadoutScreen_Open(m_Screen, nullptr);
    EXPECT_EQ(MenuHub_GetTopScreen(nullptr, nullptr), m_Screen);
    EXPECT_EQ(m_Screen->pageIndex, 0);
    EXPECT_FALSE(Active(m_Screen->previousPageArrow));
    EXPECT_TRUE(Active(m_Screen->nextPageArrow));
    LoadoutScreen_PreviousPage(m_Screen, nullptr);
    EXPECT_EQ(m_Screen->pageIndex, 0);
    LoadoutScreen_NextPage(m_Screen, nullptr);
    EXPECT_EQ(m_Screen->pageIndex, 1);
    EXPECT_FLOAT_EQ(m_Screen->pageTarget.x, -500.0f);
    EXPECT_FALSE(Active(m_Screen->nextPageArrow));
    EXPECT_TRUE(Active(m_Screen->previousPageArrow));
    LoadoutScreen_NextPage(m_Screen, nullptr);
    EXPECT_EQ(m_Screen->pageIndex, 1) << "the last page";
    // Eased by a tenth of the way a frame of 0.01 s: the strip reaches its target exactly once
    // it is less than a unit away, and never passes it.
    Transform_Instance* strip = WidgetKit::TransformOf(m_Screen->pagesRoot);
    float last = 0.0f;
    int frames = 0;
    while (Transform_get_localPosition(strip, nullptr).x != -500.0f && frames < 200)
    {
        RunFrame(0.01);
        const float x = Transform_get_localPosition(strip, nullptr).x;
        ASSERT_LE(x, last);
        ASSERT_GE(x, -500.0f);
        last = x;
        ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(Transform_get_localPosition(strip, nullptr).x, -500.0f);
}

TEST_F(LoadoutScreenTest, ClosingHidesTheScreenSavesTheRecordAndTakesItOffTheStack)
{
    AddSession();
    Unlock({5, 12});
    MakeScreen(false);
    LoadoutScreen_Open(m_Screen, nullptr);
    Click(0);
    LoadoutScreen_Close(m_Screen, nullptr);
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(m_Screen)));
    EXPECT_NE(MenuHub_GetTopScreen(nullptr, nullptr), m_Screen);
    EXPECT_EQ(SaveData_GetInt(nullptr, ManagedTestText::Text("LoadoutSlot0"), -1, nullptr), 0) << "the record went to the store";
}

TEST_F(LoadoutScreenTest, TheStatisticsShowElevenTwelveOrThirteenRowsByItemsTwentyAndFortySix)
{
    AddSession();
    MakeScreen(true);
    GameObject_SetActive(WidgetKit::GameObjectOf(m_Screen), 1, nullptr);
    const struct
    {
        std::initializer_list<int32_t> unlocked;
        int32_t rows;
    } cases[] = {{{}, 11}, {{20}, 12}, {{46}, 12}, {{20, 46}, 13}};
    GameObject_Instance* list = WidgetKit::GameObjectOf(m_Stats->listContainer);
    for (const auto& item : cases)
    {
        for (int32_t i = 0; i < kProgressionItemCount; ++i)
            ArrayElement<ManagedBool>(m_Record->unlocked, i) = 0;
        Unlock(item.unlocked);
        // Twice: a refresh replaces the rows.
        StatsPanel_Refresh(m_Stats, nullptr);
        StatsPanel_Refresh(m_Stats, nullptr);
        EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(list), nullptr), item.rows) << item.rows;
    }
    EXPECT_FALSE(Active(m_Stats->rowTemplate)) << "the template is kept apart";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LoadoutScreenTest, TheStatisticsShowSavedBestsAndSevenThousandTwoHundredSecondsAsTwoHours)
{
    AddSession();
    MakeScreen(true);
    GameObject_SetActive(WidgetKit::GameObjectOf(m_Screen), 1, nullptr);
    SaveData_SetLong(nullptr, ManagedTestText::Text(kSaveKeyBestScore[0]), 4321, nullptr);
    ArrayElement<int64_t>(m_Record->lifetimeEventCounts, kStatPlaySeconds) = 7200;
    ArrayElement<int64_t>(m_Record->lifetimeEventCounts, 1) = 12;
    StatsPanel_Refresh(m_Stats, nullptr);
    Transform_Instance* list = m_Stats->listContainer != nullptr ? WidgetKit::TransformOf(m_Stats->listContainer) : nullptr;
    ASSERT_EQ(Transform_get_childCount(list, nullptr), 11);
    const auto value = [&](int32_t row) {
        GameObject_Instance* object = WidgetKit::GameObjectOf(Transform_GetChild(list, row, nullptr));
        auto* label = WidgetKit::FindComponent<UILabel_Instance>(Below(object, kStatsValueLabel), &UILabel_Class);
        return ManagedTestText::Utf8(UILabel_get_text(label, nullptr));
    };
    // Rows 2 and 3 are left out: the first best, then counter 6, the play time, counter 1.
    EXPECT_EQ(value(0), "4321");
    EXPECT_EQ(value(1), "0");
    EXPECT_EQ(value(2), "2.0");
    EXPECT_EQ(value(3), "12");
}
