// The two callback types through which the game hears the platform services' answers:
// PlatformTextCallback (a failure's message) and PlatformResultCallback (a result record, here a
// DailyChallengeInfo, and a flag the implementation passes as false).
#pragma once
#include "Game/Services/DailyChallengeInfo.h"

extern ManagedClassRecord PlatformTextCallback_Class;
extern ManagedClassRecord PlatformResultCallback_Class;

void PlatformTextCallback_Invoke(ManagedDelegate* self, ManagedString* message, const MethodRecord* method);
void PlatformResultCallback_Invoke(ManagedDelegate* self, DailyChallengeInfo_Instance* result, ManagedBool flag, const MethodRecord* method);

void DefinePlatformCallbackClasses(ManagedImage* image);
