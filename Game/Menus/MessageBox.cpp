#include "Game/Menus/MessageBox.h"
#include "Game/Core/MenuHub.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitEventListener.h"
#include "Platform/WidgetKit/KitLayout.h"
#include "Platform/WidgetKit/KitWidgets.h"

using namespace VexelEngine;

ManagedClassRecord MessageBox_Class;
ManagedClassRecord MessageBoxTextCheck_Class;

namespace
{
    // A1 = 0, A2 = 1, C1 = 2, C2 = 3 in kMessageBoxCaptions.
    const MessageBoxKindRow s_Kinds[7] = {
        {true, false, false, 0, -1, false},  // 0: A
        {true, true, false, 0, -1, false},   // 1: A, B
        {true, false, true, 1, 2, true},     // 2: A, C
        {true, true, true, 1, 2, true},      // 3: A, C, B
        {true, true, true, 1, 3, true},      // 4: A, C, B
        {false, true, false, -1, -1, false}, // 5: B
        {false, false, false, -1, -1, false},// 6: none, a notice only code closes
    };

    ManagedString* TextCheck_Invoke(ManagedDelegate* self, ManagedString* text, const MethodRecord*) { return InvokeDelegate<ManagedString*>(self, text); }

    KitKeyNavigation_Instance* Navigation(GameObject_Instance* button)
    {
        return WidgetKit::FindComponent<KitKeyNavigation_Instance>(button, &KitKeyNavigation_Class);
    }

    void SetCaption(GameObject_Instance* button, int32_t caption)
    {
        if (!WidgetKit::Alive(button) || caption < 0)
            return;
        Component_Instance* label = GameObject_GetComponentInChildren(button, TypeFromHandle(&UILabel_Class), 1, nullptr);
        if (auto* text = static_cast<UILabel_Instance*>(IsInst(label, &UILabel_Class)))
            UILabel_set_text(text, Game::Text(kMessageBoxCaptions[caption]), nullptr);
    }

    void Link(GameObject_Instance* from, GameObject_Instance* to, bool right)
    {
        if (KitKeyNavigation_Instance* navigation = Navigation(from))
            (right ? navigation->onRight : navigation->onLeft) = to;
    }

    void ShowLabel(UILabel_Instance* label, bool on)
    {
        if (WidgetKit::Alive(label))
            GameObject_SetActive(WidgetKit::GameObjectOf(label), on ? 1 : 0, nullptr);
    }

    void Run(ManagedDelegate* action)
    {
        if (action != nullptr)
            UiCallback_Invoke(action, nullptr);
    }

    // Every button closes the box first: it leaves the stack and the screen below takes the focus.
    void Close(MessageBox_Instance* self)
    {
        GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
        MenuScreen_Close(self, nullptr);
    }

    GameObject_Instance* GetDefaultControl(MessageBox_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        if (MenuObjectActive(self->buttonA))
            return self->buttonA;
        return MenuObjectActive(self->buttonB) ? self->buttonB : nullptr;
    }

    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_ShowParams[] = {&::String_Class, &::String_Class, &::Int32_Class, &UiCallback_Class, &UiCallback_Class, &UiCallback_Class};
    ManagedClassRecord* const s_InputParams[] = {&::String_Class, &::String_Class, &::Int32_Class, &MessageBoxTextCheck_Class, &UiCallback_Class};
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_CheckInvoke = WithParameterClasses(MakeMethod<&TextCheck_Invoke>("Invoke", kMethodVirtual, &::String_Class), s_Text);
    MethodRecord s_GetDefaultControl = MakeMethod<&GetDefaultControl>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_ButtonA = WithParameterClasses(MakeMethod<&MessageBox_OnButtonA>("OnButtonA"), s_Sender);
    MethodRecord s_ButtonB = WithParameterClasses(MakeMethod<&MessageBox_OnButtonB>("OnButtonB"), s_Sender);
    MethodRecord s_ButtonC = WithParameterClasses(MakeMethod<&MessageBox_OnButtonC>("OnButtonC"), s_Sender);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&MessageBox_Show>("Show"), s_ShowParams),
        WithParameterClasses(MakeMethod<&MessageBox_ShowInput>("ShowInput"), s_InputParams),
    };
}

const MessageBoxKindRow& MessageBoxKindOf(int32_t kind) { return s_Kinds[kind >= 0 && kind <= 6 ? kind : 0]; }

ManagedDelegate* NewMessageBoxTextCheck(ManagedObjectHeader* target, const MethodRecord* method) { return NewDelegate(&MessageBoxTextCheck_Class, target, method); }

void MessageBox_Show(MessageBox_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* actionA, ManagedDelegate* actionB,
                     ManagedDelegate* actionC, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kMessageBoxLogPrefix + Game::Utf8(title) + kMessageBoxLogSeparator + Game::Utf8(text));
    GameObject_Instance* object = WidgetKit::GameObjectOf(self);
    // A box shown over an open one is set up afresh.
    if (GameObject_get_activeInHierarchy(object, nullptr) != 0)
        GameObject_SetActive(object, 0, nullptr);
    if (WidgetKit::Alive(self->titleLabel))
        UILabel_set_text(self->titleLabel, title, nullptr);
    if (WidgetKit::Alive(self->textLabel))
        UILabel_set_text(self->textLabel, text, nullptr);
    const MessageBoxKindRow& row = MessageBoxKindOf(kind);
    self->kind = kind;
    MenuSetActive(self->buttonA, row.showA);
    MenuSetActive(self->buttonB, row.showB);
    MenuSetActive(self->buttonC, row.showC);
    GameObject_SetActive(object, 1, nullptr);
    MenuScreen_SetClick(self->buttonA, self, &s_ButtonA);
    MenuScreen_SetClick(self->buttonB, self, &s_ButtonB);
    MenuScreen_SetClick(self->buttonC, self, &s_ButtonC);
    if (row.throughC)
    {
        SetCaption(self->buttonA, row.captionA);
        Link(self->buttonA, self->buttonC, true);
        Link(self->buttonC, self->buttonA, false);
        Link(self->buttonC, self->buttonB, true);
        Link(self->buttonB, self->buttonC, false);
    }
    else
    {
        if (row.showA)
        {
            SetCaption(self->buttonA, row.captionA);
            Link(self->buttonA, self->buttonB, true);
        }
        if (row.showB)
            Link(self->buttonB, self->buttonA, false);
    }
    if (row.showC)
        SetCaption(self->buttonC, row.captionC);
    if (WidgetKit::Alive(self->inputField))
        GameObject_SetActive(WidgetKit::GameObjectOf(self->inputField), 0, nullptr);
    ShowLabel(self->promptLabel, false);
    ShowLabel(self->textLabel, true);
    self->textCheck = nullptr;
    self->actionA = actionA;
    self->actionB = actionB;
    self->actionC = actionC;
    if (auto* grid = static_cast<KitGrid_Instance*>(IsInst(self->buttonLayout, &KitGrid_Class)))
        KitGrid_Reposition(grid, nullptr);
    else if (auto* table = static_cast<KitTable_Instance*>(IsInst(self->buttonLayout, &KitTable_Class)))
        KitTable_Reposition(table, nullptr);
    // Stacked once: a box shown again over itself only takes the focus again.
    if (MenuHub_GetTopScreen(nullptr, nullptr) == self)
        MenuScreen_SelectDefaultControl(self, nullptr);
    else
        MenuScreen_Push(self, nullptr);
}

void MessageBox_ShowInput(MessageBox_Instance* self, ManagedString* title, ManagedString* prompt, int32_t kind, ManagedDelegate* textCheck, ManagedDelegate* actionB,
                          const MethodRecord*)
{
    NullCheck(self);
    MessageBox_Show(self, title, prompt, kind, nullptr, actionB, nullptr, nullptr);
    // A new question starts with an empty field, not the answer typed into the last one.
    if (WidgetKit::Alive(self->inputField))
    {
        UIInput_set_value(self->inputField, Game::Text(""), nullptr);
        GameObject_SetActive(WidgetKit::GameObjectOf(self->inputField), 1, nullptr);
    }
    ShowLabel(self->promptLabel, true);
    ShowLabel(self->textLabel, false);
    if (WidgetKit::Alive(self->promptLabel))
        UILabel_set_text(self->promptLabel, prompt, nullptr);
    self->textCheck = textCheck;
}

void MessageBox_OnButtonA(MessageBox_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Close(self);
    ManagedDelegate* check = self->textCheck;
    if (check == nullptr)
    {
        Run(self->actionA);
        return;
    }
    ManagedString* typed = WidgetKit::Alive(self->inputField) ? UIInput_get_value(self->inputField, nullptr) : Game::Text("");
    ManagedString* answer = InvokeDelegate<ManagedString*>(check, typed);
    // The check opened another input box: that one stands.
    if (self->textCheck != check)
        return;
    if (answer == nullptr || answer->length == 0)
        return;
    // A refused text: the box comes back with the answer as its prompt, so the player sees why.
    ManagedString* title = WidgetKit::Alive(self->titleLabel) ? UILabel_get_text(self->titleLabel, nullptr) : nullptr;
    MessageBox_ShowInput(self, title, answer, self->kind, check, self->actionB, nullptr);
    // The refused text stays in the field to be corrected.
    if (WidgetKit::Alive(self->inputField))
        UIInput_set_value(self->inputField, typed, nullptr);
}

void MessageBox_OnButtonB(MessageBox_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Close(self);
    Run(self->actionB);
}

void MessageBox_OnButtonC(MessageBox_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    Close(self);
    Run(self->actionC);
}

void DefineMessageBoxClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, MessageBoxTextCheck_Class, "", "MessageBox/TextCheck", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_CheckInvoke);
    using T = MessageBox_Instance;
    ManagedClassBuilder builder(image, MessageBox_Class, "", "MessageBox", &MenuScreen_Class, sizeof(T));
    builder.Field("titleLabel", offsetof(T, titleLabel), kTypeClass, &UILabel_Class)
        .Field("textLabel", offsetof(T, textLabel), kTypeClass, &UILabel_Class)
        .Field("inputField", offsetof(T, inputField), kTypeClass, &UIInput_Class)
        .Field("promptLabel", offsetof(T, promptLabel), kTypeClass, &UILabel_Class)
        .Field("buttonA", offsetof(T, buttonA), kTypeClass, &GameObject_Class)
        .Field("buttonB", offsetof(T, buttonB), kTypeClass, &GameObject_Class)
        .Field("buttonC", offsetof(T, buttonC), kTypeClass, &GameObject_Class)
        .Field("buttonLayout", offsetof(T, buttonLayout), kTypeClass, &MonoBehaviour_Class)
        .Field("textCheck", offsetof(T, textCheck), kTypeClass, &MessageBoxTextCheck_Class, kFieldAttrPrivate)
        .Field("actionA", offsetof(T, actionA), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("actionB", offsetof(T, actionB), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("actionC", offsetof(T, actionC), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(T, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_ButtonA)
        .Method(s_ButtonB)
        .Method(s_ButtonC)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_GetDefaultControl);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
