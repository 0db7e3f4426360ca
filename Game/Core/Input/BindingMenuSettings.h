// BindingMenuSettings: the static settings of the key-binding menu: its skin, tint and maximum
// window size, which of its three pages exist and which one is shown (at most one: every
// operation that shows one hides the other two), the toggle with its Toggled event, and the
// drop-down list that menu pages share. Page 1 is the binding page KeyBindingMenu draws; pages 0
// and 2 are only flags here. Main thread only (GUI passes).
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector2.h"

constexpr float kBindingMenuMinWidth = 800.0f;
constexpr float kBindingMenuMinHeight = 600.0f;
constexpr float kBindingMenuDefaultWidth = 1024.0f;
constexpr float kBindingMenuDefaultHeight = 600.0f;
// The scale of the tint that text colours take.
constexpr float kBindingMenuTextShade = 0.75f;
constexpr int32_t kBindingMenuSkinCustomStyles = 8;

constexpr const char* kBindingMenuWidthWarningHead = "BindingMenuSettings: a menu window narrower than ";
constexpr const char* kBindingMenuWidthWarningTail = " pixels does not fit its columns; the minimum is used.";
constexpr const char* kBindingMenuHeightWarningHead = "BindingMenuSettings: a menu window lower than ";
constexpr const char* kBindingMenuHeightWarningTail = " pixels does not fit its rows; the minimum is used.";
// Style names of the drop-down: the skin's own, or the default skin's button without a skin.
constexpr const char* kBindingDropDownStyle = "BindingDropDown";
constexpr const char* kBindingDropDownItemStyle = "BindingDropDownItem";
constexpr const char* kBindingDropDownFallbackStyle = "button";

struct BindingMenuSettings_Statics
{
    ManagedBool page0Allowed;
    ManagedBool bindingPageAllowed;
    ManagedBool page2Allowed;
    VexelEngine::GUISkin_Instance* skin;
    ManagedBool page0Shown;
    ManagedBool bindingPageShown;
    ManagedBool page2Shown;
    VexelEngine::Color tint;
    VexelEngine::Vector2 maxWindowSize;
    VexelEngine::Vector2 dropDownScroll;
    ManagedDelegate* toggled;  // UiCallback
};

extern ManagedClassRecord BindingMenuSettings_Class;

BindingMenuSettings_Statics* BindingMenuSettingsStatics();
// Whether the settings skin is set and its engine object alive.
bool BindingMenuSkinAlive();

VexelEngine::Vector2 BindingMenuSettings_GetMaxWindowSize(void*, const MethodRecord* method);
// A width below 800 or a height below 600 logs one warning each and is raised to the minimum.
void BindingMenuSettings_SetMaxWindowSize(void*, float width, float height, const MethodRecord* method);
VexelEngine::Color BindingMenuSettings_GetColor(void*, const MethodRecord* method);
void BindingMenuSettings_SetColor(void*, float r, float g, float b, float a, const MethodRecord* method);
// The GUI's current colour becomes the tint, not yet applied.
void BindingMenuSettings_TakeGuiColor(void*, const MethodRecord* method);
// The tint as the GUI's background; with a live skin, three quarters of it as the text colour of
// the button, label, text-field and text-area styles and custom styles 0-5, then white for
// custom styles 1, 7 and 6.
void BindingMenuSettings_ApplyColors(void*, const MethodRecord* method);
ManagedBool BindingMenuSettings_IsPage0Shown(void*, const MethodRecord* method);
ManagedBool BindingMenuSettings_IsBindingPageShown(void*, const MethodRecord* method);
ManagedBool BindingMenuSettings_IsPage2Shown(void*, const MethodRecord* method);
ManagedBool BindingMenuSettings_IsAnyPageShown(void*, const MethodRecord* method);
// Each shows its page, hiding the other two, only when that page is allowed.
void BindingMenuSettings_ShowPage0(void*, const MethodRecord* method);
void BindingMenuSettings_ShowBindingPage(void*, const MethodRecord* method);
void BindingMenuSettings_ShowPage2(void*, const MethodRecord* method);
void BindingMenuSettings_HideAllPages(void*, const MethodRecord* method);
// The first allowed of the binding page, page 0 and page 2; none allowed: nothing.
void BindingMenuSettings_ShowFirstAllowedPage(void*, const MethodRecord* method);
// Hides a shown page or shows the first allowed one, then fires Toggled when it has handlers.
void BindingMenuSettings_ToggleMenu(void*, const MethodRecord* method);
void BindingMenuSettings_add_Toggled(void*, ManagedDelegate* handler, const MethodRecord* method);
void BindingMenuSettings_remove_Toggled(void*, ManagedDelegate* handler, const MethodRecord* method);
// A button showing the selected item that opens a scrolled list of `visible` rows below it; true
// when an item was chosen in this call. A press outside the button and its list closes it. The
// selected index must index an item.
ManagedBool BindingMenuSettings_DropDown(void*, ManagedArray* items, int32_t visible, ManagedBool* open, int32_t* selected,
                                         VexelEngine::Rect button, const MethodRecord* method);

void ResetBindingMenuSettingsStatics();

void DefineBindingMenuSettingsClass(ManagedImage* image);
