// MenuScreen: the base of every menu screen, on the root object of the screen's widget tree. It is
// shown by Show (activate; with a notification name a short navigation pause, the panel faded to
// 0 and the named object clicked two frames later), stacked by Push and taken off the menu root's
// stack by Close; SelectDefaultControl puts the controller focus on the remembered control, else
// on the screen's own default. PlainMenuScreen adds Deactivate; ControlsScreen and
// EmptyMenuScreen are screens that need nothing more.
#pragma once
#include "Game/GameScript.h"

// Virtual slots after the object's: the default-control getter, the opening operation, the
// hook Show calls on a screen that is already active, and the next-page and previous-page
// operations the swipe pager calls (the base pages nothing).
enum MenuScreenSlots
{
    kSlotMenuScreenGetDefaultControl = kObjectVirtualSlotCount,
    kSlotMenuScreenShow,
    kSlotMenuScreenOnShowAgain,
    kSlotMenuScreenNextPage,
    kSlotMenuScreenPreviousPage,
    kMenuScreenSlotCount
};

// The notification coroutine's method name, the seconds of real time the navigation pauses when
// a screen shows and when it closes, and the texts the screen code logs.
constexpr const char* kMenuScreenNotifyRoutine = "NotifyAfterShow";
constexpr float kMenuScreenShowPause = 0.4f;
constexpr float kMenuScreenClosePause = 0.25f;
constexpr const char* kMenuScreenHookMissing = "MenuScreen: no object to hook a click on: ";
constexpr const char* kMenuScreenNoDefault = "MenuScreen: no default control on ";

struct MenuScreen_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* notifyObjectName;
    ManagedBool suspendNavigation;  // true from the constructor
    VexelEngine::GameObject_Instance* defaultControl;
    ManagedString* pendingNotifyName;
    ManagedBool covered;  // hidden by the menu root while a screen pushed over it replaces it
};

extern ManagedClassRecord MenuScreen_Class;
extern ManagedClassRecord PlainMenuScreen_Class;
extern ManagedClassRecord ControlsScreen_Class;
extern ManagedClassRecord EmptyMenuScreen_Class;

void MenuScreen_ctor(MenuScreen_Instance* self, const MethodRecord* method);
// Through the virtual table.
VexelEngine::GameObject_Instance* MenuScreen_GetDefaultControl(MenuScreen_Instance* self);
void MenuScreen_Show(MenuScreen_Instance* self);
// The base forms, for overrides that call them.
VexelEngine::GameObject_Instance* MenuScreen_GetDefaultControlBase(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_ShowBase(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_Push(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_Close(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_SelectDefaultControl(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_RememberSelection(MenuScreen_Instance* self, VexelEngine::GameObject_Instance* selected, const MethodRecord* method);
void MenuScreen_FocusIfActive(MenuScreen_Instance* self, const MethodRecord* method);
void MenuScreen_HideUnlessTop(MenuScreen_Instance* self, const MethodRecord* method);
ManagedObjectHeader* MenuScreen_NotifyAfterShow(MenuScreen_Instance* self, const MethodRecord* method);
// The session (null when there is none) and its craft (null outside a run).
VexelEngine::MonoBehaviour_Instance* MenuScreen_GetSession(void*, const MethodRecord* method);
VexelEngine::Component_Instance* MenuScreen_GetCraft(void*, const MethodRecord* method);
// Appends the handler (a KitEventListener/ClickDelegate) to the named object's click delegate.
void MenuScreen_HookClick(void*, ManagedString* objectName, ManagedDelegate* handler, const MethodRecord* method);
// Sets (replaces) the object's click delegate with the screen's method.
void MenuScreen_SetClick(VexelEngine::GameObject_Instance* button, ManagedObjectHeader* target, const MethodRecord* method);

void PlainMenuScreen_Deactivate(MenuScreen_Instance* self, const MethodRecord* method);

// Helpers of the screen code: the object of a behaviour, active in the hierarchy.
inline bool MenuObjectActive(VexelEngine::GameObject_Instance* gameObject)
{
    return WidgetKit::Alive(gameObject) && VexelEngine::GameObject_get_activeInHierarchy(gameObject, nullptr) != 0;
}
inline void MenuSetActive(VexelEngine::GameObject_Instance* gameObject, bool on)
{
    if (WidgetKit::Alive(gameObject))
        VexelEngine::GameObject_SetActive(gameObject, on ? 1 : 0, nullptr);
}
inline VexelEngine::GameObject_Instance* MenuScreenObject(VexelEngine::MonoBehaviour_Instance* screen)
{
    return WidgetKit::Alive(screen) ? WidgetKit::GameObjectOf(screen) : nullptr;
}

void DefineMenuScreenClasses(ManagedImage* image);
