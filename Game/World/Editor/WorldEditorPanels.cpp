// The world editor's panels, drawn with the immediate-mode GUI from the editor's own OnGUI: the
// toolbar with the mode buttons, the mode panel (the pattern tools of mode 3), the step panel of
// mode 4, the world panel of mode 1, the object definition window of mode 2, the picker window with
// its thumbnail buttons, the new-object and play dialogs and the board overlay.
//
// The host's layout over the screen's GUI rectangle: the left column (panelRect, the panel width
// wide and the screen high) holds the toolbar on top and the mode panel below it; everything else
// draws in dialogRect, the rest of the screen to the right of the column.
#include <algorithm>
#include "Game/Core/MenuHub.h"
#include "Game/Core/ObjectDefinitionWindow.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/TextKeys.h"
#include "Game/Core/TextTable.h"
#include "Game/World/ColorPairEntry.h"
#include "Game/World/CraftSettings.h"
#include "Game/World/Editor/WorldEditorParts.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/StepEditorPanel.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutScrollView.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;
using namespace WorldEditorParts;

namespace
{
    constexpr const char* kBoxStyle = "box";
    constexpr const char* kButtonStyle = "button";
    constexpr const char* kToolbarHeading = "World editor";
    constexpr const char* kModesHeading = "Edit";
    constexpr const char* kPatternsHeading = "Patterns";
    constexpr const char* kToolsLabel = "Tool";
    constexpr const char* kPatternLabel = "Pattern";
    constexpr const char* kFrequencyLabel = "Frequency";
    constexpr const char* kMinStageLabel = "First stage";
    constexpr const char* kMaxStageLabel = "Last stage";
    constexpr const char* kNextPatternLabel = "Next pattern";
    constexpr const char* kNoDefinitionsLabel = "No objects yet: add some in Objects.";
    constexpr const char* kNewObjectTitle = "New object";
    constexpr const char* kNewObjectNameLabel = "Name";
    constexpr const char* kPlayTitle = "Play test";
    constexpr const char* kStageLabel = "Stage";
    constexpr const char* kOkText = "OK";
    constexpr const char* kCancelText = "Cancel";
    constexpr const char* kCloseText = "Close";
    constexpr const char* kWorldHeading = "World";
    constexpr const char* kColoursHeading = "Colour bands";
    constexpr const char* kAssetsHeading = "Sky and scenery";
    constexpr const char* kCraftHeading = "Craft";
    constexpr const char* kExtrasHeading = "Extras";
    constexpr const char* kSliderLabel = "Preview";
    constexpr const char* kAddText = "Add";
    constexpr const char* kRemoveText = "X";
    constexpr const char* kCostPrefix = "Cost: ";
    constexpr const char* kCostSeparator = " / ";
    constexpr const char* kCellPrefix = "Cell ";
    constexpr const char* kCellSeparator = ", ";
    constexpr const char* kPlacePrefix = "Place: ";
    constexpr const char* kNothingSelected = "Nothing selected";
    constexpr const char* kErasePrefix = "Erase: ";
    constexpr const char* kNothingToErase = "Nothing to erase";
    constexpr const char* kPickPrefix = "Pick: ";
    constexpr const char* kOverlayPlayText = "Play this pattern";
    // The toolbar's height in the left column; the mode panel takes the rest of it.
    constexpr float kToolbarHeight = 210.0f;
    constexpr float kDialogWidth = 400.0f, kDialogHeight = 200.0f;
    constexpr float kPicture = 100.0f;
    constexpr float kPictureMargin = 14.0f;
    constexpr float kButtonExtraWidth = 28.0f, kButtonExtraHeight = 50.0f;
    constexpr float kPickerCell = 128.0f, kPickerMargin = 60.0f, kPickerScrollExtra = 20.0f;
    constexpr float kPickerCloseWidth = 100.0f;
    constexpr float kTextWidth = 150.0f;
    constexpr int32_t kIntMin = -1000000, kIntMax = 1000000;
    constexpr float kOverlayButtonWidth = 120.0f, kOverlayButtonHeight = 50.0f, kOverlayButtonRight = 150.0f, kOverlayButtonTop = 10.0f;
    constexpr int32_t kDeleteBoxKind = 1;

    ManagedArray* None() { return NewLayoutOptions({}); }
    // A button that does not stretch: a fixed width of its own.
    constexpr float kSmallButton = 30.0f, kWideButton = 70.0f;
    ManagedArray* Fixed(float width) { return NewLayoutOptions({GUILayout_Width(nullptr, width, nullptr), GUILayout_ExpandWidth(nullptr, 0, nullptr)}); }
    GUIStyle_Instance* Style(const char* name) { return GUIStyle_op_Implicit(nullptr, Game::Text(name), nullptr); }
    ManagedString* Empty() { return String_get_Empty(nullptr, nullptr); }
    ManagedString* Text(const char* text) { return Game::Text(text); }
    bool Button(const char* text, ManagedArray* options = nullptr)
    {
        return GUILayout_Button(nullptr, Text(text), options != nullptr ? options : None(), nullptr) != 0;
    }
    void Label(const std::string& text) { GUILayout_Label(nullptr, Game::Text(text), None(), nullptr); }
    void BeginRow() { GUILayout_BeginHorizontal(nullptr, None(), nullptr); }
    void EndRow() { GUILayout_EndHorizontal(nullptr, nullptr); }
    void Heading(const char* text) { StepEditorPanel_SectionLabel(nullptr, Text(text), nullptr); }
    bool FloatRow(const char* label, float& value, ManagedObjectHeader* owner) { return StepEditorPanel_FloatField(nullptr, Text(label), &value, owner, nullptr) != 0; }
    bool IntRow(const char* label, int32_t& value, ManagedObjectHeader* owner)
    {
        return StepEditorPanel_IntField_Range(nullptr, Text(label), &value, owner, kIntMin, kIntMax, nullptr) != 0;
    }
    bool ToggleRow(const char* label, ManagedBool& value) { return StepEditorPanel_ToggleField(nullptr, Text(label), &value, nullptr) != 0; }
    std::string Number(float value) { return Game::Utf8(Single_ToString(&value, nullptr)); }

    // A separator: a box one pixel high across the group.
    void Separator()
    {
        GUILayout_Box(nullptr, Empty(), Style(kBoxStyle),
                      NewLayoutOptions({GUILayout_Height(nullptr, 1.0f, nullptr), GUILayout_ExpandWidth(nullptr, 1, nullptr)}), nullptr);
    }
    // A panel frame: a box over the rectangle and a layout area on it (closed by EndArea).
    void BeginFrame(Rect rect, GUIStyle_Instance* style)
    {
        GUI_Box_TextStyle(nullptr, rect, Empty(), style, nullptr);
        GUILayout_BeginArea(nullptr, rect, nullptr);
    }
    void EndFrame() { GUILayout_EndArea(nullptr, nullptr); }

    // The GUI enabled state for the scope of one control.
    class Enabled
    {
    public:
        explicit Enabled(bool enabled)
            : m_Previous(GUI_get_enabled(nullptr, nullptr))
        {
            GUI_set_enabled(nullptr, enabled && m_Previous != 0 ? 1 : 0, nullptr);
        }
        ~Enabled() { GUI_set_enabled(nullptr, m_Previous, nullptr); }

    private:
        ManagedBool m_Previous;
    };

    bool WorldOpen(WorldEditor_Instance* self) { return self->world != nullptr; }

    PaletteEntry_Instance* EntryAt(ManagedList* list, int32_t index)
    {
        const int32_t count = list != nullptr ? List_get_Count(list) : 0;
        return index >= 0 && index < count ? static_cast<PaletteEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, index)) : nullptr;
    }

    PlayRequest_Instance* NewPlayDialog()
    {
        auto* dialog = static_cast<PlayRequest_Instance*>(NewManagedObject(&PlayRequest_Class));
        PlayRequest_ctor(dialog, nullptr);
        dialog->stage = 0;
        dialog->pattern = -1;
        return dialog;
    }

    Rect DialogFrame(WorldEditor_Instance* self)
    {
        return Rect{self->dialogRect.width * 0.5f - kDialogWidth * 0.5f, self->dialogRect.height * 0.5f - kDialogHeight * 0.5f, kDialogWidth,
                    kDialogHeight};
    }
    Rect DialogCover(WorldEditor_Instance* self) { return Rect{0.0f, 0.0f, self->dialogRect.width, self->dialogRect.height}; }
    bool Contains(Rect r, float x, float y) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; }
    Rect OverlayButton(Rect rect) { return Rect{rect.width - kOverlayButtonRight, kOverlayButtonTop, kOverlayButtonWidth, kOverlayButtonHeight}; }

    void DeleteCurrentPattern(WorldEditor_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        WorldEditor_DeletePattern(self, self->patternIndex, nullptr);
    }
    MethodRecord s_DeleteCurrentPattern = MakeMethod<&DeleteCurrentPattern>("DeleteCurrentPattern");

    void ConfirmDeletePattern(WorldEditor_Instance* self)
    {
        MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr);
        if (hub == nullptr)
            return;
        MenuHub_ShowMessageBox(hub, TextTable_Get(nullptr, Text(kTextEditorDeletePatternTitle), 1, nullptr),
                               TextTable_Get(nullptr, Text(kTextEditorDeletePatternText), 1, nullptr), kDeleteBoxKind,
                               NewDelegate(&UiCallback_Class, self, &s_DeleteCurrentPattern), nullptr, nullptr, nullptr);
    }

    void PickerContents(WorldEditor_Instance* self, int32_t windowId, const MethodRecord*) { WorldEditor_PickerWindowContents(self, windowId, nullptr); }
    ManagedClassRecord* const s_WindowParameter[] = {&::Int32_Class};
    MethodRecord s_PickerContents = WithParameterClasses(MakeMethod<&PickerContents>("PickerContents"), s_WindowParameter);

    // The world's colour bands (its list member): each entry a row; false when a removal ended the
    // panel's drawing for this pass, with the row and the column closed.
    bool DrawColourBands(WorldEditor_Instance* self)
    {
        ManagedList* list = self->world->extraList;
        const int32_t count = list != nullptr ? List_get_Count(list) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* entry = static_cast<ColorPairEntry_Instance*>(List_get_Item<ManagedObjectHeader*>(list, i));
            if (entry == nullptr)
                continue;
            BeginRow();
            if (Button(kRemoveText, Fixed(kSmallButton)))
            {
                List_RemoveAt<ManagedObjectHeader*>(list, i);
                EndRow();
                return false;
            }
            FloatRow("Amount", entry->amount, entry);
            StepRows::Colour("First", entry->firstColor, 1 + 2 * i);
            StepRows::Colour("Second", entry->secondColor, 2 + 2 * i);
            EndRow();
        }
        return true;
    }

    void DrawCraftRows(WorldEditor_Instance* self)
    {
        CraftSettings_Instance* craft = self->world->craft;
        if (craft == nullptr)
            return;
        FloatRow("Top speed", craft->max_speed, craft);
        FloatRow("Acceleration", craft->acceleration, craft);
        FloatRow("Side acceleration", craft->strafe_acceleration, craft);
        FloatRow("Side top speed", craft->strafe_max_speed, craft);
        FloatRow("Side friction", craft->strafe_friction, craft);
        FloatRow("Speed-up per region", craft->speed_increase_per_region, craft);
        if (FloatRow("Craft scale", craft->player_scale, craft))
            WorldEditor_SetCraftScale(self, craft->player_scale, nullptr);
        FloatRow("Float height", craft->float_height, craft);
        StepRows::Vector("Camera offset", craft->cameraOffset);
        StepRows::Vector("Camera angles", craft->cameraAngles);
    }
}

void WorldEditor_OnGUI(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    WorldEditor_DrawPanels(self, WorldEditor_GetScreenRect(nullptr, nullptr), nullptr);
}

void WorldEditor_DrawPanels(WorldEditor_Instance* self, Rect screen, const MethodRecord*)
{
    NullCheck(self);
    // The picker and the object window claim the input while they are drawn; with neither the board has it again.
    if (self->pickerList == nullptr && !WidgetKit::Alive(self->objectEditor))
        self->modalWindowId = -1;
    self->panelRect = Rect{0.0f, 0.0f, kEditorPanelWidth, screen.height};
    self->dialogRect = Rect{kEditorPanelWidth, 0.0f, std::max(0.0f, screen.width - kEditorPanelWidth), screen.height};
    GUI_BeginGroup(nullptr, screen, nullptr);
    const Rect area = self->dialogRect;
    WorldEditor_DrawToolbar(self, Rect{0.0f, 0.0f, kEditorPanelWidth, kToolbarHeight}, nullptr);
    if (self->mode == kEditorModePatterns)
    {
        WorldEditor_DrawModePanel(self, Rect{0.0f, kToolbarHeight, kEditorPanelWidth, std::max(0.0f, screen.height - kToolbarHeight)}, nullptr);
        WorldEditor_DrawBoardOverlay(self, area, nullptr);
    }
    else if (self->mode == kEditorModeWorld || self->mode == kEditorModeSteps)
    {
        // A layout area: the panels lay out from its corner.
        GUILayout_BeginArea(nullptr, area, nullptr);
        if (self->mode == kEditorModeWorld)
            WorldEditor_DrawWorldPanel(self, area.width, area.height, nullptr);
        else
            WorldEditor_DrawStepPanel(self, area.width, area.height, nullptr);
        GUILayout_EndArea(nullptr, nullptr);
        if (self->mode == kEditorModeSteps)
            StepEditorPanel_DrawColorChooser(nullptr, screen.width, screen.height, nullptr);
    }
    else if (self->mode == kEditorModeObjects && WidgetKit::Alive(self->objectEditor))
        ObjectDefinitionWindow_Draw(static_cast<ObjectDefinitionWindow_Instance*>(self->objectEditor), area, nullptr);
    if (self->pickerList != nullptr)
        WorldEditor_DrawPickerWindow(self, area, nullptr);
    if (self->newObjectDialog != 0 || self->playDialog != nullptr)
    {
        GUILayout_BeginArea(nullptr, area, nullptr);
        if (self->newObjectDialog != 0)
            WorldEditor_DrawNewObjectDialog(self, nullptr);
        else
            WorldEditor_DrawPlayDialog(self, nullptr);
        GUILayout_EndArea(nullptr, nullptr);
    }
    GUI_EndGroup(nullptr, nullptr);
}

ManagedBool WorldEditor_IsOverPanels(WorldEditor_Instance* self, float x, float y, const MethodRecord*)
{
    NullCheck(self);
    if (self->newObjectDialog != 0 || self->playDialog != nullptr)
        return 1;
    const Rect area = self->dialogRect;
    // Before the first GUI pass nothing is laid out yet.
    if (area.width <= 0.0f && area.height <= 0.0f)
        return 0;
    const Rect play = OverlayButton(area);
    return Contains(self->panelRect, x, y) || Contains(Rect{area.x + play.x, area.y + play.y, play.width, play.height}, x, y) ? 1 : 0;
}

void WorldEditor_DrawToolbar(WorldEditor_Instance* self, Rect rect, const MethodRecord*)
{
    NullCheck(self);
    BeginFrame(rect, Style(kBoxStyle));
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    Heading(kToolbarHeading);
    BeginRow();
    if (Button("Exit"))
        WorldEditor_ConfirmExit(self, nullptr);
    bool save = false;
    {
        Enabled enabled(WorldOpen(self));
        save = Button("Save");
    }
    EndRow();
    GUILayout_EndVertical(nullptr, nullptr);
    if (save)
        WorldEditor_SaveWorldAs(self, self->worldName, self->worldFolder, nullptr);
    if (Button("Play"))
        self->playDialog = NewPlayDialog();
    Separator();
    Heading(kModesHeading);
    WorldEditor_ModeButton(self, Text("World"), kEditorModeWorld, nullptr);
    WorldEditor_ModeButton(self, Text("Objects"), kEditorModeObjects, nullptr);
    WorldEditor_ModeButton(self, Text("Patterns"), kEditorModePatterns, nullptr);
    WorldEditor_ModeButton(self, Text("Steps"), kEditorModeSteps, nullptr);
    EndFrame();
}

void WorldEditor_ModeButton(WorldEditor_Instance* self, ManagedString* text, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    bool clicked = false;
    {
        Enabled enabled(WorldOpen(self) && mode != self->mode);
        clicked = GUILayout_Button(nullptr, text, None(), nullptr) != 0;
    }
    if (clicked)
        WorldEditor_SetMode(self, mode, nullptr);
}

void WorldEditor_DrawModePanel(WorldEditor_Instance* self, Rect rect, const MethodRecord*)
{
    NullCheck(self);
    BeginFrame(rect, Style(kBoxStyle));
    if (self->mode == kEditorModePatterns)
        WorldEditor_DrawPatternPanel(self, nullptr);
    EndFrame();
}

void WorldEditor_DrawStepPanel(WorldEditor_Instance* self, float width, float height, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->stepPanel))
        StepEditorPanel_Draw(self->stepPanel, width, height, nullptr);
}

void WorldEditor_DrawPatternPanel(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Separator();
    Heading((std::string(kPatternsHeading) + " " + std::to_string(self->patternIndex + 1) + " / " + std::to_string(PatternCount(self))).c_str());
    BeginRow();
    const bool previous = Button("<", Fixed(kSmallButton));
    int32_t number = self->patternIndex + 1;
    const bool typed = IntRow(kPatternLabel, number, self) && number != self->patternIndex + 1;
    GUILayout_FlexibleSpace(nullptr, nullptr);
    const bool next = Button(">", Fixed(kSmallButton));
    EndRow();
    if (previous)
        WorldEditor_SelectPattern(self, self->patternIndex - 1, nullptr);
    else if (next)
        WorldEditor_SelectPattern(self, self->patternIndex + 1, nullptr);
    else if (typed)
        WorldEditor_SelectPattern(self, number - 1, nullptr);
    PatternData_Instance* pattern = self->patternIndex >= 0 ? PatternAt(self, self->patternIndex) : nullptr;
    if (pattern != nullptr)
        FloatRow(kFrequencyLabel, pattern->StageFrequency, pattern);

    WorldEditor_PushGuiEnabled(self, nullptr);
    BeginRow();
    GUILayout_Label(nullptr, Text(kToolsLabel), None(), nullptr);
    const char* tools[] = {"Place", "Erase", "Pick"};
    for (int32_t tool = kEditorToolPlace; tool <= kEditorToolPick; ++tool)
    {
        GUI_set_enabled(nullptr, self->savedGuiEnabled != 0 && self->tool != tool ? 1 : 0, nullptr);
        if (Button(tools[tool]))
            self->tool = tool;
    }
    EndRow();
    WorldEditor_PopGuiEnabled(self, nullptr);

    BeginRow();
    const bool insert = Button("Insert", Fixed(kWideButton));
    const bool remove = Button("Delete", Fixed(kWideButton));
    EndRow();
    if (insert)
        WorldEditor_InsertPattern(self, self->patternIndex + 1, nullptr);
    if (remove)
        ConfirmDeletePattern(self);

    if (self->patternCost >= float(kPatternCostLimit))
        GUI_set_color(nullptr, Color_get_red(nullptr, nullptr), nullptr);
    Label(kCostPrefix + Number(self->patternCost) + kCostSeparator + std::to_string(kPatternCostLimit));
    GUI_set_color(nullptr, Color_get_white(nullptr, nullptr), nullptr);

    if (PatternData_Instance* current = self->currentPattern)
    {
        IntRow(kMinStageLabel, current->mMinStage, current);
        IntRow(kMaxStageLabel, current->mMaxStage, current);
        IntRow(kNextPatternLabel, current->NextPattern, current);
        GUI_set_color(nullptr, Color_get_white(nullptr, nullptr), nullptr);
    }

    const int32_t definitions = DefinitionCount(self);
    if (definitions == 0)
    {
        GUILayout_Label(nullptr, Text(kNoDefinitionsLabel), None(), nullptr);
        self->selectedObject = -1;
        return;
    }
    // The value equal to the count (the new-object entry) stays.
    if (self->selectedObject < 0 || self->selectedObject > definitions)
        self->selectedObject = 0;
    PaletteEntry_Instance* entry = EntryAt(self->objectPalette, self->selectedObject);
    if (WorldEditor_ThumbnailButton(nullptr, self, entry != nullptr ? entry->texture : nullptr, entry != nullptr ? entry->name : Empty(), Empty(), 0,
                                    nullptr) != 0)
        WorldEditor_OpenPicker(self, self->objectPalette, 1, nullptr, nullptr);
}

void WorldEditor_DrawWorldPanel(WorldEditor_Instance* self, float width, float height, const MethodRecord*)
{
    NullCheck(self);
    WorldData_Instance* world = self->world;
    GUI_Box_Text(nullptr, Rect{0.0f, 0.0f, width, height}, Empty(), nullptr);
    if (world == nullptr)
        return;
    self->worldScroll = GUILayout_BeginScrollView(nullptr, self->worldScroll, None(), nullptr);
    Heading(kWorldHeading);
    StepRows::Text("Name", world->world_name, kTextWidth);
    StepRows::Text("Description", world->world_description, kTextWidth);
    StepRows::Colour("Sun colour", world->skyColor, 0);
    FloatRow("Fog density %", world->fog_density_pct, world);
    FloatRow("Sun intensity", world->sunIntensity, world);
    FloatRow("Sun start elevation", world->sunStartElevation, world);
    FloatRow("Sun rotation up", world->sun_rotation_up, world);
    FloatRow("Sun elevation offset", world->sunElevationOffset, world);
    IntRow("Stage length", world->stage_length_override, world);
    ToggleRow("Skip the intro", world->skip_intro);

    Heading(kColoursHeading);
    BeginRow();
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    if (!DrawColourBands(self))
    {
        // The removal ends this pass: the column, the row and the scroll view close balanced.
        GUILayout_EndVertical(nullptr, nullptr);
        EndRow();
        GUILayout_EndScrollView(nullptr, nullptr);
        return;
    }
    GUILayout_EndVertical(nullptr, nullptr);
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    GUILayout_Label(nullptr, Text(kSliderLabel), None(), nullptr);
    self->panelSlider = GUILayout_VerticalSlider(nullptr, self->panelSlider, 0.0f, 1.0f, None(), nullptr);
    GUILayout_EndVertical(nullptr, nullptr);
    EndRow();
    if (Button(kAddText, Fixed(kWideButton)) && world->extraList != nullptr)
        List_Add<ManagedObjectHeader*>(world->extraList, NewColorPairEntry());

    Heading(kAssetsHeading);
    BeginRow();
    StepRows::Asset("Skybox", world->skybox, 0);
    StepRows::Asset("Scenery", world->secondaryAsset, 1);
    EndRow();

    Heading(kCraftHeading);
    BeginRow();
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    DrawCraftRows(self);
    GUILayout_EndVertical(nullptr, nullptr);
    const Rect picture = GUILayoutUtility_GetRect_SizeOptions(nullptr, float(kEditorPreviewWidth), float(kEditorPreviewHeight), None(), nullptr);
    if (WidgetKit::Alive(self->previewTarget))
        GUI_DrawTexture(nullptr, picture, self->previewTarget, nullptr);
    EndRow();

    Heading(kExtrasHeading);
    ToggleRow("Ambient spawns", world->ambientSpawns);
    ToggleRow("Ambient spawns on every stage", world->ambientSpawnsAlways);
    FloatRow("Ambient spawn chance", world->ambientSpawnChance, world);
    ToggleRow("Show the second scene object", world->showSecondObject);
    ToggleRow("Show the base scene object", world->showBaseObject);
    ToggleRow("Use the alternative base", world->useAlternateBase);
    ToggleRow("No shadows", world->ignore_shadows);
    ToggleRow("Own music", world->override_music);
    if (world->override_music != 0)
        StepEditorPanel_MusicField(nullptr, Text("Music"), &world->music_id, nullptr);
    GUILayout_EndScrollView(nullptr, nullptr);
}

Rect WorldEditor_DrawPickerWindow(WorldEditor_Instance* self, Rect rect, const MethodRecord*)
{
    NullCheck(self);
    GUI_BringWindowToFront(nullptr, kEditorPickerWindowId, nullptr);
    GUI_FocusWindow(nullptr, kEditorPickerWindowId, nullptr);
    self->modalWindowId = kEditorPickerWindowId;
    return GUI_Window(nullptr, kEditorPickerWindowId, rect, NewDelegate(&WindowFunction_Class, self, &s_PickerContents), Empty(), nullptr);
}

int32_t WorldEditor_PickerPerRow(float dialogWidth)
{
    return std::max(1, int32_t((dialogWidth - kPickerMargin) * 0.0078125f));
}

float WorldEditor_PickerScrollWidth(float dialogWidth) { return float(WorldEditor_PickerPerRow(dialogWidth)) * kPickerCell + kPickerScrollExtra; }

void WorldEditor_PickerWindowContents(WorldEditor_Instance* self, int32_t, const MethodRecord*)
{
    NullCheck(self);
    GUI_Box_Text(nullptr, DialogCover(self), Empty(), nullptr);
    if (self->pickerList == nullptr)
        return;
    if (self->pickerCloseButton != 0 && Button(kCloseText, NewLayoutOptions({GUILayout_MaxWidth(nullptr, kPickerCloseWidth, nullptr)})))
    {
        WorldEditor_ClosePicker(self, nullptr);
        return;
    }
    const int32_t perRow = WorldEditor_PickerPerRow(self->dialogRect.width);
    self->pickerScroll = GUILayout_BeginScrollView(
        nullptr, self->pickerScroll, NewLayoutOptions({GUILayout_Width(nullptr, WorldEditor_PickerScrollWidth(self->dialogRect.width), nullptr)}), nullptr);
    ManagedList* list = self->pickerList;
    const int32_t count = List_get_Count(list);
    for (int32_t first = 0; first < count; first += perRow)
    {
        BeginRow();
        for (int32_t i = first; i < std::min(count, first + perRow); ++i)
        {
            PaletteEntry_Instance* entry = EntryAt(list, i);
            if (WorldEditor_ThumbnailButton(nullptr, self, entry != nullptr ? entry->texture : nullptr, entry != nullptr ? entry->name : Empty(),
                                            Empty(), 0, nullptr) == 0)
                continue;
            WorldEditor_ApplyPick(self, i, nullptr);
            self->pickerList = nullptr;
            EndRow();
            GUILayout_EndScrollView(nullptr, nullptr);
            return;
        }
        GUILayout_FlexibleSpace(nullptr, nullptr);
        EndRow();
    }
    GUILayout_EndScrollView(nullptr, nullptr);
}

ManagedBool WorldEditor_ThumbnailButton(void*, WorldEditor_Instance* editor, Object_Instance* texture, ManagedString* caption, ManagedString* label,
                                        ManagedBool useTextureSize, const MethodRecord*)
{
    const bool hasTexture = WidgetKit::Alive(texture);
    float w = kPicture, h = kPicture;
    if (hasTexture && useTextureSize != 0)
    {
        w = float(Texture_get_width(texture, nullptr));
        h = float(Texture_get_height(texture, nullptr));
    }
    GUILayout_BeginVertical(nullptr, None(), nullptr);
    if (String_IsNullOrEmpty(nullptr, label, nullptr) == 0)
        GUILayout_Label(nullptr, label, None(), nullptr);
    const Rect r = GUILayoutUtility_GetRect_SizeOptions(
        nullptr, w + kButtonExtraWidth, h + kButtonExtraHeight,
        NewLayoutOptions({GUILayout_ExpandWidth(nullptr, 0, nullptr), GUILayout_ExpandHeight(nullptr, 0, nullptr)}), nullptr);
    const bool clicked = GUI_Button_TextStyle(nullptr, r, caption != nullptr ? caption : Empty(), Style(kButtonStyle), nullptr) != 0;
    if (hasTexture)
    {
        const Rect picture{r.x + kPictureMargin, r.y + kPictureMargin, w, h};
        GUI_DrawTexture(nullptr, picture, texture, nullptr);
        const Vector2 mouse = Event_get_mousePosition(Event_get_current(nullptr, nullptr), nullptr);
        if (editor != nullptr && Contains(picture, mouse.x, mouse.y))
            WorldEditor_SetHoveredName(editor, caption, nullptr);
    }
    GUILayout_EndVertical(nullptr, nullptr);
    return clicked ? 1 : 0;
}

ManagedBool WorldEditor_PaletteButton(void*, WorldEditor_Instance* editor, ManagedList* palette, int32_t index, ManagedString* label,
                                      ManagedBool useTextureSize, const MethodRecord*)
{
    // An index outside the palette gives an empty button.
    PaletteEntry_Instance* entry = EntryAt(palette, index);
    return WorldEditor_ThumbnailButton(nullptr, editor, entry != nullptr ? entry->texture : nullptr, entry != nullptr ? entry->name : Empty(), label,
                                       useTextureSize, nullptr);
}

void WorldEditor_DrawNewObjectDialog(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GUI_Box_Text(nullptr, DialogCover(self), Text(kNewObjectTitle), nullptr);
    BeginFrame(DialogFrame(self), Style(kBoxStyle));
    Heading(kNewObjectTitle);
    StepEditorPanel_TextField(nullptr, Text(kNewObjectNameLabel), &self->newObjectName, kTextWidth, nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    if (Button(kOkText))
    {
        self->newObjectDialog = 0;
        WorldEditor_AddObject(self, self->newObjectName != nullptr ? self->newObjectName : Empty(), nullptr);
    }
    else if (Button(kCancelText))
    {
        self->playDialog = nullptr;
        self->newObjectDialog = 0;
        WorldEditor_OpenPicker(self, self->objectPalette, 0, nullptr, nullptr);
    }
    EndFrame();
}

void WorldEditor_DrawPlayDialog(WorldEditor_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    PlayRequest_Instance* dialog = self->playDialog;
    if (dialog == nullptr)
        return;
    GUI_Box_Text(nullptr, DialogCover(self), Text(kPlayTitle), nullptr);
    BeginFrame(DialogFrame(self), GUIStyle_get_none(nullptr, nullptr));
    Heading(kPlayTitle);
    IntRow(kStageLabel, dialog->stage, dialog);
    IntRow(kPatternLabel, dialog->pattern, dialog);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    const bool play = Button("Play");
    const bool cancel = !play && Button(kCancelText);
    EndFrame();
    // The pattern is numbered from 1: number - 1 is its index, and the initial -1 (no pattern) passes
    // -2, which every reader of the index takes as no pattern (a run chooses freely, the editor
    // reopens on pattern 0).
    if (play)
        WorldEditor_PlayTest(self, dialog->pattern - 1, std::max(0, dialog->stage), nullptr);
    else if (cancel)
        self->playDialog = nullptr;
}

void WorldEditor_DrawBoardOverlay(WorldEditor_Instance* self, Rect rect, const MethodRecord*)
{
    NullCheck(self);
    GUI_BeginGroup(nullptr, rect, nullptr);
    const Vector2 m{self->guiMouse.x - rect.x, self->guiMouse.y - rect.y};
    if ((self->previousCell != nullptr && self->previousCell->row != -1) || self->hoveredEntry != -1)
    {
        GUI_set_color(nullptr, Color_get_black(nullptr, nullptr), nullptr);
        WorldObjectDef_Instance* hovered = nullptr;
        if (self->hoveredEntry >= 0 && self->hoveredEntry < CellCount(self->currentPattern))
            if (PatternCell_Instance* cell = CellAt(self->currentPattern, self->hoveredEntry))
                hovered = DefinitionAt(self, cell->objectIndex);
        std::string text;
        bool show = true;
        switch (self->tool)
        {
        case kEditorToolPlace:
            text = self->selectedObject != -1 ? kPlacePrefix + Game::Utf8(self->selectedName) : kNothingSelected;
            break;
        case kEditorToolErase:
            text = hovered != nullptr ? kErasePrefix + Game::Utf8(hovered->id) : kNothingToErase;
            break;
        default:
            show = hovered != nullptr;
            if (show)
                text = kPickPrefix + Game::Utf8(hovered->id);
            break;
        }
        if (show)
            GUI_Label_Text(nullptr, Rect{m.x, m.y + 20.0f, 200.0f, 50.0f}, Game::Text(text), nullptr);
        GUI_Box_Text(nullptr, Rect{m.x, m.y, 10.0f, 10.0f}, Empty(), nullptr);
        const int32_t row = self->cursorCell != nullptr ? self->cursorCell->row : -1;
        const int32_t column = self->cursorCell != nullptr ? self->cursorCell->column : -1;
        GUI_Label_Text(nullptr, Rect{0.0f, rect.y + rect.height - 50.0f, 100.0f, 50.0f},
                       Game::Text(kCellPrefix + std::to_string(column) + kCellSeparator + std::to_string(row)), nullptr);
        GUI_set_color(nullptr, Color_get_white(nullptr, nullptr), nullptr);
    }
    if (GUI_Button_Text(nullptr, OverlayButton(rect), Text(kOverlayPlayText), nullptr) != 0 && self->currentPattern != nullptr)
        WorldEditor_PlayTest(self, self->patternIndex, std::max(self->currentPattern->mMinStage, 0), nullptr);
    GUI_EndGroup(nullptr, nullptr);
}

void AddWorldEditorPanelMethods(ManagedClassBuilder& builder)
{
    static ManagedClassRecord* const s_Rect[] = {&Rect_Class};
    static ManagedClassRecord* const s_Size[] = {&::Single_Class, &::Single_Class};
    static ManagedClassRecord* const s_ModeButton[] = {&::String_Class, &::Int32_Class};
    static ManagedClassRecord* const s_Point[] = {&::Single_Class, &::Single_Class};
    static ManagedClassRecord* const s_Thumbnail[] = {&WorldEditor_Class, &Texture_Class, &::String_Class, &::String_Class, &::Boolean_Class};
    static ManagedClassRecord* const s_Palette[] = {&WorldEditor_Class, WidgetKit::ListClassOf(&PaletteEntry_Class), &::Int32_Class, &::String_Class,
                                                    &::Boolean_Class};
    static MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&WorldEditor_DrawPanels>("DrawPanels"), s_Rect),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawToolbar>("DrawToolbar"), s_Rect),
        WithParameterClasses(MakeMethod<&WorldEditor_ModeButton>("ModeButton"), s_ModeButton),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawModePanel>("DrawModePanel"), s_Rect),
        MakeMethod<&WorldEditor_DrawPatternPanel>("DrawPatternPanel"),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawStepPanel>("DrawStepPanel"), s_Size),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawWorldPanel>("DrawWorldPanel"), s_Size),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawPickerWindow>("DrawPickerWindow", 0, &Rect_Class), s_Rect),
        WithParameterClasses(MakeMethod<&WorldEditor_PickerWindowContents>("PickerWindowContents"), s_WindowParameter),
        WithParameterClasses(MakeMethod<&WorldEditor_ThumbnailButton>("ThumbnailButton", kMethodStatic, &::Boolean_Class), s_Thumbnail),
        WithParameterClasses(MakeMethod<&WorldEditor_PaletteButton>("PaletteButton", kMethodStatic, &::Boolean_Class), s_Palette),
        MakeMethod<&WorldEditor_DrawNewObjectDialog>("DrawNewObjectDialog"),
        MakeMethod<&WorldEditor_DrawPlayDialog>("DrawPlayDialog"),
        WithParameterClasses(MakeMethod<&WorldEditor_DrawBoardOverlay>("DrawBoardOverlay"), s_Rect),
        WithParameterClasses(MakeMethod<&WorldEditor_IsOverPanels>("IsOverPanels", 0, &::Boolean_Class), s_Point),
    };
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    builder.Method(s_DeleteCurrentPattern).Method(s_PickerContents);
}
