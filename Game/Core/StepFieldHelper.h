// StepFieldHelper: the label the step editor shows for an enumeration value: its member's
// description when the member has one, else the member's name.
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord StepFieldHelper_Class;

// Null for a value no member of its enumeration has; a null value raises ArgumentNullException.
ManagedString* StepFieldHelper_GetEnumLabel(void*, ManagedObjectHeader* value, const MethodRecord* method);

void DefineStepFieldHelperClass(ManagedImage* image);
