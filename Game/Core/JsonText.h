// JsonText: the game's entry to JSON: Parse (null for a null text, else JsonReader's value) and
// Write (JsonWriter's text).
#pragma once
#include "Game/GameScript.h"

extern ManagedClassRecord JsonText_Class;

ManagedObjectHeader* JsonText_Parse(void*, ManagedString* text, const MethodRecord* method);
ManagedString* JsonText_Write(void*, ManagedObjectHeader* value, const MethodRecord* method);

void DefineJsonTextClass(ManagedImage* image);
