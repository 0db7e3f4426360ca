// DelayStep: waits by DelayType: Time (0) the delay in seconds; Distance (1) until the craft's lead
// is less than delayTime units short of the owner (tested at once and then each frame); ArrivalTime
// (2) until the craft would reach the owner within delayTime seconds at its cruise limit (at once
// without a craft). Any other type ends at once.
#pragma once
#include "Game/World/Steps/Step.h"

enum DelayType : int32_t
{
    kDelayTime = 0,
    kDelayDistance = 1,
    kDelayArrivalTime = 2
};

struct DelayStep_Instance : Step_Instance
{
    float delayTime;    // "delayTime", 0
    int32_t delayType;  // "delayType", Time
};

extern ManagedClassRecord DelayStep_Class;
extern ManagedClassRecord DelayType_Class;

void DefineDelayStepClasses(ManagedImage* image);
