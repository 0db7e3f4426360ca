// The decal picker over the loadout scene's catalogue: one row per decal item with a definition
// (locked ones with the locked text and no click), a click choosing the decal for the picker's
// slot and a second click clearing it, a row keeping its decal when an earlier decal has no
// definition, the slot-B picker shown only with item 22, and nothing but the list's error without
// a list.
#include <gtest/gtest.h>
#include "Game/Core/DecalPicker.h"
#include "Game/Core/UiListBuilder.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/Menus/LoadoutScene.h"

using namespace VexelEngine;

namespace
{
    constexpr int32_t kDecalCount = kItemThirdWorld - kItemFirstDecal;

    class DecalPickerTest : public LoadoutSceneTest
    {
    protected:
        DecalPicker_Instance* NewPicker(bool secondSlot)
        {
            GameObject_Instance* page = NewObject(secondSlot ? "PickerB" : "PickerA", m_Root);
            GameObject_SetActive(page, 0, nullptr);
            auto* picker = Add<DecalPicker_Instance>(page, DecalPicker_Class);
            DecalPicker_set_SecondSlot(picker, secondSlot ? 1 : 0, nullptr);
            picker->listRoot = NewList("Decals", page, kDecalRowTextKey, kDecalRowIconKey, kDecalRowSelectedKey);
            return picker;
        }
        // Opened as the loadout screen opens a page: initialised, then enabled.
        void Open(DecalPicker_Instance* picker)
        {
            DecalPicker_Init(picker, nullptr);
            GameObject_SetActive(WidgetKit::GameObjectOf(picker), 1, nullptr);
        }
        bool Marked(DecalPicker_Instance* picker, int32_t row) { return Active(Below(Row(picker->listRoot, row), "Marker")); }
    };
}

TEST_F(DecalPickerTest, TheListHoldsEveryDecalAndASecondClickOnTheChosenOneClearsTheSlot)
{
    AddSession();
    Unlock({kItemFirstDecal, kItemFirstDecal + 1});
    DecalPicker_Instance* picker = NewPicker(false);
    Open(picker);
    ASSERT_EQ(Rows(picker->listRoot), kDecalCount);
    EXPECT_EQ(TitleOf(Row(picker->listRoot, 2)), kDecalLockedText);
    UICameraStatics()->inputBlocked = 0;
    ASSERT_TRUE(UICamera_Click(Row(picker->listRoot, 1)));
    EXPECT_EQ(m_Record->selectionA, kItemFirstDecal + 1);
    EXPECT_EQ(m_Record->selectionB, -1);
    EXPECT_TRUE(Marked(picker, 1));
    EXPECT_FALSE(Marked(picker, 0));
    // Another decal takes the slot; the chosen one clicked again empties it.
    DecalPicker_OnRowClicked(picker, Row(picker->listRoot, 0), nullptr);
    EXPECT_EQ(m_Record->selectionA, kItemFirstDecal);
    DecalPicker_OnRowClicked(picker, Row(picker->listRoot, 0), nullptr);
    EXPECT_EQ(m_Record->selectionA, -1);
    EXPECT_FALSE(Marked(picker, 0));
    // A locked decal's row carries no click, and a call for it changes nothing.
    UICamera_Click(Row(picker->listRoot, 2));
    DecalPicker_OnRowClicked(picker, Row(picker->listRoot, 2), nullptr);
    EXPECT_EQ(m_Record->selectionA, -1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DecalPickerTest, ARowKeepsItsDecalWhenAnEarlierDecalHasNoDefinition)
{
    AddSession();
    // Item 29's definition gone: the rows start at item 30.
    ArrayStoreReference(m_Catalog->items, kItemFirstDecal - 1, NewItemDefinition(0));
    ProgressionCatalog_BuildItemIndex(m_Catalog, nullptr);
    Unlock({kItemFirstDecal + 1});
    DecalPicker_Instance* picker = NewPicker(true);
    Unlock({kItemSelectionB});
    Open(picker);
    ASSERT_EQ(Rows(picker->listRoot), kDecalCount - 1);
    DecalPicker_OnRowClicked(picker, Row(picker->listRoot, 0), nullptr);
    EXPECT_EQ(m_Record->selectionB, kItemFirstDecal + 1);
    EXPECT_EQ(m_Record->selectionA, -1);
}

TEST_F(DecalPickerTest, TheSecondSlotsPickerShowsOnlyOnceItemTwentyTwoIsUnlocked)
{
    AddSession();
    DecalPicker_Instance* second = NewPicker(true);
    DecalPicker_Instance* first = NewPicker(false);
    DecalPicker_Init(second, nullptr);
    DecalPicker_Init(first, nullptr);
    EXPECT_FALSE(Active(WidgetKit::GameObjectOf(second)));
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(first)));
    Unlock({kItemSelectionB});
    DecalPicker_Init(second, nullptr);
    EXPECT_TRUE(Active(WidgetKit::GameObjectOf(second)));
}

TEST_F(DecalPickerTest, APickerWithoutAListLogsItsErrorAndFillsNothing)
{
    AddSession();
    DecalPicker_Instance* picker = NewPicker(false);
    picker->listRoot = nullptr;
    Open(picker);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(kDecalNoListMessage), std::string::npos);
}
