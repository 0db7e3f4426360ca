// TextStep: shows its text and subtext as floating world texts of the craft at the owner object,
// each parented to the owner so that it moves with it. Nothing is shown without a craft.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kTextStepNoOwnerMessage = "TextStep: the owner object is gone; no text is shown.";

struct TextStep_Instance : Step_Instance
{
    ManagedString* text;     // "text", empty
    ManagedString* subtext;  // "subtext", empty
};

extern ManagedClassRecord TextStep_Class;

void DefineTextStepClass(ManagedImage* image);
