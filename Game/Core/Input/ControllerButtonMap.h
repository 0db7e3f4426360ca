// ControllerButtonMap: the static table of controller layouts (one built in, made by the static
// constructor), the layout for a connected controller, the display name of a bound button or axis,
// and the controller buttons kept out of rebinding. Main thread only.
#pragma once
#include "Game/Core/Input/ControllerLayout.h"

// The key holds the name fragment: the controls manager finds the layout for GetLayoutName's
// answer (this key) by fragment.
constexpr const char* kBuiltInLayoutKey = "ExtendedPad";
constexpr const char* kBuiltInLayoutName = "Game controller";
constexpr const char* kBuiltInLayoutFragment = "extended";
// Key codes and display names of the built-in layout's nine buttons, in insertion order.
constexpr int32_t kBuiltInButtonCodes[9] = {344, 343, 345, 342, 338, 339, 330, 337, 335};
constexpr const char* kBuiltInButtonNames[9] = {"A button", "B button", "X button", "Y button", "Left shoulder",
                                                "Right shoulder", "Pause button", "D-pad left", "D-pad right"};
// The four axis pairs (A1, B1, A2, B2, C1, D1, C2, D2) and their display names A to D.
constexpr const char* kBuiltInAxisBindings[8] = {"PadAnyAxis2-", "PadAnyAxis2+", "PadAnyAxis1-", "PadAnyAxis1+",
                                                 "PadAnyAxis4-", "PadAnyAxis4+", "PadAnyAxis3-", "PadAnyAxis3+"};
constexpr const char* kBuiltInAxisNames[4] = {"Left stick up or left", "Left stick down or right", "Right stick up or left",
                                              "Right stick down or right"};
// The text every controller button's key-code name holds.
constexpr const char* kControllerKeyText = "Gamepad";

struct ControllerButtonMap_Statics
{
    ManagedList* layouts;  // List<ControllerLayout>
};

extern ManagedClassRecord ControllerButtonMap_Class;

ControllerButtonMap_Statics* ControllerButtonMapStatics();

// The built-in layout's key while any controller is connected (whatever its name), else the no-key
// name.
ManagedString* ControllerButtonMap_GetLayoutName(void*, const MethodRecord* method);
// The layout with most fragments in the name (any letter case; the first of equals); null when none
// matches. A null name logs an error and gives null.
ControllerLayout_Instance* ControllerButtonMap_FindLayoutForController(void*, ManagedString* name, const MethodRecord* method);
ManagedString* ControllerButtonMap_GetLayoutKeyForController(void*, ManagedString* name, const MethodRecord* method);
ControllerLayout_Instance* ControllerButtonMap_FindLayoutByName(void*, ManagedString* key, const MethodRecord* method);
// A null layout logs an error and gives null.
ManagedDictionary* ControllerButtonMap_GetDefaultBindings(void*, ControllerLayout_Instance* layout, const MethodRecord* method);
// The display name of a bound key-code name or axis binding; the binding itself when the layout
// names none (a warning with warn set, never for the no-key name) or the layout is null.
ManagedString* ControllerButtonMap_DescribeBinding(void*, ControllerLayout_Instance* layout, ManagedString* binding, ManagedBool warn,
                                                   const MethodRecord* method);
// The no-key name, then each layout's key (or display name).
ManagedArray* ControllerButtonMap_GetLayoutKeys(void*, const MethodRecord* method);
ManagedArray* ControllerButtonMap_GetLayoutDisplayNames(void*, const MethodRecord* method);
// Keeps every controller button whose key-code name has no 'B' at index 8 (the single
// controllers' buttons) out of rebinding; the any-controller buttons stay bindable.
void ControllerButtonMap_ExcludeControllerKeyCodes(void*, const MethodRecord* method);

void DefineControllerButtonMapClass(ManagedImage* image);
