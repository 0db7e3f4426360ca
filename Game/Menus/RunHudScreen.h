// RunHudScreen: the in-run display, a menu screen the menu root and the craft hold. It shows the
// score (kept aligned on its anchor), a popup per score gain, a strip of cells lit one per step
// that plays a sequence once all are lit, two counter rows, three goal rows, the mobile hints and
// the pause panel (resume, camera view, touch-pressure steering, quit through a question). The
// craft writes the score, set count and blink labels itself.
#pragma once
#include "Game/Menus/MenuScreen.h"
#include "ScriptApi/Math/Vector3.h"

struct UILabel_Instance;
struct KitWidget_Instance;
struct KitSprite_Instance;

// The messages the craft sends the menu root's object (its message panel, streak, multiplier
// loss and pause hint); RunHudMessageRelay on that object answers them.
constexpr const char* kRunHudShowPanelMessage = "ShowMessagePanel";
constexpr const char* kRunHudHidePanelMessage = "HideMessagePanel";
constexpr const char* kRunHudStreakMessage = "OnStreakBonus";
constexpr const char* kRunHudMultiplierLostMessage = "OnMultiplierLost";
constexpr const char* kRunHudPauseHintMessage = "ShowPauseHint";

// A cell's four sub-objects, found by name under the cell.
constexpr const char* kRunHudCellLitName = "CellLit";
constexpr const char* kRunHudCellBaseName = "CellBase";
constexpr const char* kRunHudCellPlayName = "CellPlay";
constexpr const char* kRunHudCellSequenceName = "CellSequence";
// The goal icon shown when the screen runs without a session.
constexpr const char* kRunHudPlaceholderSprite = "goal_placeholder";
// The view label for camera-view mode 1 and for mode 0.
constexpr const char* kRunHudViewTexts[2] = {"View: behind", "View: above"};
// The objects the screen clicks through the menu root: at a run's start and when pausing.
constexpr const char* kRunHudRestoreTargetName = "RunHudRestore";
constexpr const char* kRunHudPauseTargetName = "RunHudPausePanel";
constexpr const char* kRunHudSequenceRoutine = "PlayCellSequence";
constexpr float kRunHudSequenceStep = 0.15f;
constexpr float kRunHudPopupSeconds = 1.0f;
constexpr const char* kRunHudRowSeparator = "/";
constexpr const char* kRunHudRowErrorStart = "RunHudScreen: counter row ";
constexpr const char* kRunHudRowErrorEnd = " has no live icon or count label";
// A run's start puts the slide panel back here.
constexpr VexelEngine::Vector3 kRunHudSlideRest = {0.0f, -300.0f, 0.0f};

struct RunHudCounterRow_Instance : ManagedObjectHeader
{
    VexelEngine::GameObject_Instance* icon;
    UILabel_Instance* countLabel;
    VexelEngine::GameObject_Instance* capacity;
};

struct RunHudGoalRow_Instance : ManagedObjectHeader
{
    KitSprite_Instance* goalIcon;
    VexelEngine::GameObject_Instance* row;
};

struct RunHudScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* extraObject;  // the craft's message panel
    VexelEngine::Transform_Instance* slidePanel;
    VexelEngine::GameObject_Instance* cellTemplate;
    VexelEngine::MonoBehaviour_Instance* cellContainer;  // KitGrid or KitTable
    KitWidget_Instance* flashWidget;
    UILabel_Instance* scoreLabel;
    UILabel_Instance* setCountLabel;
    UILabel_Instance* blinkLabel;
    VexelEngine::GameObject_Instance* unlockObject;
    VexelEngine::GameObject_Instance* pauseButton;
    VexelEngine::GameObject_Instance* resumeControl;
    VexelEngine::GameObject_Instance* viewButton;
    VexelEngine::GameObject_Instance* quitButton;
    VexelEngine::GameObject_Instance* sessionFlagObject;
    UILabel_Instance* viewLabel;
    VexelEngine::GameObject_Instance* pressureButton;
    UILabel_Instance* settingLabel;
    VexelEngine::GameObject_Instance* valuePopupTemplate;
    VexelEngine::Transform_Instance* scoreAnchor;
    float scoreShiftStep;
    int32_t scoreLengthThreshold;
    VexelEngine::MonoBehaviour_Instance* useItemButton;
    ManagedArray* counterRows;  // CounterRow[3]
    ManagedArray* goalRows;     // GoalRow[3]
    int32_t cellStep;
    ManagedBool cellSequence;
    VexelEngine::GameObject_Instance* mobileHint;  // shown on touch platforms
    VexelEngine::Vector3 cellScale;                // the template's, remembered when it is detached
};

extern ManagedClassRecord RunHudScreen_Class;
extern ManagedClassRecord RunHudCounterRow_Class;
extern ManagedClassRecord RunHudGoalRow_Class;

void RunHudScreen_ctor(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_Setup(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_Update(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_BuildCells(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_FillCells(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_FillGoalRows(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_ResetCells(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_Restore(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_Refresh(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_RefreshViewLabel(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_RefreshSettingLabel(RunHudScreen_Instance* self, const MethodRecord* method);
// One strip step: lights the next cell; the last of a set starts the sequence.
void RunHudScreen_StepCoroutine(RunHudScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* RunHudScreen_LightCell(RunHudScreen_Instance* self, int32_t index, const MethodRecord* method);
ManagedObjectHeader* RunHudScreen_PlayCellSequence(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_SetRow(RunHudScreen_Instance* self, int32_t row, int32_t current, int32_t capacity, const MethodRecord* method);
void RunHudScreen_UpdateUseItemButton(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_ShowValuePopup(RunHudScreen_Instance* self, int32_t value, const MethodRecord* method);
void RunHudScreen_KeepScoreAligned(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_ShowMobileHints(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_HideExtraObject(RunHudScreen_Instance* self, const MethodRecord* method);
// Platform 8 (iPhone) or 11 (Android).
ManagedBool RunHudScreen_IsMobilePlatform(void*, const MethodRecord* method);

// Click handlers (the clicked object) and the use-item press handler.
void RunHudScreen_OnPauseClicked(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void RunHudScreen_OnResumeClicked(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void RunHudScreen_OnViewClicked(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void RunHudScreen_OnSettingClicked(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void RunHudScreen_OnQuitClicked(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void RunHudScreen_OnUseItemPressed(RunHudScreen_Instance* self, VexelEngine::GameObject_Instance* sender, ManagedBool pressed, const MethodRecord* method);
// The quit question's yes: unpause and back to the menus.
void RunHudScreen_QuitRun(RunHudScreen_Instance* self, const MethodRecord* method);

// The cell at the index of the container (null past its children).
VexelEngine::Transform_Instance* RunHudScreen_CellAt(RunHudScreen_Instance* self, int32_t index);

void DefineRunHudScreenClasses(ManagedImage* image);
