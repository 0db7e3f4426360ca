// RunHudScreen (recording stand-in): the in-run display screen of the menu root. It records the
// calls the game session and the craft make (one StandInCalls line each: "RunHudScreen.SetScoreText
// 1,234") and keeps the little state the craft reads back: the message label's text, the message
// panel and the optional child the craft shows or hides. The screen comes with the menus' issue.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

// The messages the craft sends the menu root, which the display answers.
constexpr const char* kRunHudShowPanelMessage = "ShowMessagePanel";
constexpr const char* kRunHudHidePanelMessage = "HideMessagePanel";
constexpr const char* kRunHudStreakMessage = "OnStreakBonus";
constexpr const char* kRunHudMultiplierLostMessage = "OnMultiplierLost";
constexpr const char* kRunHudPauseHintMessage = "ShowPauseHint";

struct RunHudScreen_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* messageText;                    // the message label's text, null when empty
    VexelEngine::GameObject_Instance* messagePanel;  // scene: the panel behind the message label
    VexelEngine::GameObject_Instance* optionalChild;  // scene: shown or hidden by the craft's reset
};

extern ManagedClassRecord RunHudScreen_Class;

void RunHudScreen_Refresh(VexelEngine::MonoBehaviour_Instance* self, const MethodRecord* method);
void RunHudScreen_SetScoreText(RunHudScreen_Instance* self, ManagedString* text, const MethodRecord* method);
// Keeps the text in messageText and records it ("<null>" for null).
void RunHudScreen_SetMessageText(RunHudScreen_Instance* self, ManagedString* text, const MethodRecord* method);
void RunHudScreen_SetMultiplierText(RunHudScreen_Instance* self, ManagedString* text, const MethodRecord* method);
// The points a pickup or bonus just gave, shown briefly beside the score.
void RunHudScreen_ShowValuePopup(RunHudScreen_Instance* self, int32_t value, const MethodRecord* method);
// Row 0 the jumps, row 1 the shields: the count with the item level.
void RunHudScreen_SetRow(RunHudScreen_Instance* self, int32_t row, int32_t count, int32_t level, const MethodRecord* method);
void RunHudScreen_StepStreak(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_ResetCells(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_RefreshGoalRows(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_Restore(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_ShowMobileHints(RunHudScreen_Instance* self, const MethodRecord* method);
// The menu root's messages, each recorded under its name ("RunHudScreen.HideMessagePanel").
void RunHudScreen_OnShowPanel(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_OnHidePanel(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_OnStreakBonus(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_OnMultiplierLost(RunHudScreen_Instance* self, const MethodRecord* method);
void RunHudScreen_OnPauseHint(RunHudScreen_Instance* self, const MethodRecord* method);
// Whether the message panel is up; false without one.
ManagedBool RunHudScreen_IsPanelActive(RunHudScreen_Instance* self, const MethodRecord* method);

void DefineRunHudScreenClass(ManagedImage* image);
