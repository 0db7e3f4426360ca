// The two small modal boxes: OptionSliderScreen (a number picked with a stepped slider between a
// minimum and a maximum, then confirmed or cancelled) and OptionToggleScreen (a checklist whose
// toggles add or remove their captions in the chosen list).
#pragma once
#include "Game/Menus/MenuScreen.h"

struct KitSlider_Instance;
struct UILabel_Instance;

// The child of a checklist toggle whose label is its caption, and the confirm log line.
constexpr const char* kOptionToggleCaptionChild = "Caption";
constexpr const char* kOptionToggleConfirmLog = "OptionToggleScreen: confirmed";

struct OptionSliderScreen_Instance : MenuScreen_Instance
{
    KitSlider_Instance* valueSlider;
    UILabel_Instance* valueLabel;
    UILabel_Instance* titleLabel;
    VexelEngine::GameObject_Instance* okButton;
    VexelEngine::GameObject_Instance* cancelButton;
    VexelEngine::GameObject_Instance* hiddenPartA;
    VexelEngine::GameObject_Instance* hiddenPartB;
    float minValue;
    float maxValue;
    float value;
    ManagedDelegate* onConfirm;  // FloatCallback
    ManagedDelegate* onCancel;   // UiCallback
};

struct OptionToggleScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* okButton;
    VexelEngine::GameObject_Instance* cancelButton;
    VexelEngine::GameObject_Instance* toggleButton;
    ManagedDelegate* onConfirm;  // UiCallback
    ManagedDelegate* onCancel;
    ManagedList* chosen;         // List<string>, made by the constructor
};

extern ManagedClassRecord OptionSliderScreen_Class;
extern ManagedClassRecord OptionToggleScreen_Class;

void OptionSliderScreen_Show(OptionSliderScreen_Instance* self, ManagedString* title, int32_t steps, ManagedDelegate* onConfirm, ManagedDelegate* onCancel,
                             float start, float minimum, float maximum, const MethodRecord* method);
void OptionSliderScreen_OnSliderChanged(OptionSliderScreen_Instance* self, const MethodRecord* method);
void OptionSliderScreen_Confirm(OptionSliderScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void OptionSliderScreen_Cancel(OptionSliderScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);

void OptionToggleScreen_OnToggleClicked(OptionToggleScreen_Instance* self, VexelEngine::GameObject_Instance* clicked, const MethodRecord* method);
void OptionToggleScreen_Confirm(OptionToggleScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void OptionToggleScreen_Cancel(OptionToggleScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);

void DefineOptionScreenClasses(ManagedImage* image);
