// BytesToColor32: raw bytes as 32-bit colours, four bytes (red, green, blue, alpha) a colour;
// trailing bytes that fill no colour are dropped.
#pragma once
#include "Game/GameScript.h"
#include "ScriptApi/Math/Color.h"

extern ManagedClassRecord BytesToColor32_Class;

// A Color32[] of length / 4; null bytes raise the class library's ArgumentNullException.
ManagedArray* BytesToColor32_Convert(void*, ManagedArray* bytes, const MethodRecord* method);

void DefineBytesToColor32Class(ManagedImage* image);
