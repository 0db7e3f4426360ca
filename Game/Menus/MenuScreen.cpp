#include "Game/Menus/MenuScreen.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord MenuScreen_Class;
ManagedClassRecord PlainMenuScreen_Class;
ManagedClassRecord ControlsScreen_Class;
ManagedClassRecord EmptyMenuScreen_Class;

namespace
{
    ManagedClassRecord s_Notify_Class;

    // NotifyAfterShow: two frames, then the click on the name copied at the show.
    struct NotifyRoutine : ManagedObjectHeader
    {
        MenuScreen_Instance* screen;
        int32_t state;
    };

    ManagedBool Notify_MoveNext(NotifyRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state < 2)
        {
            ++self->state;
            return 1;
        }
        if (self->state++ == 2 && WidgetKit::Alive(self->screen))
            MenuHub_SendMessageToObject(nullptr, self->screen->pendingNotifyName, nullptr);
        return 0;
    }
    ManagedObjectHeader* Notify_get_Current(NotifyRoutine*, const MethodRecord*) { return nullptr; }
    void Notify_Reset(NotifyRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void OnShowAgainBase(MenuScreen_Instance* self, const MethodRecord*) { NullCheck(self); }
    void PageBase(MenuScreen_Instance* self, const MethodRecord*) { NullCheck(self); }
    void ShowVirtual(MenuScreen_Instance* self, const MethodRecord*) { MenuScreen_ShowBase(self, nullptr); }

    bool IsEmpty(ManagedString* text) { return text == nullptr || text->length == 0; }

    void RestartPause(float seconds)
    {
        if (MenuHub_Instance* hub = MenuHub_GetInstance(nullptr, nullptr); WidgetKit::Alive(hub))
            MenuHub_RestartNamedCoroutine(hub, seconds, nullptr);
    }

    ManagedClassRecord* const s_ObjectParam[] = {&GameObject_Class};
    ManagedClassRecord* const s_HookParams[] = {&::String_Class, &KitClickDelegate_Class};
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_GetDefaultControl = MakeMethod<&MenuScreen_GetDefaultControlBase>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_Show = MakeMethod<&ShowVirtual>("Show", kMethodVirtual);
    MethodRecord s_OnShowAgain = MakeMethod<&OnShowAgainBase>("OnShowAgain", kMethodVirtual);
    MethodRecord s_NextPage = MakeMethod<&PageBase>("NextPage", kMethodVirtual);
    MethodRecord s_PreviousPage = MakeMethod<&PageBase>("PreviousPage", kMethodVirtual);
    MethodRecord s_Methods[] = {
        MakeMethod<&MenuScreen_Push>("Push"),
        MakeMethod<&MenuScreen_Close>("Close"),
        MakeMethod<&MenuScreen_SelectDefaultControl>("SelectDefaultControl"),
        WithParameterClasses(MakeMethod<&MenuScreen_RememberSelection>("RememberSelection"), s_ObjectParam),
        MakeMethod<&MenuScreen_FocusIfActive>("FocusIfActive"),
        MakeMethod<&MenuScreen_HideUnlessTop>("HideUnlessTop"),
        MakeMethod<&MenuScreen_NotifyAfterShow>(kMenuScreenNotifyRoutine, 0, &IEnumerator_Class),
        MakeMethod<&MenuScreen_GetSession>("GetSession", kMethodStatic, &MonoBehaviour_Class),
        MakeMethod<&MenuScreen_GetCraft>("GetCraft", kMethodStatic, &Component_Class),
        WithParameterClasses(MakeMethod<&MenuScreen_HookClick>("HookClick", kMethodStatic), s_HookParams),
    };
    MethodRecord s_Deactivate = MakeMethod<&PlainMenuScreen_Deactivate>("Deactivate");
    // Each class runs its own constructor only: the derived screens carry the base's.
    MethodRecord s_DerivedCtors[3] = {MakeMethod<&MenuScreen_ctor>(".ctor"), MakeMethod<&MenuScreen_ctor>(".ctor"), MakeMethod<&MenuScreen_ctor>(".ctor")};
    MethodRecord s_NotifyMoveNext = MakeMethod<&Notify_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_NotifyCurrent = MakeMethod<&Notify_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_NotifyReset = MakeMethod<&Notify_Reset>("Reset", kMethodVirtual);
}

void MenuScreen_ctor(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_ctor(self, nullptr);
    self->suspendNavigation = 1;
    self->notifyObjectName = Game::Text("");
    self->pendingNotifyName = Game::Text("");
}

GameObject_Instance* MenuScreen_GetDefaultControl(MenuScreen_Instance* self)
{
    return VirtualCall<GameObject_Instance*>(kSlotMenuScreenGetDefaultControl, self);
}

void MenuScreen_Show(MenuScreen_Instance* self) { VirtualCall<void>(kSlotMenuScreenShow, self); }

GameObject_Instance* MenuScreen_GetDefaultControlBase(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::LogWarning(kMenuScreenNoDefault + Game::Utf8(Object_get_name(WidgetKit::GameObjectOf(self), nullptr)));
    return nullptr;
}

void MenuScreen_ShowBase(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* object = WidgetKit::GameObjectOf(self);
    if (GameObject_get_activeSelf(object, nullptr) != 0)
        VirtualCall<void>(kSlotMenuScreenOnShowAgain, self);
    GameObject_SetActive(object, 1, nullptr);
    if (IsEmpty(self->notifyObjectName))
        return;
    if (self->suspendNavigation != 0)
        RestartPause(kMenuScreenShowPause);
    // A screen with a notification name fades in from its panel's alpha 0.
    KitPanel_Instance* panel = WidgetKit::FindComponent<KitPanel_Instance>(object, &KitPanel_Class);
    NullCheck(panel);
    KitPanel_set_alpha(panel, 0.0f, nullptr);
    self->pendingNotifyName = self->notifyObjectName;
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kMenuScreenNotifyRoutine), nullptr);
    MonoBehaviour_StartCoroutine_Name(self, Game::Text(kMenuScreenNotifyRoutine), nullptr);
}

void MenuScreen_Push(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    MenuHub_ShowScreen(nullptr, self, 1, nullptr);
}

void MenuScreen_Close(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->suspendNavigation != 0)
        RestartPause(kMenuScreenClosePause);
    MenuHub_ShowScreen(nullptr, self, 0, nullptr);
}

void MenuScreen_SelectDefaultControl(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (UICameraStatics()->controlScheme == kKitSchemeTouch)
        return;
    // A screen's own default control comes first: asking the override then would warn for nothing.
    if (WidgetKit::Alive(self->defaultControl))
    {
        MenuHub_SelectObject(nullptr, self->defaultControl, nullptr);
        return;
    }
    GameObject_Instance* candidate = MenuScreen_GetDefaultControl(self);
    // Without a control of its own the screen leaves nothing selected (a notice box has none).
    const bool usable = WidgetKit::Alive(candidate) && MenuObjectActive(WidgetKit::GameObjectOf(self));
    MenuHub_SelectObject(nullptr, usable ? candidate : nullptr, nullptr);
}

void MenuScreen_RememberSelection(MenuScreen_Instance* self, GameObject_Instance* selected, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(selected) || Transform_IsChildOf(WidgetKit::TransformOf(selected), WidgetKit::TransformOf(self), nullptr) != 0)
        self->defaultControl = selected;
}

void MenuScreen_FocusIfActive(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (MenuObjectActive(WidgetKit::GameObjectOf(self)))
        MenuScreen_SelectDefaultControl(self, nullptr);
}

void MenuScreen_HideUnlessTop(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (MenuHub_GetTopScreen(nullptr, nullptr) != self)
        GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

ManagedObjectHeader* MenuScreen_NotifyAfterShow(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    auto* routine = static_cast<NotifyRoutine*>(NewManagedObject(&s_Notify_Class));
    routine->screen = self;
    return routine;
}

MonoBehaviour_Instance* MenuScreen_GetSession(void*, const MethodRecord*) { return GameSession_GetInstance(nullptr, nullptr); }

Component_Instance* MenuScreen_GetCraft(void*, const MethodRecord*)
{
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    return WidgetKit::Alive(session) ? session->craft : nullptr;
}

void MenuScreen_HookClick(void*, ManagedString* objectName, ManagedDelegate* handler, const MethodRecord*)
{
    GameObject_Instance* object = GameObject_Find(nullptr, objectName, nullptr);
    if (!WidgetKit::Alive(object))
    {
        Game::LogError(kMenuScreenHookMissing + Game::Utf8(objectName));
        return;
    }
    KitEventListener_Instance* listener = KitEventListener_Get(nullptr, object, nullptr);
    listener->onClick = DelegateCombine(listener->onClick, handler);
}

void MenuScreen_SetClick(GameObject_Instance* button, ManagedObjectHeader* target, const MethodRecord* method)
{
    if (KitEventListener_Instance* listener = KitEventListener_Get(nullptr, button, nullptr))
        listener->onClick = NewKitClickDelegate(target, method);
}

void PlainMenuScreen_Deactivate(MenuScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
}

void DefineMenuScreenClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Notify_Class, "", "MenuScreen/<NotifyAfterShow>", &::Object_Class, sizeof(NotifyRoutine))
        .Sealed()
        .Field("screen", offsetof(NotifyRoutine, screen), kTypeClass, &MenuScreen_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_NotifyMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_NotifyCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_NotifyReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = MenuScreen_Instance;
    ManagedClassBuilder builder(image, MenuScreen_Class, "", "MenuScreen", &MonoBehaviour_Class, sizeof(T));
    builder.Field("notifyObjectName", offsetof(T, notifyObjectName), kTypeString, &::String_Class)
        .Field("suspendNavigation", offsetof(T, suspendNavigation), kTypeBoolean, &::Boolean_Class)
        .Field("defaultControl", offsetof(T, defaultControl), kTypeClass, &GameObject_Class)
        .Field("pendingNotifyName", offsetof(T, pendingNotifyName), kTypeString, &::String_Class, kFieldAttrPrivate)
        .Field("covered", offsetof(T, covered), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl)
        .Virtual(kSlotMenuScreenShow, s_Show)
        .Virtual(kSlotMenuScreenOnShowAgain, s_OnShowAgain)
        .Virtual(kSlotMenuScreenNextPage, s_NextPage)
        .Virtual(kSlotMenuScreenPreviousPage, s_PreviousPage);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
    ManagedClassBuilder(image, PlainMenuScreen_Class, "", "PlainMenuScreen", &MenuScreen_Class, sizeof(T)).Method(s_DerivedCtors[0]).Method(s_Deactivate);
    ManagedClassBuilder(image, ControlsScreen_Class, "", "ControlsScreen", &PlainMenuScreen_Class, sizeof(T)).Method(s_DerivedCtors[1]);
    ManagedClassBuilder(image, EmptyMenuScreen_Class, "", "EmptyMenuScreen", &MenuScreen_Class, sizeof(T)).Method(s_DerivedCtors[2]);
}
