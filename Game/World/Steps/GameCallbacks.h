// The two callback types through which menus and editor windows report a button press
// (UiCallback: no argument) and a slider value (FloatCallback: one float). Either holds a chain of
// targets, run in the order they were added; the asynchronous begin and end forms are the class
// library's.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord UiCallback_Class;
extern ManagedClassRecord FloatCallback_Class;

void UiCallback_Invoke(ManagedDelegate* self, const MethodRecord* method);
void FloatCallback_Invoke(ManagedDelegate* self, float value, const MethodRecord* method);

void DefineGameCallbackClasses(ManagedImage* image);
