// The world editor's panels in real GUI passes of its host over a 1200 x 800 screen: which toolbar
// and mode buttons are enabled, the picker's rows and scroll view, the pattern number field's
// clamping, the cost label's red from 100 on, a removal from the world's colour bands that ends the
// pass with the layout balanced, the play dialog's hand-over, the object definition window of mode
// 2 and the palette buttons the step rows draw.
#include <gtest/gtest.h>
#include "Game/Core/MenuHub.h"
#include "Game/Core/ObjectDefinitionWindow.h"
#include "Game/World/ColorPairEntry.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/Steps/StepRecords.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/Objects/Object.h"
#include "tests/Game/GameGUIPass.h"
#include "tests/Game/World/Editor/WorldEditorFixture.h"

using namespace VexelEngine;

namespace
{
    constexpr float kScreenWidth = 1200.0f, kScreenHeight = 800.0f;
    bool IsRed(const GameGUIPass::Drawing* d) { return d != nullptr && d->r == 1.0f && d->g == 0.0f && d->b == 0.0f; }
    bool IsWhite(const GameGUIPass::Drawing* d) { return d != nullptr && d->r == 1.0f && d->g == 1.0f && d->b == 1.0f; }

    class WorldEditorPanelsTest : public WorldEditorFixture
    {
    protected:
        // The host's pass over a screen of the given width.
        std::unique_ptr<GameGUIPass> Host(float width = kScreenWidth)
        {
            return std::make_unique<GameGUIPass>([this, width] { WorldEditor_DrawPanels(m_Editor, Rect{0, 0, width, kScreenHeight}, nullptr); });
        }
        void OpenThree()
        {
            WriteWorld("Panels", "worlds", {"Alpha", "Beta"}, {{{0, 0}}, {{1, 1}}, {}});
            OpenEditor("Panels", "worlds");
        }
        // The errors logged so far, but for the tests' skin's missing font and texture shader.
        size_t ErrorCount() const
        {
            size_t count = 0;
            for (const std::string& line : Errors())
                count += line.find("default font") == std::string::npos && line.find("could not be loaded") == std::string::npos ? 1 : 0;
            return count;
        }
        void ExpectEnabled(GameGUIPass& gui, const char* text, bool enabled)
        {
            const GameGUIPass::Drawing* d = gui.Find(text);
            ASSERT_NE(d, nullptr) << text;
            EXPECT_EQ(d->enabled, enabled) << text;
        }
    };
}

TEST_F(WorldEditorPanelsTest, WithNoWorldOpenOnlyExitAndPlayAreEnabled)
{
    WorldEditor_Init(m_Editor, nullptr);
    auto gui = Host();
    gui->Repaint();
    EXPECT_EQ(gui->Find("Save", 1), nullptr) << "one host draws the toolbar";
    const std::pair<const char*, bool> buttons[] = {{"Exit", true},     {"Save", false},     {"Play", true},  {"World", false},
                                                    {"Objects", false}, {"Patterns", false}, {"Steps", false}};
    for (const auto& [text, enabled] : buttons)
        ExpectEnabled(*gui, text, enabled);
    // A disabled mode button takes no click; play opens the dialog and exit asks.
    ASSERT_TRUE(gui->ClickOn("Patterns"));
    EXPECT_EQ(m_Editor->mode, kEditorModeNone);
    ASSERT_TRUE(gui->ClickOn("Play"));
    ASSERT_NE(m_Editor->playDialog, nullptr);
    EXPECT_EQ(m_Editor->playDialog->stage, 0);
    EXPECT_EQ(m_Editor->playDialog->pattern, -1);
    ASSERT_TRUE(gui->ClickOn("Cancel"));
    EXPECT_EQ(m_Editor->playDialog, nullptr);
    ASSERT_TRUE(gui->ClickOn("Exit"));
    EXPECT_NE(MenuHub_IsMessageBoxShown(m_Hub, nullptr), 0);
}

TEST_F(WorldEditorPanelsTest, TheCurrentModesButtonIsDisabledAndAnotherClosesThePickerFirst)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_OpenPicker(m_Editor, m_Editor->objectPalette, 1, nullptr, nullptr);
    auto gui = Host();
    gui->Repaint();
    const std::pair<const char*, bool> buttons[] = {{"Save", true}, {"World", true}, {"Objects", true}, {"Patterns", false}, {"Steps", true}};
    for (const auto& [text, enabled] : buttons)
        ExpectEnabled(*gui, text, enabled);
    ASSERT_TRUE(gui->ClickOn("Steps"));
    EXPECT_EQ(m_Editor->mode, kEditorModeSteps);
    EXPECT_EQ(m_Editor->pickerList, nullptr);
    EXPECT_NE(m_Editor->stepPanel, nullptr);
}

TEST_F(WorldEditorPanelsTest, ThePickerLaysOutItsRowsByTheDialogWidthAndAPickClosesIt)
{
    // (width - 60) / 128 truncated, at least 1; the scroll view holds them and 20 for its bar.
    const struct
    {
        float width;
        int32_t perRow;
        float scroll;
    } widths[] = {{700, 5, 660}, {699, 4, 532}, {188, 1, 148}, {187, 1, 148}, {60, 1, 148}, {0, 1, 148}, {1340, 10, 1300}};
    for (const auto& w : widths)
    {
        EXPECT_EQ(WorldEditor_PickerPerRow(w.width), w.perRow) << w.width;
        EXPECT_EQ(WorldEditor_PickerScrollWidth(w.width), w.scroll) << w.width;
    }

    WriteWorld("Many", "worlds", {"A", "B", "C", "D", "E", "F"}, {{}});
    OpenEditor("Many", "worlds");
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_OpenPicker(m_Editor, m_Editor->objectPalette, 0, nullptr, nullptr);
    // A 950-wide screen leaves the dialog rectangle 700 wide.
    auto gui = Host(kEditorPanelWidth + 700.0f);
    gui->Repaint();
    EXPECT_EQ(m_Editor->dialogRect.width, 700.0f);
    EXPECT_EQ(m_Editor->modalWindowId, kEditorPickerWindowId);
    // The window draws after the panels: its buttons are the last of their captions.
    const GameGUIPass::Drawing* first = gui->Find("A", -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, kEditorPanelWidth);
    for (const char* id : {"B", "C", "D", "E"})
        EXPECT_EQ(gui->Find(id, -1)->y, first->y) << id << " in the first row";
    EXPECT_EQ(gui->Find("E", -1)->x, first->x + 4 * 128.0f);
    ASSERT_NE(gui->Find("F", -1), nullptr);
    EXPECT_GT(gui->Find("F", -1)->y, first->y) << "the sixth starts the second row";
    EXPECT_EQ(gui->Find("F", -1)->x, first->x);

    ASSERT_TRUE(gui->ClickOn("B", -1));
    EXPECT_EQ(m_Editor->pickerList, nullptr);
    EXPECT_EQ(m_Editor->selectedObject, 1);
    gui->Repaint();
    EXPECT_EQ(m_Editor->modalWindowId, -1) << "the board has the input again";
}

TEST_F(WorldEditorPanelsTest, ThePatternNumberFieldClampsToTheFirstAndTheLastPattern)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    const std::pair<const char*, int32_t> cases[] = {{"0", 0}, {"99", 2}, {"2", 1}, {"-7", 0}};
    for (const auto& [typed, index] : cases)
    {
        WorldEditor_SelectPattern(m_Editor, 1, nullptr);
        auto gui = Host();
        gui->Repaint();
        gui->FocusField(ManagedTestText::Utf8(StepEditorPanel_ControlName(Text("Pattern"), m_Editor)));
        gui->Type(typed);
        gui->Repaint();
        gui->Blur();
        EXPECT_EQ(m_Editor->patternIndex, index) << typed;
        EXPECT_EQ(m_Editor->currentPattern, WorldEditorParts::PatternAt(m_Editor, index)) << typed;
    }
    // The buttons step one pattern and stay within the list.
    WorldEditor_SelectPattern(m_Editor, 0, nullptr);
    auto gui = Host();
    ASSERT_TRUE(gui->ClickOn("<"));
    EXPECT_EQ(m_Editor->patternIndex, 0);
    ASSERT_TRUE(gui->ClickOn(">"));
    EXPECT_EQ(m_Editor->patternIndex, 1);
}

TEST_F(WorldEditorPanelsTest, TheCostLabelIsRedExactlyFromTheBudgetOn)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    const struct
    {
        float cost;
        const char* label;
        bool red;
    } cases[] = {{99.5f, "Cost: 99.5 / 100", false}, {100.0f, "Cost: 100 / 100", true}, {105.0f, "Cost: 105 / 100", true}};
    auto gui = Host();
    for (const auto& c : cases)
    {
        m_Editor->patternCost = c.cost;
        gui->Repaint();
        const GameGUIPass::Drawing* label = gui->Find(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(IsRed(label), c.red) << c.label;
        EXPECT_TRUE(IsWhite(gui->Find("First stage"))) << "white again after the label";
    }
}

TEST_F(WorldEditorPanelsTest, RemovingAColourBandEndsThePassWithTheLayoutBalanced)
{
    OpenThree();
    for (int i = 0; i < 2; ++i)
        List_Add<ManagedObjectHeader*>(m_Editor->world->extraList, NewColorPairEntry());
    auto* kept = List_get_Item<ColorPairEntry_Instance*>(m_Editor->world->extraList, 1);
    WorldEditor_SetMode(m_Editor, kEditorModeWorld, nullptr);
    auto gui = Host();
    gui->Repaint();
    ASSERT_NE(gui->Find("X", 1), nullptr);
    const size_t errors = ErrorCount();
    ASSERT_TRUE(gui->ClickOn("X"));
    ASSERT_EQ(List_get_Count(m_Editor->world->extraList), 1);
    EXPECT_EQ(List_get_Item<ColorPairEntry_Instance*>(m_Editor->world->extraList, 0), kept);
    gui->Repaint();
    EXPECT_EQ(ErrorCount(), errors) << "no unbalanced layout group";
    EXPECT_EQ(gui->Find("X", 1), nullptr);
    EXPECT_TRUE(gui->WasDrawn("Own music")) << "the panel draws to its end again";
    ASSERT_TRUE(gui->ClickOn("Add"));
    EXPECT_EQ(List_get_Count(m_Editor->world->extraList), 2);
}

TEST_F(WorldEditorPanelsTest, ThePlayDialogAtItsInitialValuesStartsTheTestWithPatternIndexMinusTwoAndStageZero)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    auto gui = Host();
    ASSERT_TRUE(gui->ClickOn("Play"));
    ASSERT_NE(m_Editor->playDialog, nullptr);
    // The dialog's own play button, drawn after the toolbar's.
    ASSERT_TRUE(gui->ClickOn("Play", -1));
    for (int frame = 0; frame < 5 && m_Session->pendingRequest == nullptr; ++frame)
        RunFrame();
    MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
    PlayRequest_Instance* request = m_Session->pendingRequest;
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->pattern, -2);
    EXPECT_EQ(request->stage, 0);
    EXPECT_EQ(request->mode, kEditorModePatterns);
}

TEST_F(WorldEditorPanelsTest, TheBoardOverlaysPlayButtonTestsTheCurrentPatternFromItsFirstStage)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    WorldEditor_SelectPattern(m_Editor, 1, nullptr);
    m_Editor->currentPattern->mMinStage = 3;
    auto gui = Host();
    gui->Repaint();
    const GameGUIPass::Drawing* button = gui->Find("Play this pattern");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x, kScreenWidth - 150.0f);
    EXPECT_EQ(button->y, 10.0f);
    // The board takes no click through the button or the left column.
    EXPECT_NE(WorldEditor_IsOverPanels(m_Editor, button->x + 1.0f, button->y + 1.0f, nullptr), 0);
    EXPECT_NE(WorldEditor_IsOverPanels(m_Editor, 10.0f, 700.0f, nullptr), 0);
    EXPECT_EQ(WorldEditor_IsOverPanels(m_Editor, 600.0f, 400.0f, nullptr), 0);
    ASSERT_TRUE(gui->ClickOn("Play this pattern"));
    for (int frame = 0; frame < 5 && m_Session->pendingRequest == nullptr; ++frame)
        RunFrame();
    MonoBehaviour_StopAllCoroutines(m_Session, nullptr);
    ASSERT_NE(m_Session->pendingRequest, nullptr);
    EXPECT_EQ(m_Session->pendingRequest->pattern, 1);
    EXPECT_EQ(m_Session->pendingRequest->stage, 3);
}

TEST_F(WorldEditorPanelsTest, PickingADefinitionInModeTwoOpensItsWindowAndClosingItReopensThePicker)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModeObjects, nullptr);
    ASSERT_NE(m_Editor->pickerList, nullptr) << "mode 2 opens the object picker";
    auto gui = Host();
    ASSERT_TRUE(gui->ClickOn("Beta"));
    auto* window = static_cast<ObjectDefinitionWindow_Instance*>(m_Editor->objectEditor);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->definition, WorldEditorParts::DefinitionAt(m_Editor, 1));
    EXPECT_EQ(m_Editor->pickerList, nullptr);
    gui->Repaint();
    EXPECT_EQ(m_Editor->modalWindowId, kEditorObjectEditorWindowId);
    EXPECT_TRUE(gui->WasDrawn("Close")) << "the window is drawn by the host";
    // The window's primitive button opens the primitive picker; a pick there reaches the window.
    ObjectDefinitionWindow_Close(window, 1, nullptr);
    EXPECT_EQ(m_Editor->objectEditor, nullptr);
    EXPECT_EQ(m_Editor->pickerList, m_Editor->objectPalette) << "back to the choice of a definition";
    // The last entry asks for a new object's name; OK adds it and opens its window.
    ASSERT_TRUE(gui->ClickOn(kEditorNewObjectName));
    ASSERT_NE(m_Editor->newObjectDialog, 0);
    gui->Repaint();
    ASSERT_TRUE(gui->ClickOn("OK"));
    EXPECT_EQ(WorldEditorParts::DefinitionCount(m_Editor), 3);
    ASSERT_NE(m_Editor->objectEditor, nullptr);
    EXPECT_EQ(static_cast<ObjectDefinitionWindow_Instance*>(m_Editor->objectEditor)->definition, WorldEditorParts::DefinitionAt(m_Editor, 2));
    // Leaving the mode closes the window without reopening the picker.
    WorldEditor_SetMode(m_Editor, kEditorModePatterns, nullptr);
    EXPECT_EQ(m_Editor->objectEditor, nullptr);
    EXPECT_EQ(m_Editor->pickerList, nullptr);
}

TEST_F(WorldEditorPanelsTest, ThePrimitivePickReachesTheOpenWindowAndWithoutOneLogsAnError)
{
    OpenThree();
    WorldEditor_OpenPrimitivePicker(m_Editor, nullptr);
    const size_t errors = ErrorCount();
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    EXPECT_EQ(ErrorCount(), errors + 1) << "no window to take it";
    WorldEditor_SetMode(m_Editor, kEditorModeObjects, nullptr);
    WorldEditor_OpenObjectEditor(m_Editor, 0, nullptr);
    auto* window = static_cast<ObjectDefinitionWindow_Instance*>(m_Editor->objectEditor);
    ASSERT_NE(window, nullptr);
    const int32_t last = List_get_Count(m_Editor->primitivePalette) - 1;
    ASSERT_GE(last, 0);
    WorldEditor_OpenPrimitivePicker(m_Editor, nullptr);
    WorldEditor_ApplyPick(m_Editor, last, nullptr);
    EXPECT_EQ(window->primitiveIndex, last);
    EXPECT_EQ(ErrorCount(), errors + 1);
}

TEST_F(WorldEditorPanelsTest, TheSpawnStepsObjectButtonShowsItsDefinitionAndAPickStoresTheId)
{
    OpenThree();
    WorldEditor_SetMode(m_Editor, kEditorModeSteps, nullptr);
    auto* step = static_cast<SpawnStep_Instance*>(CreateInstanceOfClass(&SpawnStep_Class));
    step->objectRef->objectID = Text("Beta");
    GameGUIPass gui([&] {
        GUILayout_BeginArea(nullptr, Rect{0, 0, 600, 800}, nullptr);
        VirtualCall<void>(kSlotStepDrawFields, step);
        GUILayout_EndArea(nullptr, nullptr);
    });
    gui.Repaint();
    // The palette button: the definition's caption and its label above it.
    EXPECT_TRUE(gui.WasDrawn("Object: Beta"));
    EXPECT_TRUE(gui.WasDrawn("Beta")) << "caption of palette entry 1";
    ASSERT_TRUE(gui.ClickOn("Beta"));
    ASSERT_EQ(m_Editor->pickerList, m_Editor->objectPalette);
    EXPECT_NE(m_Editor->pickerCloseButton, 0);
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    EXPECT_EQ(Game::Utf8(step->objectRef->objectID), "Alpha");
    // The new-object entry names no definition: the id stays.
    WorldEditor_ApplyPick(m_Editor, WorldEditorParts::DefinitionCount(m_Editor), nullptr);
    EXPECT_EQ(Game::Utf8(step->objectRef->objectID), "Alpha");
    // An id no definition has gives an empty button rather than a failure.
    step->objectRef->objectID = Text("Gone");
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn("Object: Gone")) << "the label names what the step holds";
    EXPECT_FALSE(gui.WasDrawn("Beta"));
}

TEST_F(WorldEditorPanelsTest, TheMaterialRowStartsTheEditorsMaterialPickForItsLink)
{
    OpenThree();
    ASSERT_GT(List_get_Count(m_Editor->materialPalette), 0);
    auto* first = List_get_Item<PaletteEntry_Instance*>(m_Editor->materialPalette, 0);
    AssetLink_Instance* link = NewAssetLink();
    link->name = Text("nothing yet");
    GameGUIPass gui([&] {
        GUILayout_BeginArea(nullptr, Rect{0, 0, 600, 400}, nullptr);
        StepEditorPanel_AssetLinkField(nullptr, Text("Material"), link, 0, nullptr);
        GUILayout_EndArea(nullptr, nullptr);
    });
    gui.Repaint();
    EXPECT_TRUE(gui.WasDrawn("Material"));
    ASSERT_TRUE(gui.ClickOn("nothing yet"));
    ASSERT_EQ(m_Editor->pickerList, m_Editor->materialPalette);
    EXPECT_EQ(m_Editor->materialTarget, link);
    WorldEditor_ApplyPick(m_Editor, 0, nullptr);
    m_Editor->pickerList = nullptr;
    RunFrame();
    EXPECT_EQ(Game::Utf8(link->name), Game::Utf8(first->name));
    EXPECT_EQ(m_Editor->materialTarget, nullptr) << "the pick's routine has ended";
}
