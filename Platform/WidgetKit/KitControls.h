// The kit's controls: KitButton (enabled flag, colour and sprite of each state), KitSlider (0..1,
// stepped, with a change list; its fill and thumb follow the value, a touch or drag along its track
// sets it), KitToggle (start state and groups) and UIInput (a text field's value and focus, typed
// on the on-screen keyboard).
#pragma once
#include "Platform/WidgetKit/KitWidgets.h"

namespace VexelEngine
{
    struct TouchScreenKeyboard_Instance;
}

enum KitButtonState
{
    kKitButtonNormal = 0,
    kKitButtonHover = 1,
    kKitButtonPressed = 2,
    kKitButtonDisabled = 3
};

struct KitButton_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::GameObject_Instance* tweenTarget;  // whose widget shows the state's colour; own object when null
    VexelEngine::Color defaultColor;
    VexelEngine::Color hoverColor;
    VexelEngine::Color pressedColor;
    VexelEngine::Color disabledColor;
    int32_t state;  // KitButtonState
    ManagedBool isEnabled;
    ManagedBool hovered;
    // The atlas sprite the target widget shows in each state; an empty name keeps the sprite.
    ManagedString* normalSprite;
    ManagedString* hoverSprite;
    ManagedString* pressedSprite;
    ManagedString* disabledSprite;
};

struct KitSlider_Instance : VexelEngine::MonoBehaviour_Instance
{
    float rawValue;
    int32_t numberOfSteps;
    KitWidget_Instance* foregroundWidget;  // the fill: as wide as the value's share of fullSize, from the track's left end
    ManagedList* onChange;                 // List<EventDelegate>
    KitWidget_Instance* thumb;             // stands at the value along the track
    int32_t fullSize;                      // the track's length in the slider's units, centred on it; 0: no fill, thumb or touch
};

struct KitSlider_Statics
{
    KitSlider_Instance* current;  // the slider whose change list is running
};

struct KitToggle_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t group;  // 0: no group
    ManagedBool startsActive;
    ManagedBool optionCanBeNone;
    ManagedBool started;
    ManagedBool isActive;
    KitWidget_Instance* activeSprite;  // shown while on
    ManagedList* onChange;             // List<EventDelegate>
};

struct KitToggle_Statics
{
    KitToggle_Instance* current;
    ManagedList* list;  // every toggle that started, for the groups
};

struct UIInput_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* value;
    int32_t characterLimit;  // 0: none
    UILabel_Instance* label;
    VexelEngine::TouchScreenKeyboard_Instance* keyboard;  // open while the field is edited
    ManagedBool selected;
};

struct UIInput_Statics
{
    UIInput_Instance* selection;  // the field that has the keyboard
};

extern ManagedClassRecord KitButton_Class;
extern ManagedClassRecord KitSlider_Class;
extern ManagedClassRecord KitToggle_Class;
extern ManagedClassRecord UIInput_Class;

ManagedBool KitButton_get_isEnabled(KitButton_Instance* self, const MethodRecord* method);
void KitButton_set_isEnabled(KitButton_Instance* self, ManagedBool value, const MethodRecord* method);
void KitButton_SetState(KitButton_Instance* self, int32_t state, const MethodRecord* method);

// The value as read: with two or more steps the nearest step, halves to even.
float KitSlider_get_value(KitSlider_Instance* self, const MethodRecord* method);
// Clamped to 0..1. When the read value changes the slider redraws and, when active and no
// slider's change list is running, runs its change list with current set to it.
void KitSlider_set_value(KitSlider_Instance* self, float value, const MethodRecord* method);
KitSlider_Instance* KitSlider_get_current(void*, const MethodRecord* method);
// Places the fill and the thumb for the value read.
void KitSlider_UpdateVisuals(KitSlider_Instance* self, const MethodRecord* method);
// The value at a screen point (pixels, y up) seen through the kit's event camera: where the point
// meets the slider's plane along its track, 0 at its left end and 1 at its right; -1 without a
// track or a camera.
float KitSlider_ValueAtScreenPoint(KitSlider_Instance* self, VexelEngine::Vector2 point, const MethodRecord* method);
// One step of the keys or a controller: a step of a stepped slider, a tenth otherwise.
void KitSlider_Nudge(KitSlider_Instance* self, int32_t direction, const MethodRecord* method);

// Before start, the start state.
ManagedBool KitToggle_get_value(KitToggle_Instance* self, const MethodRecord* method);
void KitToggle_set_value(KitToggle_Instance* self, ManagedBool value, const MethodRecord* method);
void KitToggle_Start(KitToggle_Instance* self, const MethodRecord* method);

ManagedString* UIInput_get_value(UIInput_Instance* self, const MethodRecord* method);
// Cut to the character limit; the label shows it.
void UIInput_set_value(UIInput_Instance* self, ManagedString* value, const MethodRecord* method);
ManagedBool UIInput_get_isSelected(UIInput_Instance* self, const MethodRecord* method);
// A click selects the field and opens the on-screen keyboard on its value.
void UIInput_OnClick(UIInput_Instance* self, const MethodRecord* method);
// While the keyboard is open: its text becomes the value; when it reports done the field
// deselects, which closes it.
void UIInput_Update(UIInput_Instance* self, const MethodRecord* method);

void DefineKitControlClasses(ManagedImage* image);
