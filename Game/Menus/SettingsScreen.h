// SettingsScreen: the player's settings: music and effects volume, the cloud and second saved
// switches, the rows of the input bindings with the rebinding of each action's two keys, the
// controller layout chooser, the sign-in status line, the resolution and option choosers and the
// reset of the player's progress, behind the hidden level shortcut. It stores what it changes
// through SaveData, the session's settings and sound player, InputBinder, ControlsManager and the
// platform services. Each binding row keeps its own action name (rowActions), so an action the
// binder does not know, which gets no row, shifts no later row onto another action.
#pragma once
#include "Game/Menus/MenuScreen.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallTypes.h"

struct UILabel_Instance;
struct KitSlider_Instance;
struct KitToggle_Instance;
struct KitGrid_Instance;
struct UiListBuilder_Instance;

constexpr int32_t kSettingsActionCount = 12;
// The binding rows' item keys and the two buttons of a row (each with its caption child, the
// button's name and this suffix).
constexpr const char* kSettingsRowActionKey = "action";
constexpr const char* kSettingsRowPrimaryKey = "primary";
constexpr const char* kSettingsRowSecondaryKey = "secondary";
constexpr const char* kSettingsPrimaryButtonName = "Primary";
constexpr const char* kSettingsSecondaryButtonName = "Secondary";
constexpr const char* kSettingsCaptionSuffix = "Caption";
// The text-table key of an action's display name is this prefix and the action name.
constexpr const char* kSettingsActionTextPrefix = "settings.action.";
// The key code the menu actions' capture ignores (the first mouse button, which clicks the row).
constexpr int32_t kSettingsMouseButtonKey = 323;
constexpr int32_t kSettingsEscapeKey = 27;
// The level shortcut: both keys held.
constexpr int32_t kSettingsLevelKeys[2] = {108, 118};  // L and V
// The objects the menu root clicks as a capture starts and ends, and the message the button hears.
constexpr const char* kSettingsCaptureStartObject = "SettingsCaptureStart";
constexpr const char* kSettingsCaptureEndObject = "SettingsCaptureEnd";
constexpr const char* kSettingsCaptureMessage = "OnCaptureChanged";
constexpr const char* kSettingsWaitingText = "Press a key...";
constexpr const char* kSettingsGuardLog = "SettingsScreen: the back key is armed again";
constexpr const char* kSettingsCapturedLog = "SettingsScreen: captured ";
constexpr const char* kSettingsRowLog = "SettingsScreen: row ";
// A chooser set to an index its list does not have keeps its label.
constexpr const char* kSettingsNoEntryLog = "SettingsScreen: the chooser has no entry ";
constexpr const char* kSettingsNoRowLog = "SettingsScreen: no binding row has the index ";
constexpr const char* kSettingsResolutionWarning = "SettingsScreen: the screen's resolution is not offered: ";
constexpr const char* kSettingsResolutionSeparator = " x ";
constexpr const char* kSettingsControllerPrefix = "Controller: ";
constexpr const char* kSettingsKeyTextPrefix = "keys.";
// A letter key's binder name is this prefix and its letter, which is what the rows show.
constexpr const char* kSettingsLetterKeyPrefix = "Letter";
constexpr size_t kSettingsLetterKeyPrefixLength = 6;
constexpr const char* kSettingsSignedOutText = "Not signed in";
constexpr const char* kSettingsSignedInText = "Signed in";
constexpr const char* kSettingsLevelTitle = "Level";
constexpr const char* kSettingsLevelPrompt = "Go to level";
constexpr const char* kSettingsLevelDoneText = "Your level is now ";
// The screen's buttons that Open hooks, direct children of the screen's object, by name.
constexpr const char* kSettingsBackButton = "SettingsBack";
constexpr const char* kSettingsPreviousResolutionButton = "SettingsResolutionPrevious";
constexpr const char* kSettingsNextResolutionButton = "SettingsResolutionNext";
constexpr const char* kSettingsPreviousOptionButton = "SettingsOptionPrevious";
constexpr const char* kSettingsNextOptionButton = "SettingsOptionNext";
constexpr const char* kSettingsPreviousLayoutButton = "SettingsLayoutPrevious";
constexpr const char* kSettingsNextLayoutButton = "SettingsLayoutNext";
constexpr const char* kSettingsResetBindingsButton = "SettingsResetControls";
constexpr const char* kSettingsResetProgressButton = "SettingsResetProgress";
// The session's world-list refresh after a progress reset: one frame between location kinds.
constexpr int32_t kSettingsWorldListRefreshFrames = 1;

struct SettingsScreen_Instance : MenuScreen_Instance
{
    KitSlider_Instance* musicSlider;
    KitSlider_Instance* effectsSlider;
    VexelEngine::Component_Instance* signInButton;
    UILabel_Instance* signInLabel;
    VexelEngine::Component_Instance* signInFallback;
    KitToggle_Instance* cloudToggle;
    UILabel_Instance* cloudLabel;
    VexelEngine::Behaviour_Instance* backHandler;  // may be unset
    UILabel_Instance* controllerNameLabel;
    UILabel_Instance* layoutLabel;
    KitGrid_Instance* optionsGrid;
    VexelEngine::Behaviour_Instance* idleBehaviour;
    VexelEngine::GameObject_Instance* hiddenPanelA;
    VexelEngine::GameObject_Instance* spareObjectA;  // not used by code
    VexelEngine::GameObject_Instance* hiddenPanelB;
    VexelEngine::GameObject_Instance* hiddenPanelC;
    ManagedArray* resolutions;  // Resolution[]
    ManagedArray* optionTexts;  // string[]
    ManagedArray* layoutNames;  // string[]
    ManagedArray* layoutKeys;   // string[]
    ManagedBool resolutionChanged;
    ManagedBool optionChanged;
    UILabel_Instance* resolutionLabel;
    UILabel_Instance* optionLabel;
    VexelEngine::GameObject_Instance* spareObjectB;  // not used by code
    KitToggle_Instance* secondToggle;
    int32_t resolutionIndex;  // -1 while none matched
    int32_t optionIndex;
    int32_t layoutIndex;
    UiListBuilder_Instance* bindingsList;
    ManagedBool captureGuard;
    ManagedArray* rowActions;  // string[]: row i rebinds rowActions[i]
};

struct SettingsScreen_Statics
{
    ManagedArray* actionNames;  // string[12]
};

extern ManagedClassRecord SettingsScreen_Class;

SettingsScreen_Statics* SettingsScreenStatics();
void ResetSettingsScreenStatics();

void SettingsScreen_ctor(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_Open(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_Close(SettingsScreen_Instance* self, const MethodRecord* method);
VexelEngine::GameObject_Instance* SettingsScreen_GetDefaultControl(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_Update(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_DetectResolution(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_SetResolutionIndex(SettingsScreen_Instance* self, int32_t index, const MethodRecord* method);
void SettingsScreen_NextResolution(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_PreviousResolution(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_SetOptionIndex(SettingsScreen_Instance* self, int32_t index, const MethodRecord* method);
void SettingsScreen_NextOption(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_PreviousOption(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_SetLayoutIndex(SettingsScreen_Instance* self, int32_t index, const MethodRecord* method);
void SettingsScreen_NextLayout(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_PreviousLayout(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_ResetBindings(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_LoadLayouts(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_UpdateLayoutLabel(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_OnMusicChanged(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_OnEffectsChanged(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_BuildBindingsList(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_RefreshBindings(SettingsScreen_Instance* self, const MethodRecord* method);
// Start a key capture for the clicked button's row (its parent is named by the row's index).
void SettingsScreen_RebindPrimary(SettingsScreen_Instance* self, VexelEngine::GameObject_Instance* button, const MethodRecord* method);
void SettingsScreen_RebindSecondary(SettingsScreen_Instance* self, VexelEngine::GameObject_Instance* button, const MethodRecord* method);
void SettingsScreen_Rebind(SettingsScreen_Instance* self, VexelEngine::GameObject_Instance* button, int32_t slot, const MethodRecord* method);
void SettingsScreen_UpdateSignIn(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_SignIn(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_OnSignInChanged(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_UpdateControllerName(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_AskResetProgress(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_ShowResetConfirmation(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_ResetProgress(SettingsScreen_Instance* self, const MethodRecord* method);
void SettingsScreen_OpenLevelBox(SettingsScreen_Instance* self, const MethodRecord* method);
// The level box's check: an integer sets the level; the answer is always the empty text.
ManagedString* SettingsScreen_OnLevelEntered(SettingsScreen_Instance* self, ManagedString* text, const MethodRecord* method);

void DefineSettingsScreenClass(ManagedImage* image);
