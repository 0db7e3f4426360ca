// ControlsManager: the game's controls in the input binder (fourteen actions and three axes, each
// action with its keyboard input and, while a controller is connected, the matching layout's
// default as its secondary), the controllers followed by polling, the five text-table tokens that
// name the controller buttons of five actions, and the per-frame axis cache the menus, the kit and
// the craft read. Every operation is static; all state is class statics. Main thread only.
#pragma once
#include "Game/Core/Input/ControllerLayout.h"

// The player preference that holds the key of the layout last set (written, never read back).
constexpr const char* kControlsLayoutPrefKey = "ControlsLayout";
// Keyboard inputs of the actions, fixed keys 1 to 10 (key-code names of the binder's vocabulary).
constexpr const char* kControlFixedKeys[11] = {nullptr,  "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space",
                                               "ShiftLeft", "Escape",  "LetterQ",    "LetterE", "LetterF"};
// The primary that older builds gave actions 9 and 10; Init empties it, keeping the secondary.
constexpr const char* kControlsRetiredPrimary = "Return";
// The tokens UpdateControlTexts writes: the controller buttons of actions 9, 8, 7, 12 and 13.
constexpr const char* kControlTokens[5] = {"[PRESS]", "[HOLD]", "[ACTION]", "[CONTROL_A]", "[CONTROL_B]"};
constexpr int32_t kControlTokenActions[5] = {9, 8, 7, 12, 13};
// The prefix of a joystick button's key-code name (JoystickButtonText).
constexpr const char* kControlsJoystickButtonPrefix = "Gamepad_Button";
// PollControllers runs on frames whose number is a multiple of this.
constexpr int32_t kControlsPollInterval = 30;

// An axis value and the frame it was read in.
struct CachedAxis
{
    float value;
    int32_t frame;
};

struct ControlsManager_Statics
{
    ManagedDictionary* axisCache;        // Dictionary<string, CachedAxis>
    ManagedArray* lastControllerNames;  // string[], null before Init
    ControllerLayout_Instance* activeLayout;
    // Axes added to the steering axis and to the second axis (null: none), clamped to -1..1.
    ManagedString* alternateSteerAxis;
    ManagedString* alternateRiseAxis;
};

extern ManagedClassRecord ControlsManager_Class;
extern ManagedClassRecord CachedAxis_Class;

ControlsManager_Statics* ControlsManagerStatics();

void ControlsManager_Init(void*, const MethodRecord* method);
void ControlsManager_DefineControls(void*, ManagedBool resetLayout, const MethodRecord* method);
void ControlsManager_ApplyBindings(void*, ManagedBool resetLayout, const MethodRecord* method);
void ControlsManager_SetLayout(void*, ManagedString* key, ManagedBool apply, const MethodRecord* method);
void ControlsManager_SelectLayout(void*, ManagedString* key, const MethodRecord* method);
void ControlsManager_OnControllerChanged(void*, ManagedString* controllerName, const MethodRecord* method);
// A changed number of controllers applies the first one's layout (or none). Before Init there is
// nothing to compare with: the names are only remembered.
void ControlsManager_PollControllers(void*, const MethodRecord* method);
// The secondary of actions 1-4 and 7-14 becomes the map's entry (KeyNotFoundException when one is
// missing); the primaries stay.
void ControlsManager_ApplyLayoutDefaults(void*, ManagedDictionary* defaults, const MethodRecord* method);
void ControlsManager_UpdateControlTexts(void*, const MethodRecord* method);
ControllerLayout_Instance* ControlsManager_GetActiveLayout(void*, const MethodRecord* method);
ManagedString* ControlsManager_GetActiveLayoutKey(void*, const MethodRecord* method);
ManagedString* ControlsManager_GetActiveLayoutName(void*, const MethodRecord* method);
ManagedString* ControlsManager_GetLayoutNameLogged(void*, const MethodRecord* method);
void ControlsManager_ResetFromMenu(void*, const MethodRecord* method);
// The axis's raw binder value, read once per frame: later reads in the frame get the first value.
// 0 while the kit's input is blocked; 0 (the cache untouched) while a text input has the focus.
// The steering and second axes add their alternate axis's raw value when one is named.
float ControlsManager_GetAxis(void*, ManagedString* axis, const MethodRecord* method);
ManagedString* ControlsManager_JoystickButtonText(void*, int32_t button, const MethodRecord* method);
ManagedString* ControlsManager_JoystickAxisText(void*, int32_t joystick, int32_t axis, ManagedBool positive, const MethodRecord* method);

void ResetControlsManagerStatics();

void DefineControlsManagerClasses(ManagedImage* image);
