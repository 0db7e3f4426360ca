// LocalizedLabel: keeps the kit label next to it on the text table's entry of its key. It listens
// to TextTable::TextsChanged from its start until it is destroyed (a destroyed label is never
// called again); the first text arrives with the table's next load or refresh.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kLocalizedLabelFallback = "???";

struct LocalizedLabel_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedString* key;           // empty by default
    ManagedObjectHeader* label;   // the kit's UILabel
    ManagedDelegate* refresh;     // the UiCallback subscribed to TextsChanged, null when none
};

extern ManagedClassRecord LocalizedLabel_Class;

void LocalizedLabel_Start(LocalizedLabel_Instance* self, const MethodRecord* method);
void LocalizedLabel_OnDestroy(LocalizedLabel_Instance* self, const MethodRecord* method);
// With a key: the table's text (no warning) or kLocalizedLabelFallback, into the label.
void LocalizedLabel_Refresh(LocalizedLabel_Instance* self, const MethodRecord* method);

void DefineLocalizedLabelClass(ManagedImage* image);
