// TextInputScreen: a modal screen with two texts and one input field. Its submit hands the first
// text and the typed text to the opener's handler, which answers later through the completion
// action (the screen closes) or the failure callback (the status label shows the text and the
// screen stays for another try); it also cancels and opens a fixed link.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UIInput_Instance;

constexpr const char* kTextInputStatusName = "TextInputStatus";
constexpr const char* kTextInputFirstName = "TextInputFirst";
constexpr const char* kTextInputSecondName = "TextInputSecond";
constexpr const char* kTextInputClosedName = "TextInputClosed";
constexpr const char* kTextInputInitialStatus = "";
constexpr const char* kTextInputWorkingStatus = "Working...";
constexpr const char* kTextInputShowLog = "TextInputScreen: shown";
constexpr const char* kTextInputCloseLog = "TextInputScreen: closed";
constexpr const char* kTextInputMissingHandlers = "TextInputScreen: a submit handler and a cancel action are needed";
constexpr const char* kTextInputLink = "https://vexel.invalid/help";

struct TextInputScreen_Instance : MenuScreen_Instance
{
    VexelEngine::GameObject_Instance* unusedReference;
    VexelEngine::GameObject_Instance* primaryButton;
    VexelEngine::GameObject_Instance* secondaryButton;
    VexelEngine::GameObject_Instance* linkButton;
    ManagedDelegate* submitHandler;  // TextInputScreen/SubmitHandler
    ManagedDelegate* cancelAction;   // UiCallback
    UIInput_Instance* inputField;
};

struct TextInputScreen_Statics
{
    ManagedDelegate* failureCallback;  // TextInputScreen/FailureCallback on SetStatus, made once
};

extern ManagedClassRecord TextInputScreen_Class;
// (first text, typed text, completion UiCallback, failure callback (text)).
extern ManagedClassRecord TextInputSubmitHandler_Class;
extern ManagedClassRecord TextInputFailureCallback_Class;

void TextInputScreen_Show(TextInputScreen_Instance* self, ManagedString* first, ManagedString* second, ManagedDelegate* submitHandler, ManagedDelegate* cancelAction,
                          const MethodRecord* method);
void TextInputScreen_Submit(TextInputScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void TextInputScreen_Cancel(TextInputScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void TextInputScreen_OpenLink(TextInputScreen_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void TextInputScreen_Close(TextInputScreen_Instance* self, const MethodRecord* method);
void TextInputScreen_SetStatus(void*, ManagedString* text, const MethodRecord* method);
void TextInputScreen_SuspendNavigation(TextInputScreen_Instance* self, const MethodRecord* method);
void ResetTextInputScreenStatics();

void DefineTextInputScreenClasses(ManagedImage* image);
