// InputBinder: the game's named buttons and axes over the engine's keys and input axes. One static
// state block per process, served by one component (kInputBinderObjectName, kept across scene
// loads) whose Awake, Start and Update the engine calls: definitions with two slots per binding,
// axes from a negative and an optional positive binding with rise and fall smoothing, identity by
// name hash; the stored texts and export texts (InputBinderStore.cpp), the calibration of joystick
// axes and the interactive rebinding (InputBinderCapture.cpp). Main thread only.
#pragma once
#include "Game/GameScript.h"

constexpr int32_t kInputBinderCapacity = 99;
constexpr int32_t kInputBinderKeyNameCount = 450;  // codes 0-449 have key names
constexpr int32_t kInputBinderJoystickRows = 4;
constexpr int32_t kInputBinderJoystickAxes = 10;
constexpr int32_t kInputBinderCalibrationCount = 50;
constexpr int32_t kInputBinderExportTextCount = 7;
constexpr float kInputBinderNoOverride = -99.0f;
constexpr float kInputBinderZeroFrameTime = 0.012f;

constexpr const char* kInputBinderObjectName = "GameInputBinder";
// Mouse directions, in the order of their table (engine axis and direction).
constexpr const char* kInputMouseDirectionNames[6] = {"MouseLeft", "MouseRight", "MouseUp", "MouseDown", "WheelUp", "WheelDown"};
constexpr const char* kInputMouseXAxis = "Mouse X";
constexpr const char* kInputMouseYAxis = "Mouse Y";
constexpr const char* kInputMouseWheelAxis = "Mouse ScrollWheel";
// Joystick axis names: "Pad<j>Axis<k>" for controller j, "PadAnyAxis<k>" for any controller;
// the direction names add "+" or "-".
constexpr const char* kInputJoystickPrefix = "Pad";
constexpr const char* kInputJoystickAxisInfix = "Axis";
constexpr const char* kInputAnyJoystickPrefix = "PadAnyAxis";
constexpr const char* kInputPositiveSuffix = "+";
constexpr const char* kInputNegativeSuffix = "-";
constexpr const char* kInputNoSecondBinding = "<single>";
constexpr const char* kInputWaitingText = "...";
// The error lines of the operations kept only for callers of older builds (they change nothing).
constexpr const char* kInputBinderRetiredText = "InputBinder: this operation is not available in this build; nothing was changed.";
constexpr const char* kInputBinderNoProfilesText = "InputBinder: binding profiles are not available; the stored bindings stay in use.";
// The twelve further engine axes the calibration snapshot reads besides the mouse ones.
constexpr const char* kInputSnapshotAxes[15] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", kInputMouseXAxis,
                                                kInputMouseYAxis, kInputMouseWheelAxis, "Submit", "Cancel", "Steer", "Throttle",
                                                "Look X", "Look Y"};

// One binding slot of the table.
struct InputBinding_Instance : ManagedObjectHeader
{
    ManagedString* definitionName;
    ManagedString* defaultPrimary;
    ManagedString* defaultSecondary;
    ManagedString* altPrimary;
    ManagedString* altSecondary;
    ManagedString* name;
    ManagedString* primaryAnalog;
    ManagedString* secondaryAnalog;
    // The engine axis each analog slot reads (null for a key slot), resolved when the slot is set.
    ManagedString* primaryAxis;
    ManagedString* secondaryAxis;
    int32_t nameHash;
    int32_t primaryKey;
    int32_t secondaryKey;
    float primaryDirection;
    float secondaryDirection;
    // Calibration entry of an analog slot: 0-49, -1 a mouse direction, -2 no known direction.
    int32_t primaryCalibration;
    int32_t secondaryCalibration;
    float sensitivity;
    float gravity;
    float deadZone;
    float value;
    float rawValue;
    ManagedBool held;
    ManagedBool wentDown;
    ManagedBool wentUp;
    ManagedBool primaryActive;
    ManagedBool secondaryActive;
};

struct InputAxisSlot_Instance : ManagedObjectHeader
{
    ManagedString* name;
    int32_t nameHash;
    int32_t negative;
    int32_t positive;
    float value;
    float rawValue;
    ManagedBool inverted;
};

struct InputBinder_Statics
{
    float sensitivity;
    float gravity;
    float deadZone;
    ManagedBool allowDuplicates;
    ManagedBool anyJoystickAxes;
    ManagedBool anyRowBuilt;
    ManagedBool loaded;
    ManagedBool imported;
    ManagedBool listening;
    ManagedBool captureMouseMovement;
    ManagedBool captureMouseButtons;
    ManagedBool captureJoystickAxes;
    ManagedBool captureJoystickButtons;
    ManagedBool captureKeyboard;
    int32_t joystickCount;
    int32_t lastBinding;
    int32_t lastAxis;
    int32_t listenedBinding;
    int32_t listenedSlot;
    ManagedArray* bindings;            // InputBinding[99]
    ManagedArray* axes;                // InputAxisSlot[99]
    ManagedList* excludedKeys;         // List<int>
    ManagedList* modifierKeys;         // List<int>
    ManagedList* pairedBindings;       // List<int>
    ManagedDictionary* captureSnapshot;      // Dictionary<string, float>
    ManagedDictionary* calibrationSnapshot;  // Dictionary<string, float>
    ManagedArray* calibrationSigns;    // int[50]
    ManagedArray* exportTexts;         // string[7]
    ManagedDictionary* keyNames;       // Dictionary<string, int>: key name to code
    ManagedArray* keyNameOf;           // string[450]: code to key name
    ManagedArray* mouseNames;          // string[6]
    ManagedArray* joystickBase;        // string[50]: row r (0 any, 1-4), axis k at r * 10 + k - 1
    ManagedArray* joystickPositive;
    ManagedArray* joystickNegative;
    VexelEngine::MonoBehaviour_Instance* instance;
};

extern ManagedClassRecord InputBinder_Class;
extern ManagedClassRecord InputBinding_Class;
extern ManagedClassRecord InputAxisSlot_Class;

InputBinder_Statics* InputBinderStatics();
InputBinding_Instance* InputBinderBinding(int32_t index);
InputAxisSlot_Instance* InputBinderAxis(int32_t index);

// The 32-bit name hash the lookups compare: pairs of UTF-16 units h = h * 961 + c0 * 31 + c1, an
// odd last unit h = h * 31 + c.
int32_t InputBinderNameHash(ManagedString* name);

void InputBinder_EnsureInstance(void*, const MethodRecord* method);
void InputBinder_Init(void*, const MethodRecord* method);
void InputBinder_DefineButton(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                              ManagedString* altSecondary, const MethodRecord* method);
void InputBinder_DefineButtonOneKey(void*, ManagedString* name, ManagedString* primary, const MethodRecord* method);
void InputBinder_DefineButtonTwoKeys(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, const MethodRecord* method);
// The alternate secondary is the secondary.
void InputBinder_DefineButtonThreeKeys(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                                       const MethodRecord* method);
void InputBinder_DefineAxis(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity, float gravity,
                            float deadZone, const MethodRecord* method);
void InputBinder_DefineAxisDefaults(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, const MethodRecord* method);
// The shorter two-binding forms: omitted settings are the configured ones.
void InputBinder_DefineAxisSensitivity(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity,
                                       const MethodRecord* method);
void InputBinder_DefineAxisSensitivityGravity(void*, ManagedString* axis, ManagedString* negative, ManagedString* positive, float sensitivity,
                                              float gravity, const MethodRecord* method);
// The one-binding forms: the axis follows one binding in 0..1 (kInputNoSecondBinding as the positive).
void InputBinder_DefineAxisOne(void*, ManagedString* axis, ManagedString* binding, const MethodRecord* method);
void InputBinder_DefineAxisOneSensitivity(void*, ManagedString* axis, ManagedString* binding, float sensitivity, const MethodRecord* method);
void InputBinder_DefineAxisOneSensitivityGravity(void*, ManagedString* axis, ManagedString* binding, float sensitivity, float gravity,
                                                 const MethodRecord* method);
void InputBinder_DefineAxisOneFull(void*, ManagedString* axis, ManagedString* binding, float sensitivity, float gravity, float deadZone,
                                   const MethodRecord* method);
ManagedBool InputBinder_IsButtonDefined(void*, ManagedString* name, const MethodRecord* method);
ManagedBool InputBinder_IsAxisDefined(void*, ManagedString* axis, const MethodRecord* method);
ManagedBool InputBinder_GetButton(void*, ManagedString* name, const MethodRecord* method);
ManagedBool InputBinder_GetButtonDown(void*, ManagedString* name, const MethodRecord* method);
ManagedBool InputBinder_GetButtonUp(void*, ManagedString* name, const MethodRecord* method);
float InputBinder_GetAxis(void*, ManagedString* axis, const MethodRecord* method);
float InputBinder_GetAxisRaw(void*, ManagedString* axis, const MethodRecord* method);
void InputBinder_SetAxisSensitivity(void*, ManagedString* axis, float value, const MethodRecord* method);
void InputBinder_SetAxisGravity(void*, ManagedString* axis, float value, const MethodRecord* method);
void InputBinder_SetAxisDeadZone(void*, ManagedString* axis, float value, const MethodRecord* method);
float InputBinder_GetAxisSensitivity(void*, ManagedString* axis, const MethodRecord* method);
float InputBinder_GetAxisGravity(void*, ManagedString* axis, const MethodRecord* method);
float InputBinder_GetAxisDeadZone(void*, ManagedString* axis, const MethodRecord* method);
void InputBinder_SetAxisInverted(void*, ManagedString* axis, ManagedBool inverted, const MethodRecord* method);
ManagedBool InputBinder_IsAxisInverted(void*, ManagedString* axis, const MethodRecord* method);
int32_t InputBinder_LookupNamedValue(void*, ManagedString* name, const MethodRecord* method);
int32_t InputBinder_GetBindingCount(void*, const MethodRecord* method);
ManagedBool InputBinder_GetFlag(void*, const MethodRecord* method);
// Sets the allow-duplicates flag and stores it.
void InputBinder_SetFlag(void*, ManagedBool value, const MethodRecord* method);
// Kept for callers of older builds: each logs kInputBinderRetiredText as an error and changes nothing.
void InputBinder_OpenEditorWindow(void*, const MethodRecord* method);
void InputBinder_ShowCalibrationPanel(void*, const MethodRecord* method);
void InputBinder_DrawBindingOverlay(void*, const MethodRecord* method);
void InputBinder_EnableRawInput(void*, const MethodRecord* method);
void InputBinder_RefreshDeviceList(void*, const MethodRecord* method);
// Logs kInputBinderNoProfilesText as an error; the profile name is ignored.
void InputBinder_UseBindingProfile(void*, ManagedString* profile, const MethodRecord* method);

// Internal operations the other files share.
int32_t InputBinder_FindBinding(void*, ManagedString* name, const MethodRecord* method);
int32_t InputBinder_FindAxis(void*, ManagedString* axis, const MethodRecord* method);
// Refuses an index outside the table with a log line (a 100th definition).
void InputBinder_DefineButtonAt(void*, int32_t index, ManagedString* name, ManagedString* primary, ManagedString* secondary,
                                ManagedString* altPrimary, ManagedString* altSecondary, const MethodRecord* method);
void InputBinder_ApplyBinding(void*, int32_t index, ManagedString* name, ManagedString* primary, ManagedString* secondary,
                              const MethodRecord* method);
void InputBinder_DefineAxisAt(void*, int32_t index, ManagedString* axis, int32_t negative, int32_t positive, const MethodRecord* method);
void InputBinder_BuildKeyNameTable(void*, const MethodRecord* method);
int32_t InputBinder_KeyCodeFromName(void*, ManagedString* name, const MethodRecord* method);
// The key name of a code (its KeyCode member name, else its digits).
ManagedString* InputBinder_KeyName(void*, int32_t code, const MethodRecord* method);
ManagedBool InputBinder_IsAnalogInputName(void*, ManagedString* name, const MethodRecord* method);
ManagedString* InputBinder_EngineAxisOf(void*, ManagedString* name, const MethodRecord* method);
ManagedString* InputBinder_JoystickAxisOf(void*, ManagedString* name, const MethodRecord* method);
float InputBinder_AnalogDirectionOf(void*, ManagedString* name, const MethodRecord* method);
float InputBinder_ReadAnalogInput(void*, ManagedString* name, const MethodRecord* method);
void InputBinder_UpdateStates(void*, const MethodRecord* method);
// Sets a slot's analog input (1 primary, 2 secondary) with the engine axis it reads.
void InputBinderSetAnalog(InputBinding_Instance* binding, int32_t slot, ManagedString* analog);

// Persistence (InputBinderStore.cpp).
void InputBinder_SaveDefinitions(void*, const MethodRecord* method);
void InputBinder_SaveBindings(void*, const MethodRecord* method);
void InputBinder_SaveAxes(void*, const MethodRecord* method);
void InputBinder_SaveInversion(void*, const MethodRecord* method);
// Loads at start; a stored text that does not read logs one error and leaves every binding on the
// code's definitions (the stored keys untouched); either way the loaded flag is set.
void InputBinder_LoadFromPreferences(void*, const MethodRecord* method);
void InputBinder_LoadFromExportTexts(void*, const MethodRecord* method);
ManagedString* InputBinder_ExportAll(void*, const MethodRecord* method);
void InputBinder_ImportAll(void*, ManagedString* text, const MethodRecord* method);
void InputBinder_ResetToDefaults(void*, const MethodRecord* method);
void InputBinder_DeleteStoredBindings(void*, const MethodRecord* method);

// Calibration and rebinding (InputBinderCapture.cpp).
void InputBinder_CalibrateAxes(void*, const MethodRecord* method);
ManagedDictionary* InputBinder_SnapshotAxes(void*, const MethodRecord* method);
ManagedString* InputBinder_SerializeCalibration(void*, const MethodRecord* method);
// Replaces the snapshot's entries; a piece without an asterisk or with a value that does not read
// logs an error and ends the parse there.
void InputBinder_ParseCalibration(void*, ManagedString* text, const MethodRecord* method);
void InputBinder_StartListeningAt(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                  ManagedBool joystickAxes, ManagedBool joystickButtons, ManagedBool keyboard, const MethodRecord* method);
// The shorter forms: the one-argument form listens for slot 1; every omitted flag keeps its value.
void InputBinder_StartListeningIndex(void*, int32_t index, const MethodRecord* method);
void InputBinder_StartListening(void*, int32_t index, int32_t slot, const MethodRecord* method);
void InputBinder_StartListening3(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, const MethodRecord* method);
void InputBinder_StartListening4(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                 const MethodRecord* method);
void InputBinder_StartListening5(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                 ManagedBool joystickAxes, const MethodRecord* method);
void InputBinder_StartListening6(void*, int32_t index, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                 ManagedBool joystickAxes, ManagedBool joystickButtons, const MethodRecord* method);
// By name, the same seven forms: an undefined name logs and changes nothing.
void InputBinder_StartListeningName(void*, ManagedString* name, const MethodRecord* method);
void InputBinder_StartListeningByName(void*, ManagedString* name, int32_t slot, const MethodRecord* method);
void InputBinder_StartListeningByName3(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, const MethodRecord* method);
void InputBinder_StartListeningByName4(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       const MethodRecord* method);
void InputBinder_StartListeningByName5(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       ManagedBool joystickAxes, const MethodRecord* method);
void InputBinder_StartListeningByName6(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                       ManagedBool joystickAxes, ManagedBool joystickButtons, const MethodRecord* method);
void InputBinder_StartListeningByNameAt(void*, ManagedString* name, int32_t slot, ManagedBool mouseMovement, ManagedBool mouseButtons,
                                        ManagedBool joystickAxes, ManagedBool joystickButtons, ManagedBool keyboard, const MethodRecord* method);
ManagedBool InputBinder_IsListening(void*, const MethodRecord* method);
// An undefined name logs and changes nothing.
void InputBinder_ChangeBinding(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, const MethodRecord* method);
// The other forms: an empty secondary; the alternates are accepted and ignored.
void InputBinder_ChangeBindingPrimary(void*, ManagedString* name, ManagedString* primary, const MethodRecord* method);
void InputBinder_ChangeBindingThree(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                                    const MethodRecord* method);
void InputBinder_ChangeBindingFour(void*, ManagedString* name, ManagedString* primary, ManagedString* secondary, ManagedString* altPrimary,
                                   ManagedString* altSecondary, const MethodRecord* method);
// An undefined name logs and gives the empty text.
ManagedString* InputBinder_GetBindingText(void*, ManagedString* name, int32_t slot, const MethodRecord* method);
ManagedString* InputBinder_GetBindingTextAt(void*, int32_t index, int32_t slot, const MethodRecord* method);
// The one-argument forms: slot 1 by name, slot 0 (the name) by index.
ManagedString* InputBinder_GetBindingTextPrimary(void*, ManagedString* name, const MethodRecord* method);
ManagedString* InputBinder_GetBindingTextAtName(void*, int32_t index, const MethodRecord* method);
void InputBinder_ExcludeKey(void*, int32_t code, const MethodRecord* method);
// The by-name forms: a name that names no key logs KeyCodeFromName's warning and changes nothing
// (RemoveModifierKeyByName answers false), rather than acting on code 0.
void InputBinder_ExcludeKeyByName(void*, ManagedString* name, const MethodRecord* method);
ManagedBool InputBinder_UnexcludeKey(void*, int32_t code, const MethodRecord* method);
void InputBinder_AddModifierKey(void*, int32_t code, const MethodRecord* method);
void InputBinder_AddModifierKeyByName(void*, ManagedString* name, const MethodRecord* method);
ManagedBool InputBinder_RemoveModifierKey(void*, int32_t code, const MethodRecord* method);
ManagedBool InputBinder_RemoveModifierKeyByName(void*, ManagedString* name, const MethodRecord* method);
void InputBinder_RemoveDuplicateKeys(void*, int32_t binding, int32_t slot, const MethodRecord* method);
void InputBinder_RemoveDuplicateAnalogInputs(void*, int32_t binding, int32_t slot, const MethodRecord* method);
void InputBinder_CaptureInput(void*, const MethodRecord* method);

// A fresh run's statics (the component forgotten).
void ResetInputBinderStatics();

void DefineInputBinderClasses(ManagedImage* image);
