// MessageBox: the game's one modal dialog, a menu screen with a title, a text (or a prompt with a
// text field and its text check) and up to three buttons chosen by the kind (MessageBoxKind, one
// table), each running its optional action after closing the box.
#pragma once
#include "Game/Menus/MenuScreen.h"

struct UILabel_Instance;
struct UIInput_Instance;

// What a kind shows: the three buttons, A's and C's captions (-1: untouched) and whether the
// row runs A, C, B (else A, B).
struct MessageBoxKindRow
{
    bool showA;
    bool showB;
    bool showC;
    int32_t captionA;
    int32_t captionC;
    bool throughC;
};
// The row of the kind; a kind outside 0..6 is kind 0.
const MessageBoxKindRow& MessageBoxKindOf(int32_t kind);

// The four captions and the log line's prefix and separator.
constexpr const char* kMessageBoxCaptions[4] = {"OK", "Yes", "No", "Later"};
constexpr const char* kMessageBoxLogPrefix = "MessageBox: ";
constexpr const char* kMessageBoxLogSeparator = " | ";

struct MessageBox_Instance : MenuScreen_Instance
{
    UILabel_Instance* titleLabel;
    UILabel_Instance* textLabel;
    UIInput_Instance* inputField;
    UILabel_Instance* promptLabel;
    VexelEngine::GameObject_Instance* buttonA;
    VexelEngine::GameObject_Instance* buttonB;
    VexelEngine::GameObject_Instance* buttonC;
    VexelEngine::MonoBehaviour_Instance* buttonLayout;  // KitGrid or KitTable
    ManagedDelegate* textCheck;                         // MessageBox/TextCheck
    ManagedDelegate* actionA;                           // UiCallback
    ManagedDelegate* actionB;
    ManagedDelegate* actionC;
    int32_t kind;                                       // of the last show, for the shown-again answer
};

extern ManagedClassRecord MessageBox_Class;
extern ManagedClassRecord MessageBoxTextCheck_Class;

void MessageBox_Show(MessageBox_Instance* self, ManagedString* title, ManagedString* text, int32_t kind, ManagedDelegate* actionA, ManagedDelegate* actionB,
                     ManagedDelegate* actionC, const MethodRecord* method);
void MessageBox_ShowInput(MessageBox_Instance* self, ManagedString* title, ManagedString* prompt, int32_t kind, ManagedDelegate* textCheck,
                          ManagedDelegate* actionB, const MethodRecord* method);
void MessageBox_OnButtonA(MessageBox_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MessageBox_OnButtonB(MessageBox_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
void MessageBox_OnButtonC(MessageBox_Instance* self, VexelEngine::GameObject_Instance* sender, const MethodRecord* method);
// A TextCheck on a method (target null for a static one).
ManagedDelegate* NewMessageBoxTextCheck(ManagedObjectHeader* target, const MethodRecord* method);

void DefineMessageBoxClasses(ManagedImage* image);
