// UICamera: the kit's event system. Its statics are the control scheme, the selected object (with
// select notifications and a selection hook), the replaceable axis function, the input-blocked and
// text-focus flags, the touch records and the object being notified; the component on the UI
// camera's object holds the two submit keys and runs the per-frame input.
#pragma once
#include "Platform/WidgetKit/KitCommon.h"
#include "ScriptApi/Math/Vector2.h"

enum KitControlScheme
{
    kKitSchemeMouse = 0,
    kKitSchemeTouch = 1,
    kKitSchemeController = 2
};

// The kit's submit keys by default: Return and the controller's A button (joystick button 14 of
// any joystick, as the shell reports it).
constexpr int32_t kKitDefaultSubmitKey0 = 13;
constexpr int32_t kKitDefaultSubmitKey1 = 330 + 14;

// The engine axes the event camera navigates by (a game's axis function may answer them from its
// own axes).
constexpr const char* kKitHorizontalAxis = "Horizontal";
constexpr const char* kKitVerticalAxis = "Vertical";

// One finger's (or the controller's) record: where it is and what it pressed.
struct KitTouch_Instance : ManagedObjectHeader
{
    int32_t fingerId;
    VexelEngine::Vector2 pos;
    VexelEngine::Vector2 delta;
    VexelEngine::GameObject_Instance* current;  // the object under it
    VexelEngine::GameObject_Instance* pressed;  // the object it went down on
};

struct UICamera_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t submitKey0;
    int32_t submitKey1;
    float lastHorizontal;
    float lastVertical;
};

struct UICamera_Statics
{
    int32_t controlScheme;  // KitControlScheme
    ManagedBool inputBlocked;
    ManagedBool inputHasFocus;
    VexelEngine::GameObject_Instance* selectedObject;
    VexelEngine::GameObject_Instance* currentObject;  // the object a notification is going to
    ManagedDelegate* onSelectionChange;               // UICamera/SelectionHook (newly selected)
    ManagedDelegate* getAxis;                         // UICamera/AxisFunction (axis name) -> float
    KitTouch_Instance* currentTouch;
    KitTouch_Instance* controllerTouch;
    ManagedList* touches;                  // List<KitTouch> by finger
    UICamera_Instance* eventHandler;       // the camera component that runs the frame's input
    ManagedString* horizontalAxis;         // the navigation axes' names, made once
    ManagedString* verticalAxis;
};

extern ManagedClassRecord UICamera_Class;
extern ManagedClassRecord KitTouch_Class;
extern ManagedClassRecord KitSelectionHook_Class;
extern ManagedClassRecord KitAxisFunction_Class;

UICamera_Statics* UICameraStatics();

int32_t UICamera_get_controlScheme(void*, const MethodRecord* method);
void UICamera_set_controlScheme(void*, int32_t value, const MethodRecord* method);
VexelEngine::GameObject_Instance* UICamera_get_selectedObject(void*, const MethodRecord* method);
// A new selection: the old object is told it lost the selection, the hook learns the new one,
// the new object is told it has it.
void UICamera_set_selectedObject(void*, VexelEngine::GameObject_Instance* value, const MethodRecord* method);
// Sends the message with one argument to every component of a live object that has it (no
// receiver required); currentObject is the object while it runs.
void UICamera_Notify(void*, VexelEngine::GameObject_Instance* gameObject, ManagedString* message, ManagedObjectHeader* argument, const MethodRecord* method);
// The axis through the replaceable function (Input.GetAxis when none is set).
float UICamera_GetAxis(void*, ManagedString* name, const MethodRecord* method);
// The record of a finger, made on first use.
KitTouch_Instance* UICamera_GetTouch(void*, int32_t fingerId, const MethodRecord* method);
// Whether the object takes a click now: alive, active in the hierarchy, input not blocked and not
// a disabled button.
bool UICamera_TakesClicks(VexelEngine::GameObject_Instance* gameObject);
// A whole click on the object: press true, press false, click. False when it takes no clicks.
bool UICamera_Click(VexelEngine::GameObject_Instance* gameObject);
// Moves the selection along the selected control's key navigation; nothing while input is blocked.
void UICamera_Navigate(void*, int32_t direction, const MethodRecord* method);
// Clicks the selected control; nothing while input is blocked.
void UICamera_Submit(void*, const MethodRecord* method);
// The frame's input of the event camera: the kit's clock, touches, submit keys and navigation axes.
void UICamera_Update(UICamera_Instance* self, const MethodRecord* method);

void DefineUICameraClasses(ManagedImage* image);
