// AnalyticsTracker: the game's analytics hooks. They record and send nothing: the user id is kept,
// events and screens have no effect.
#pragma once
#include "Game/GameScript.h"

struct AnalyticsTracker_Statics
{
    ManagedString* userId;  // empty until set
    ManagedBool enabled;    // set by the game session's analytics switch
};

extern ManagedClassRecord AnalyticsTracker_Class;

AnalyticsTracker_Statics* AnalyticsTrackerStatics();

void AnalyticsTracker_SetUserId(void*, ManagedString* userId, const MethodRecord* method);
// value -1: none.
void AnalyticsTracker_LogEvent(void*, ManagedString* category, ManagedString* action, ManagedString* label, int32_t value, const MethodRecord* method);
void AnalyticsTracker_LogScreen(void*, ManagedString* text, const MethodRecord* method);

// A fresh run's statics: the empty user id.
void ResetAnalyticsTrackerStatics();

void DefineAnalyticsTrackerClass(ManagedImage* image);
