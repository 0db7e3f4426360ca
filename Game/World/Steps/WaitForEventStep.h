// WaitForEventStep: runs another event (found once by path and kept in the record) again and again
// on the owner, waiting for each run, until its EndCondition holds: Count (0) more runs than the
// parameter, Time (1) more seconds than the parameter, Distance (2) the craft more than the
// parameter past the owner. Without an event it waits one frame.
#pragma once
#include "Game/World/Steps/Step.h"

enum EndCondition : int32_t
{
    kEndCount = 0,
    kEndTime = 1,
    kEndDistance = 2
};

struct WaitForEventStep_Instance : Step_Instance
{
    ManagedString* event;        // "event", empty
    int32_t endCondition;        // "endCondition", Count
    float endConditionParm;      // "endConditionParm", 0
    Step_Instance* cachedEvent;  // not stored
};

extern ManagedClassRecord WaitForEventStep_Class;
extern ManagedClassRecord EndCondition_Class;

void DefineWaitForEventStepClasses(ManagedImage* image);
