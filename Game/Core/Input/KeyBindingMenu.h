// KeyBindingMenu: the binding page of the key-binding menu, drawn with the immediate-mode GUI in
// the component's own OnGUI whenever BindingMenuSettings shows it: window 0 lists every binding
// of InputBinder with its name and two slot buttons, beside a column of page, calibrate, reset
// and close buttons; window 1 is the calibration prompt. A slot button starts the binder's own
// listening for that slot; while the binder listens and for 0.15 s of real time after, slot
// buttons start nothing, so the click that ended a capture cannot start the next one. The window
// fits the screen up to the settings' maximum size and is centred; it cannot be moved.
#pragma once
#include "Game/Core/Input/BindingMenuSettings.h"
#include "ScriptApi/GameObjects/MonoBehaviour.h"

constexpr int32_t kBindingWindowId = 0;
constexpr int32_t kCalibrationPromptId = 1;
constexpr float kBindingMenuClickGuard = 0.15f;
constexpr float kBindingMenuButtonWidth = 128.0f;
constexpr float kBindingMenuButtonHeight = 35.0f;
constexpr float kBindingMenuCellWidth = 153.6f;
constexpr float kBindingMenuCellHeight = 35.0f;
constexpr float kBindingMenuPromptWidth = 512.0f;
constexpr float kBindingMenuPromptHeight = 350.0f;

constexpr const char* kBindingMenuTopText = "Controls";
constexpr const char* kBindingMenuPage0Text = "Options";
constexpr const char* kBindingMenuPage2Text = "Extras";
constexpr const char* kBindingMenuCalibrateText = "Calibrate";
constexpr const char* kBindingMenuResetText = "Defaults";
constexpr const char* kBindingMenuCloseText = "Close";
constexpr const char* kBindingMenuTitleText = "Key bindings";
constexpr const char* kBindingMenuHeaderTexts[3] = {"Action", "Primary", "Secondary"};
constexpr const char* kBindingMenuPromptText = "Let every stick and trigger rest, then press Done.";
constexpr const char* kBindingMenuPromptButtonText = "Done";
constexpr const char* kBindingMenuTopControl = "BindingMenuTop";
// The game's wider skin, which starts the left column lower.
constexpr const char* kBindingMenuAltSkinName = "BindingSkinWide";
constexpr const char* kBindingMenuLabelStyle = "label";
// Slot button, prompt window and prompt button styles: the game skin's own, or the default skin's.
constexpr const char* kBindingMenuSkinStyles[3] = {"BindingSlot", "BindingPrompt", "BindingPromptButton"};
constexpr const char* kBindingMenuDefaultStyles[3] = {"button", "window", "button"};

struct KeyBindingMenu_Instance : VexelEngine::MonoBehaviour_Instance
{
    VexelEngine::Rect windowRect;
    float windowHeight;
    float windowWidth;
    ManagedBool promptOpen;
    VexelEngine::Vector2 scrollPosition;
    float clickBlockedUntil;  // real time since start-up
    ManagedString* labelStyle;
    ManagedString* buttonStyle;
    ManagedString* promptWindowStyle;
    ManagedString* promptButtonStyle;
};

// Where the binding page draws, from the screen, the settings and the binding count: the two
// windows in screen coordinates, everything else in the binding window's own. Cells of row i lie
// at y = i x 35 inside the scroll view's content.
struct KeyBindingMenuLayout
{
    VexelEngine::Rect window;
    VexelEngine::Rect prompt;
    VexelEngine::Rect top;
    bool hasPage0;
    VexelEngine::Rect page0;
    bool hasPage2;
    VexelEngine::Rect page2;
    VexelEngine::Rect calibrate;
    VexelEngine::Rect reset;
    VexelEngine::Rect close;
    VexelEngine::Rect list;
    VexelEngine::Rect title;
    VexelEngine::Rect headers[3];
    VexelEngine::Rect scrollPosition;
    VexelEngine::Rect scrollContent;
    float cellX[3];  // name, primary, secondary
    VexelEngine::Rect Cell(int32_t row, int32_t column) const
    {
        return VexelEngine::Rect{cellX[column], float(row) * kBindingMenuCellHeight, kBindingMenuCellWidth, kBindingMenuCellHeight};
    }
    // The prompt's field and button, in the prompt window's coordinates.
    static constexpr VexelEngine::Rect kPromptField{40.0f, 100.0f, 450.0f, 95.0f};
    static constexpr VexelEngine::Rect kPromptButton{150.0f, 284.0f, 200.0f, 35.0f};
};

KeyBindingMenuLayout ComputeKeyBindingMenuLayout(int32_t screenWidth, int32_t screenHeight, VexelEngine::Vector2 maxSize, bool altSkin,
                                                 bool page0Allowed, bool page2Allowed, int32_t bindingCount);

extern ManagedClassRecord KeyBindingMenu_Class;

void KeyBindingMenu_Start(KeyBindingMenu_Instance* self, const MethodRecord* method);
void KeyBindingMenu_OnGUI(KeyBindingMenu_Instance* self, const MethodRecord* method);
void KeyBindingMenu_DrawBindingWindow(KeyBindingMenu_Instance* self, int32_t windowId, const MethodRecord* method);
void KeyBindingMenu_DrawCalibrationPrompt(KeyBindingMenu_Instance* self, int32_t windowId, const MethodRecord* method);
// The first step of every GUI pass while the page is shown: while the binder listens, slot
// clicks stay blocked until 0.15 s of real time from now.
void KeyBindingMenu_UpdateClickGuard(KeyBindingMenu_Instance* self, const MethodRecord* method);
// What a click on slot 1 or 2 of binding i does: clicked is the button's result, leftButtonUp
// whether the left mouse button went up this frame. The primary needs the release, the secondary
// does not (keyboard activation); neither starts before the guard's real time has passed.
// Answers whether it started listening.
ManagedBool KeyBindingMenu_SlotClicked(KeyBindingMenu_Instance* self, int32_t binding, int32_t slot, ManagedBool clicked,
                                       ManagedBool leftButtonUp, const MethodRecord* method);

void DefineKeyBindingMenuClass(ManagedImage* image);
