#include "Game/Menus/TextInputScreen.h"
#include "Game/Core/ScreenController.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/MenuHub.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/WidgetKit/KitControls.h"
#include "Platform/WidgetKit/KitWidgets.h"
#include "Platform/WidgetKit/UICamera.h"
#include "ScriptApi/Application/Application.h"

using namespace VexelEngine;

ManagedClassRecord TextInputScreen_Class;
ManagedClassRecord TextInputSubmitHandler_Class;
ManagedClassRecord TextInputFailureCallback_Class;

namespace
{
    TextInputScreen_Statics* Statics() { return WidgetKit::StaticsOf<TextInputScreen_Statics>(TextInputScreen_Class); }

    void Submit_Invoke(ManagedDelegate* self, ManagedString* first, ManagedString* typed, ManagedDelegate* done, ManagedDelegate* failed, const MethodRecord*)
    {
        InvokeDelegate<void>(self, first, typed, done, failed);
    }
    void Failure_Invoke(ManagedDelegate* self, ManagedString* text, const MethodRecord*) { InvokeDelegate<void>(self, text); }

    UILabel_Instance* LabelNamed(const char* name)
    {
        GameObject_Instance* object = GameObject_Find(nullptr, Game::Text(name), nullptr);
        return WidgetKit::FindComponent<UILabel_Instance>(object, &UILabel_Class);
    }

    // The completion: the screen closes.
    void Complete(TextInputScreen_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
        MenuScreen_Close(self, nullptr);
    }

    void Open(TextInputScreen_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        MenuScreen_ShowBase(self, nullptr);
        if (MenuHub_GetTopScreen(nullptr, nullptr) != self)
            MenuScreen_Push(self, nullptr);
    }
    GameObject_Instance* DefaultControl(TextInputScreen_Instance* self, const MethodRecord*) { return NullCheck(self), self->primaryButton; }

    ManagedClassRecord* const s_Sender[] = {&GameObject_Class};
    ManagedClassRecord* const s_Text[] = {&::String_Class};
    ManagedClassRecord* const s_SubmitParams[] = {&::String_Class, &::String_Class, &UiCallback_Class, &TextInputFailureCallback_Class};
    ManagedClassRecord* const s_ShowParams[] = {&::String_Class, &::String_Class, &TextInputSubmitHandler_Class, &UiCallback_Class};
    MethodRecord s_SubmitInvoke = WithParameterClasses(MakeMethod<&Submit_Invoke>("Invoke", kMethodVirtual), s_SubmitParams);
    MethodRecord s_FailureInvoke = WithParameterClasses(MakeMethod<&Failure_Invoke>("Invoke", kMethodVirtual), s_Text);
    MethodRecord s_Ctor = MakeMethod<&MenuScreen_ctor>(".ctor");
    MethodRecord s_Complete = MakeMethod<&Complete>("Complete");
    MethodRecord s_Open = MakeMethod<&Open>("Open", kMethodVirtual);
    MethodRecord s_Default = MakeMethod<&DefaultControl>("GetDefaultControl", kMethodVirtual, &GameObject_Class);
    MethodRecord s_Submit = WithParameterClasses(MakeMethod<&TextInputScreen_Submit>("Submit"), s_Sender);
    MethodRecord s_Cancel = WithParameterClasses(MakeMethod<&TextInputScreen_Cancel>("Cancel"), s_Sender);
    MethodRecord s_OpenLink = WithParameterClasses(MakeMethod<&TextInputScreen_OpenLink>("OpenLink"), s_Sender);
    MethodRecord s_SetStatus = WithParameterClasses(MakeMethod<&TextInputScreen_SetStatus>("SetStatus", kMethodStatic), s_Text);
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&TextInputScreen_Show>("Show"), s_ShowParams),
        MakeMethod<&TextInputScreen_Close>("Close"),
        MakeMethod<&TextInputScreen_SuspendNavigation>("OnDisable"),
    };
}

void TextInputScreen_Show(TextInputScreen_Instance* self, ManagedString* first, ManagedString* second, ManagedDelegate* submitHandler, ManagedDelegate* cancelAction,
                          const MethodRecord*)
{
    NullCheck(self);
    if (submitHandler == nullptr || cancelAction == nullptr)
    {
        Game::LogError(kTextInputMissingHandlers);
        return;
    }
    Game::Log(kTextInputShowLog);
    MenuScreen_Show(self);
    UICameraStatics()->inputBlocked = 0;
    self->submitHandler = submitHandler;
    self->cancelAction = cancelAction;
    TextInputScreen_SetStatus(nullptr, Game::Text(kTextInputInitialStatus), nullptr);
    MenuScreen_SetClick(self->primaryButton, self, &s_Submit);
    MenuScreen_SetClick(self->secondaryButton, self, &s_Cancel);
    MenuScreen_SetClick(self->linkButton, self, &s_OpenLink);
    UILabel_Instance* firstLabel = LabelNamed(kTextInputFirstName);
    UILabel_Instance* secondLabel = LabelNamed(kTextInputSecondName);
    if (firstLabel != nullptr && secondLabel != nullptr)
    {
        UILabel_set_text(firstLabel, first, nullptr);
        UILabel_set_text(secondLabel, second, nullptr);
    }
    if (first != nullptr && second != nullptr && first->length > 0)
        TextInputScreen_Submit(self, nullptr, nullptr);
}

void TextInputScreen_Submit(TextInputScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    if (self->submitHandler == nullptr)
        return;
    UILabel_Instance* firstLabel = LabelNamed(kTextInputFirstName);
    ManagedString* first = firstLabel != nullptr ? UILabel_get_text(firstLabel, nullptr) : Game::Text("");
    ManagedString* typed = WidgetKit::Alive(self->inputField) ? UIInput_get_value(self->inputField, nullptr) : Game::Text("");
    TextInputScreen_SetStatus(nullptr, Game::Text(kTextInputWorkingStatus), nullptr);
    TextInputScreen_Statics* statics = Statics();
    if (statics->failureCallback == nullptr)
        statics->failureCallback = NewDelegate(&TextInputFailureCallback_Class, nullptr, &s_SetStatus);
    ManagedDelegate* done = NewDelegate(&UiCallback_Class, self, &s_Complete);
    InvokeDelegate<void>(self->submitHandler, first, typed, done, statics->failureCallback);
}

void TextInputScreen_Cancel(TextInputScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    TextInputScreen_Close(self, nullptr);
    if (self->cancelAction != nullptr)
        UiCallback_Invoke(self->cancelAction, nullptr);
}

void TextInputScreen_OpenLink(TextInputScreen_Instance* self, GameObject_Instance*, const MethodRecord*)
{
    NullCheck(self);
    ScreenController_OpenExternalLink(nullptr, Game::Text(kTextInputLink), nullptr);
}

void TextInputScreen_Close(TextInputScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    Game::Log(kTextInputCloseLog);
    MenuHub_SendMessageToObject(nullptr, Game::Text(kTextInputClosedName), nullptr);
    // Closing takes the screen away and off the stack.
    GameObject_SetActive(WidgetKit::GameObjectOf(self), 0, nullptr);
    MenuScreen_Close(self, nullptr);
}

void TextInputScreen_SetStatus(void*, ManagedString* text, const MethodRecord*)
{
    MenuHub_SetLabelTextByName(nullptr, Game::Text(kTextInputStatusName), text, nullptr);
}

void TextInputScreen_SuspendNavigation(TextInputScreen_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (GameSessionStatics()->isReady == 0)
        UICameraStatics()->inputBlocked = 1;
}

void ResetTextInputScreenStatics()
{
    if (TextInputScreen_Class.staticFields != nullptr)
        *Statics() = TextInputScreen_Statics{};
}

void DefineTextInputScreenClasses(ManagedImage* image)
{
    ManagedClassBuilder(image, TextInputSubmitHandler_Class, "", "TextInputScreen/SubmitHandler", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_SubmitInvoke);
    ManagedClassBuilder(image, TextInputFailureCallback_Class, "", "TextInputScreen/FailureCallback", &::MulticastDelegate_Class, sizeof(ManagedDelegate))
        .Delegate()
        .Sealed()
        .Method(s_FailureInvoke);
    using T = TextInputScreen_Instance;
    ManagedClassBuilder builder(image, TextInputScreen_Class, "", "TextInputScreen", &MenuScreen_Class, sizeof(T));
    builder.Field("unusedReference", offsetof(T, unusedReference), kTypeClass, &GameObject_Class)
        .Field("primaryButton", offsetof(T, primaryButton), kTypeClass, &GameObject_Class)
        .Field("secondaryButton", offsetof(T, secondaryButton), kTypeClass, &GameObject_Class)
        .Field("linkButton", offsetof(T, linkButton), kTypeClass, &GameObject_Class)
        .Field("submitHandler", offsetof(T, submitHandler), kTypeClass, &TextInputSubmitHandler_Class, kFieldAttrPrivate)
        .Field("cancelAction", offsetof(T, cancelAction), kTypeClass, &UiCallback_Class, kFieldAttrPrivate)
        .Field("inputField", offsetof(T, inputField), kTypeClass, &UIInput_Class)
        .StaticField("failureCallback", offsetof(TextInputScreen_Statics, failureCallback), kTypeClass, &TextInputFailureCallback_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(TextInputScreen_Statics))
        .Method(s_Ctor)
        .Method(s_Complete)
        .Method(s_Submit)
        .Method(s_Cancel)
        .Method(s_OpenLink)
        .Method(s_SetStatus)
        .Virtual(kSlotMenuScreenGetDefaultControl, s_Default)
        .Virtual(kSlotMenuScreenShow, s_Open);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
