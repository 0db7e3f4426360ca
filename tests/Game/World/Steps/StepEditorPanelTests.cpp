// The step editor panel in real GUI passes: its number rows keep what was typed (half-typed
// numbers stay, letters turn the row red with the value 0, ranges clamp), the columns (two below
// 950 wide, three from 950, the back button), the child list's selection rules, the add-step
// popup, the colour chooser and the target row's repair of a missing name.
#include <gtest/gtest.h>
#include <cmath>
#include "Game/Core/StepFieldHelper.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/TextStep.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "tests/Game/GameGUIPass.h"
#include "tests/Game/GameTestScene.h"

using namespace VexelEngine;

namespace
{
    ManagedString* T(const char* text) { return StringFromUtf8(text); }
    bool IsRed(const GameGUIPass::Drawing* d) { return d != nullptr && d->r == 1.0f && d->g == 0.0f && d->b == 0.0f; }

    // The rows drawn in an area of the screen's top left corner.
    class StepRowsTest : public GameSceneTest
    {
    protected:
        void InArea(const std::function<void()>& rows)
        {
            GUILayout_BeginArea(nullptr, Rect{0, 0, 600, 400}, nullptr);
            rows();
            GUILayout_EndArea(nullptr, nullptr);
        }
    };

    StepEditorPanel_Instance* NewPanel(StepTypes_Instance* steps)
    {
        auto* panel = static_cast<StepEditorPanel_Instance*>(
            ScriptableObject_CreateInstanceFromType(nullptr, TypeFromHandle(&StepEditorPanel_Class), nullptr));
        panel->steps = steps;
        return panel;
    }

    Step_Instance* NewText(const char* name)
    {
        auto* step = static_cast<Step_Instance*>(CreateInstanceOfClass(&TextStep_Class));
        step->name = T(name);
        return step;
    }

    StepEvent_Instance* Child(StepEvent_Instance* event, int32_t i) { return static_cast<StepEvent_Instance*>(List_get_Item<ManagedObjectHeader*>(event->children, i)); }
    std::string Names(StepEvent_Instance* event)
    {
        std::string names;
        for (int32_t i = 0; i < StepEvent_GetChildCount(event, nullptr); ++i)
            names += ManagedTestText::Utf8(static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(event->children, i))->name);
        return names;
    }
}

TEST_F(StepRowsTest, AFloatRowKeepsWhatWasTypedAndLettersTurnItRedWithTheValueZero)
{
    const struct
    {
        const char* typed;
        float value;
        bool red;
    } cases[] = {
        {"3.", 3.0f, false},   // half typed: the text stays, the value is the digit
        {"2.5", 2.5f, false},
        {"abc", 0.0f, true},
        {"-", 0.0f, true},
    };
    for (const auto& c : cases)
    {
        float value = 7.0f;
        ManagedObjectHeader* owner = NewVector3Data(0, 0, 0);
        bool changed = false;
        GameGUIPass gui([&] { InArea([&] { changed = StepEditorPanel_FloatField(nullptr, T("Speed"), &value, owner, nullptr) || changed; }); });
        gui.Repaint();
        ASSERT_TRUE(gui.FocusOn("7")) << c.typed;
        gui.Type(c.typed);
        gui.Blur();
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_TRUE(changed) << c.typed;
        EXPECT_TRUE(gui.WasDrawn(c.typed)) << c.typed << ": the typed text is shown as typed";
        EXPECT_EQ(IsRed(gui.Find("Speed")), c.red) << c.typed;
    }
}

TEST_F(StepRowsTest, AFixedTextTakesTheRedAwayAndTheKeptTextOutlivesThePanel)
{
    float value = 1.0f;
    ManagedObjectHeader* owner = NewVector3Data(0, 0, 0);
    {
        GameGUIPass gui([&] { InArea([&] { StepEditorPanel_FloatField(nullptr, T("Delay"), &value, owner, nullptr); }); });
        gui.Repaint();
        ASSERT_TRUE(gui.FocusOn("1"));
        gui.Type("x");
        gui.Blur();
        EXPECT_TRUE(IsRed(gui.Find("Delay")));
        EXPECT_EQ(value, 0.0f);
    }
    // A new pass (as a new panel would draw) shows the same kept text, still red.
    GameGUIPass again([&] { InArea([&] { StepEditorPanel_FloatField(nullptr, T("Delay"), &value, owner, nullptr); }); });
    again.Repaint();
    EXPECT_TRUE(again.WasDrawn("x"));
    ASSERT_TRUE(again.FocusOn("x"));
    again.Type("4");
    again.Repaint();
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(IsRed(again.Find("Delay")));
}

TEST_F(StepRowsTest, AnIntRowTakesAParsedTextKeepsLettersAndClampsItsRange)
{
    const struct
    {
        const char* typed;
        bool ranged;
        int32_t value;
        const char* shown;  // after the next repaint
        bool red;
    } cases[] = {
        {"42", false, 42, "42", false},
        {"x1", false, 0, "x1", true},
        {"250", true, 100, "100", false},  // clamped into 0..100 after the parse
        {"-5", true, 0, "0", false},
    };
    for (const auto& c : cases)
    {
        int32_t value = 9;
        ManagedObjectHeader* owner = NewVector3Data(0, 0, 0);
        GameGUIPass gui([&] {
            InArea([&] {
                if (c.ranged)
                    StepEditorPanel_IntField_Range(nullptr, T("Count"), &value, owner, 0, 100, nullptr);
                else
                    StepEditorPanel_IntField(nullptr, T("Count"), &value, owner, nullptr);
            });
        });
        gui.Repaint();
        gui.FocusField(ManagedTestText::Utf8(StepEditorPanel_ControlName(T("Count"), owner)));
        gui.Type(c.typed);
        gui.Repaint();
        gui.Blur();
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_TRUE(gui.WasDrawn(c.shown)) << c.typed;
        EXPECT_EQ(IsRed(gui.Find("Count")), c.red) << c.typed;
    }
}

TEST_F(StepRowsTest, AVectorRowWithOneAxisThatDoesNotParseMakesAllThreeZero)
{
    Vector3Data_Instance* vector = NewVector3Data(1, 2, 3);
    GameGUIPass gui([&] { InArea([&] { StepEditorPanel_VectorField(nullptr, T("Offset"), vector, nullptr); }); });
    gui.Repaint();
    ASSERT_TRUE(gui.FocusOn("2"));
    gui.Type("y");
    gui.Blur();
    EXPECT_EQ(vector->x, 0.0f);
    EXPECT_EQ(vector->y, 0.0f);
    EXPECT_EQ(vector->z, 0.0f);
    EXPECT_TRUE(IsRed(gui.Find("Offset")));
    // The other axes keep their texts: fixing the one brings all three back.
    ASSERT_TRUE(gui.FocusOn("y"));
    gui.Type("5");
    gui.Repaint();
    EXPECT_EQ(vector->x, 1.0f);
    EXPECT_EQ(vector->y, 5.0f);
    EXPECT_EQ(vector->z, 3.0f);
}

TEST_F(StepRowsTest, AnEnumRowShowsTheMembersDescriptionsAndAClickSelects)
{
    int32_t op = kCompareGreater;
    bool changed = false;
    GameGUIPass gui([&] { InArea([&] { changed = StepEditorPanel_EnumField(nullptr, T("Compare"), &op, TypeFromHandle(&CompareOp_Class), nullptr); }); });
    gui.Repaint();
    const std::vector<std::string> captions = {"<", "<=", "==", ">", ">="};
    for (const std::string& caption : captions)
        EXPECT_TRUE(gui.WasDrawn(caption)) << caption;
    const GameGUIPass::Drawing* current = gui.Find(">");
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->r, 0.5f) << "the current member is tinted grey";
    ASSERT_TRUE(gui.ClickOn("<="));
    EXPECT_EQ(op, kCompareLessOrEqual);
    EXPECT_TRUE(changed);
}

TEST_F(StepRowsTest, ATargetWithoutANameIsRepairedWithAWarningAndOnlyANamedObjectShowsTheName)
{
    StepTarget_Instance* target = NewStepTarget(kTargetOwner);
    target->optionalObjectName = nullptr;
    GameGUIPass gui([&] { InArea([&] { StepEditorPanel_TargetField(nullptr, T("Target"), target, nullptr); }); });
    gui.Repaint();
    ASSERT_NE(target->optionalObjectName, nullptr);
    EXPECT_EQ(target->optionalObjectName->length, 0);
    EXPECT_EQ(LoggedWith(kStepPanelNullTargetNameMessage).size(), 1u);
    EXPECT_FALSE(gui.WasDrawn("Name"));
    ASSERT_TRUE(gui.ClickOn("NamedObject"));
    EXPECT_EQ(target->type, kTargetNamedObject);
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn("Name"));
}

TEST_F(StepRowsTest, TheColourChooserEditsACopyThatItsOwnRowTakesBack)
{
    ColorData_Instance* first = NewColorData(10, 20, 30, 255);
    ColorData_Instance* second = NewColorData(1, 2, 3, 4);
    bool changedFirst = false, changedSecond = false;
    GameGUIPass gui([&] {
        InArea([&] {
            changedFirst = StepEditorPanel_ColorField(nullptr, T("Sky"), first, 1, nullptr) || changedFirst;
            changedSecond = StepEditorPanel_ColorField(nullptr, T("Sky"), second, 2, nullptr) || changedSecond;
        });
        StepEditorPanel_DrawColorChooser(nullptr, 800, 600, nullptr);
    });
    gui.Repaint();
    EXPECT_FALSE(StepEditorPanel_IsColorChooserOpen(nullptr, nullptr));
    // The swatches are the two empty buttons after the labels.
    const GameGUIPass::Drawing* swatch = gui.Find("", 0);
    ASSERT_NE(swatch, nullptr);
    std::vector<GameGUIPass::Drawing> buttons;
    for (const GameGUIPass::Drawing& d : gui.Drawn())
        if (d.text.empty() && d.width == 30.0f)
            buttons.push_back(d);
    ASSERT_EQ(buttons.size(), 2u);
    gui.Click(buttons[0].x + 15, buttons[0].y + 15);
    ASSERT_TRUE(StepEditorPanel_IsColorChooserOpen(nullptr, nullptr));
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn("r"));
    EXPECT_TRUE(gui.WasDrawn("255")) << "the chooser shows the channels' values";
    // What the chooser's sliders write reaches the first row only.
    StepEditorPanelStatics()->chooserColor->g = 200;
    gui.Repaint();
    EXPECT_EQ(first->g, 200);
    EXPECT_TRUE(changedFirst);
    EXPECT_EQ(second->g, 2);
    EXPECT_FALSE(changedSecond);
    ASSERT_TRUE(gui.ClickOn("Close"));
    EXPECT_FALSE(StepEditorPanel_IsColorChooserOpen(nullptr, nullptr));
}

namespace
{
    // root -> A -> B -> Leaf, each the selected child of the one before.
    struct Walk
    {
        StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
        StepEvent_Instance* a = NewStepEvent("A");
        StepEvent_Instance* b = NewStepEvent("B");
        Step_Instance* leaf = NewText("Leaf");
        Walk()
        {
            StepEvent_AddChild(steps->root, a);
            StepEvent_AddChild(a, b);
            StepEvent_AddChild(b, leaf);
            steps->root->selectedIndex = 0;
            a->selectedIndex = 0;
            b->selectedIndex = 0;
        }
    };

    class StepPanelTest : public GameSceneTest
    {
    protected:
        void TearDown() override
        {
            StepEditorPanelStatics()->addStepOpen = 0;
            StepEditorPanelStatics()->chooserCaption = String_get_Empty(nullptr, nullptr);
            GameSceneTest::TearDown();
        }
    };
}

TEST_F(StepPanelTest, TheColumnsAreTwoBelow950WideAndThreeFrom950WithABackButtonWhenSomeAreHidden)
{
    const struct
    {
        float width;
        bool showsA;
    } cases[] = {{949.0f, false}, {950.0f, true}};
    for (const auto& c : cases)
    {
        Walk walk;
        StepEditorPanel_Instance* panel = NewPanel(walk.steps);
        GameGUIPass gui([&] { StepEditorPanel_Draw(panel, c.width, 600, nullptr); });
        gui.Repaint();
        EXPECT_EQ(gui.WasDrawn(ManagedTestText::Utf8(Step_GetTitle(walk.a))), c.showsA) << c.width;
        EXPECT_TRUE(gui.WasDrawn(ManagedTestText::Utf8(Step_GetTitle(walk.b)))) << c.width;
        EXPECT_TRUE(gui.WasDrawn(ManagedTestText::Utf8(Step_GetTitle(walk.leaf)))) << c.width;
        EXPECT_TRUE(gui.WasDrawn("Back")) << c.width << ": the root is hidden either way";
    }
}

TEST_F(StepPanelTest, BackClearsTheDeepestSelectionUntilTheColumnsFit)
{
    Walk walk;
    StepEditorPanel_Instance* panel = NewPanel(walk.steps);
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 949, 600, nullptr); });
    ASSERT_TRUE(gui.ClickOn("Back"));
    // The leaf has no selection to clear; B had one.
    EXPECT_EQ(walk.b->selectedIndex, -1);
    EXPECT_EQ(walk.a->selectedIndex, 0);
    ASSERT_TRUE(gui.ClickOn("Back"));
    EXPECT_EQ(walk.a->selectedIndex, -1);
    EXPECT_EQ(walk.steps->root->selectedIndex, 0);
    gui.Repaint();
    EXPECT_FALSE(gui.WasDrawn("Back")) << "the root and A fit in two columns";
}

TEST_F(StepPanelTest, TheChildListsButtonsKeepTheSelectionOnTheSameChild)
{
    const struct
    {
        int32_t selected;
        const char* button;
        const char* order;
        int32_t selectedAfter;
    } cases[] = {
        {2, "Delete", "ab", 1},  // the last child deleted: the new last is selected
        {1, "Delete", "ac", 1},
        {1, "Up", "bac", 0},
        {1, "Down", "acb", 2},
    };
    for (const auto& c : cases)
    {
        StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
        for (const char* name : {"a", "b", "c"})
            StepEvent_AddChild(steps->root, NewText(name));
        steps->root->selectedIndex = c.selected;
        StepEditorPanel_Instance* panel = NewPanel(steps);
        GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 600, nullptr); });
        ASSERT_TRUE(gui.ClickOn(c.button)) << c.button;
        EXPECT_EQ(Names(steps->root), c.order) << c.button << " " << c.selected;
        EXPECT_EQ(steps->root->selectedIndex, c.selectedAfter) << c.button << " " << c.selected;
    }

    // The first child has no up button, the last no down button; the only child deleted leaves none.
    StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
    StepEvent_AddChild(steps->root, NewText("only"));
    steps->root->selectedIndex = 0;
    StepEditorPanel_Instance* panel = NewPanel(steps);
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 600, nullptr); });
    gui.Repaint();
    EXPECT_FALSE(gui.WasDrawn("Up"));
    EXPECT_FALSE(gui.WasDrawn("Down"));
    ASSERT_TRUE(gui.ClickOn("Delete"));
    EXPECT_EQ(StepEvent_GetChildCount(steps->root, nullptr), 0);
    EXPECT_EQ(steps->root->selectedIndex, -1);
}

TEST_F(StepPanelTest, TheAddStepPopupAddsTheClickedTypeAndDisablesThePanelMeanwhile)
{
    StepTypes_Instance* steps = StepTypes_Create(nullptr, nullptr);
    StepEvent_AddChild(steps->root, NewText("first"));
    StepEditorPanel_Instance* panel = NewPanel(steps);
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 800, nullptr); });
    ASSERT_TRUE(gui.ClickOn("Add step"));
    ASSERT_TRUE(StepEditorPanel_IsAddStepOpen(nullptr, nullptr));
    gui.Repaint();
    EXPECT_FALSE(gui.WasDrawn("StepTarget")) << "only the types derived from Step are offered";
    EXPECT_TRUE(gui.WasDrawn("RandomStepEvent"));
    // The panel under the popup takes no clicks.
    ASSERT_TRUE(gui.ClickOn(ManagedTestText::Utf8(Step_GetListLabel(Child(steps->root, 0)))));
    EXPECT_EQ(steps->root->selectedIndex, -1);
    ASSERT_TRUE(gui.ClickOn("TextStep"));
    EXPECT_FALSE(StepEditorPanel_IsAddStepOpen(nullptr, nullptr));
    ASSERT_EQ(StepEvent_GetChildCount(steps->root, nullptr), 2);
    EXPECT_EQ(Child(steps->root, 1)->klass, &TextStep_Class);

    ASSERT_TRUE(gui.ClickOn("Add step"));
    ASSERT_TRUE(gui.ClickOn("Close"));
    EXPECT_FALSE(StepEditorPanel_IsAddStepOpen(nullptr, nullptr));
    EXPECT_EQ(StepEvent_GetChildCount(steps->root, nullptr), 2);
}

TEST_F(StepPanelTest, ConditionRowsAreAddedAndRemovedButTheRootHasNone)
{
    Walk walk;
    StepEditorPanel_Instance* panel = NewPanel(walk.steps);
    walk.a->selectedIndex = -1;  // root | A
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 800, nullptr); });
    gui.Repaint();
    // One add button: A's; the root draws no title, name or conditions.
    EXPECT_NE(gui.Find("Add condition"), nullptr);
    EXPECT_EQ(gui.Find("Add condition", 1), nullptr);
    ASSERT_TRUE(gui.ClickOn("Add condition"));
    ASSERT_NE(walk.a->conditions, nullptr);
    ASSERT_EQ(List_get_Count(walk.a->conditions->conditions), 1);
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn(">=")) << "the condition's comparison row";
    ASSERT_TRUE(gui.ClickOn("Remove"));
    EXPECT_EQ(List_get_Count(walk.a->conditions->conditions), 0);
}

TEST_F(StepPanelTest, APanelHidesItselfWhenEnabledAndNoStepsDrawNothing)
{
    StepEditorPanel_Instance* panel = NewPanel(nullptr);
    StepEditorPanel_OnEnable(panel, nullptr);
    EXPECT_EQ(Object_get_hideFlags(panel, nullptr), kStepPanelHideFlags);
    GameGUIPass gui([&] { StepEditorPanel_Draw(panel, 1200, 800, nullptr); });
    gui.Repaint();
    EXPECT_TRUE(gui.Drawn().empty());
}
