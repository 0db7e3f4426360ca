// HintMessages: the game's three hints (0 steering, 1 jumping, 2 pausing), shown through the
// session's craft as its display message. Main thread only.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kHintSteerText = "Tilt or tap either side to steer";
constexpr const char* kHintPauseText = "Tap pause to take a breath";

extern ManagedClassRecord HintMessages_Class;

// Kind 0 and 2 fixed texts, kind 1 the text table's jump hint; any other kind, or no craft, shows
// nothing. Priority 0, no blink, 3 s.
void HintMessages_Show(void*, int32_t kind, const MethodRecord* method);

void DefineHintMessagesClass(ManagedImage* image);
