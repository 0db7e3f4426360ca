// The world card carousel: one card per entry however often it is added, moves that stop at the
// ends without selecting again, the arrows on the sides that hold cards, removal of the selected
// last card, the cards kept active around the selection and slid to, and a preview that takes a
// not-loaded entry through the placeholder (state 2) to its card with the picture (state 1).
#include <gtest/gtest.h>
#include "Game/Core/UiListBuilder.h"
#include "Game/World/WorldEntry.h"
#include "Game/World/WorldListView.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Transforms/Transform.h"
#include "tests/Game/Menus/WorldSelectTestScreen.h"
#include "tests/Game/Services/ScriptedPlatformServices.h"

using namespace VexelEngine;
using ManagedTestText::Text;
using ManagedTestText::Utf8;

namespace
{
    class WorldListViewTest : public WorldSelectSceneTest
    {
    protected:
        void SetUp() override
        {
            WorldSelectSceneTest::SetUp();
            SetActive(m_Worlds.screen, true);
            // The screen listens, and with forceRefresh every selection it hears draws its details.
            m_Worlds.screen->forceRefresh = 1;
            WorldListView_Setup(m_Worlds.view, m_Worlds.screen, nullptr, 0, 1, nullptr);
        }
        WorldListView_Instance* View() { return m_Worlds.view; }
        WorldEntry_Instance* Add(const char* id)
        {
            WorldEntry_Instance* entry = Entry(id, "BuiltInWorlds", kWorldEntryLoaded);
            WorldListView_AddWorld(View(), entry, 0, nullptr);
            return entry;
        }
        GameObject_Instance* Card(int32_t index) { return List_get_Item<WorldListItem_Instance*>(View()->items, index)->card; }
        size_t Selections() { return PlatformCalls("BuildWorldTabRows"); }
    };
}

TEST_F(WorldListViewTest, ASecondAddKeepsOneCardAndTheFirstAddToAnEmptyListSelectsIt)
{
    View()->selectedIndex = -1;
    WorldEntry_Instance* dunes = Add("Dunes");
    EXPECT_EQ(View()->selectedIndex, 0);
    EXPECT_EQ(View()->selectedWorld, dunes);
    WorldListView_AddWorld(View(), dunes, 1, nullptr);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(Transform_get_childCount(WidgetKit::TransformOf(m_Worlds.cards), nullptr), 1) << "one card object";
    EXPECT_EQ(Utf8(UILabel_get_text(WidgetKit::FindComponent<UILabel_Instance>(WorldCardChild(Card(0), "Title"), &UILabel_Class), nullptr)), "Dunes");
    EXPECT_EQ(Utf8(Object_get_name(Card(0), nullptr)), "0");
}

TEST_F(WorldListViewTest, MovesStopAtTheEndsWithoutSelectingAgainAndTheArrowsShowTheSidesThatHoldCards)
{
    Add("Dunes");
    EXPECT_FALSE(Active(View()->leftArrow)) << "one card: no arrows";
    EXPECT_FALSE(Active(View()->rightArrow));
    Add("Glacier");
    Add("Canyon");
    struct Case
    {
        int32_t delta;
        int32_t index;
        bool selects;
        bool left;
        bool right;
    };
    const Case cases[] = {{-1, 0, false, false, true}, {1, 1, true, true, true}, {1, 2, true, true, false}, {1, 2, false, true, false}, {5, 2, false, true, false},
                          {-9, 0, true, false, true}};
    for (const Case& c : cases)
    {
        const size_t before = Selections();
        WorldListView_Move(View(), c.delta, nullptr);
        EXPECT_EQ(View()->selectedIndex, c.index) << c.delta;
        EXPECT_EQ(Selections() - before, c.selects ? 1u : 0u) << c.delta;
        EXPECT_EQ(Active(View()->leftArrow), c.left) << c.delta;
        EXPECT_EQ(Active(View()->rightArrow), c.right) << c.delta;
        EXPECT_FLOAT_EQ(View()->targetPosition.x, -float(c.index) * kWorldListSpacing);
    }
}

TEST_F(WorldListViewTest, OnlyTheSelectedCardAndItsNeighboursAreActiveAndRemovingTheSelectedLastCardSelectsTheNewLast)
{
    for (const char* id : {"Dunes", "Glacier", "Canyon", "Harbor"})
        Add(id);
    WorldListView_SelectIndex(View(), 1, nullptr);
    const bool expected[] = {true, true, true, false};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Active(Card(i)), expected[i]) << i;
        EXPECT_FLOAT_EQ(Transform_get_localPosition(WidgetKit::TransformOf(Card(i)), nullptr).x, float(i) * kWorldListSpacing);
    }
    WorldListView_SelectIndex(View(), 3, nullptr);
    WorldEntry_Instance* last = View()->selectedWorld;
    WorldListView_RemoveWorld(View(), last, nullptr);
    EXPECT_EQ(Cards(), 3);
    EXPECT_EQ(View()->selectedIndex, 2);
    EXPECT_EQ(Utf8(WorldEntry_GetFileName(View()->selectedWorld, nullptr)), "Canyon");
    EXPECT_FALSE(Active(View()->rightArrow));
    // The row slides toward the selection and snaps when it is within a unit.
    Transform_Instance* row = WidgetKit::TransformOf(m_Worlds.cards);
    const float target = -2.0f * kWorldListSpacing;
    RunFrame(0.05);
    const float halfway = Transform_get_localPosition(row, nullptr).x;
    EXPECT_FLOAT_EQ(halfway, target * 0.5f) << "a factor of delta time x 10";
    for (int i = 0; i < 40; ++i)
        RunFrame(0.05);
    EXPECT_EQ(Transform_get_localPosition(row, nullptr).x, target);
}

TEST_F(WorldListViewTest, ASelectedEntrysPreviewPassesThroughThePlaceholderToItsCardWithThePicture)
{
    auto* picture = static_cast<Object_Instance*>(NewManagedObject(&Texture2D_Class));
    m_Services->previewPicture = picture;
    m_Services->routineFrames = 1;
    WorldEntry_Instance* entry = Entry("Reef", m_WorldsFolder.c_str(), kWorldEntryNotLoaded);
    WorldListView_AddWorld(View(), entry, 1, nullptr);
    EXPECT_EQ(entry->state, kWorldEntryPlaceholder);
    EXPECT_EQ(PlatformCalls("LoadWorldPreview"), 1u);
    GameObject_Instance* placeholder = Card(0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(WorldCardChild(placeholder, "Title"), nullptr) << "the placeholder template's copy";
    RunFrame();
    RunFrame();
    EXPECT_EQ(entry->state, kWorldEntryLoaded);
    GameObject_Instance* card = Card(0);
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card, placeholder);
    auto* widget = WidgetKit::FindComponent<KitTextureWidget_Instance>(WorldCardChild(card, "Picture"), &KitTextureWidget_Class);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(KitTextureWidget_get_mainTexture(widget, nullptr), picture);
    WorldListView_Refresh(View(), nullptr);
    EXPECT_EQ(PlatformCalls("LoadWorldPreview"), 1u) << "a loaded entry is not asked again";
    EXPECT_EQ(Card(0), card);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}
