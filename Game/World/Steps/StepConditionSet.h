// StepConditionSet: the conditions that gate a step, combined by ConditionMode (All 0, Any 1).
#pragma once
#include "Game/World/Steps/StepCondition.h"

enum ConditionMode : int32_t
{
    kConditionAll = 0,
    kConditionAny = 1
};

struct StepConditionSet_Instance : ManagedObjectHeader
{
    ManagedList* conditions;  // List<StepCondition>
    int32_t mode;             // All
};

extern ManagedClassRecord StepConditionSet_Class;
extern ManagedClassRecord ConditionMode_Class;

StepConditionSet_Instance* NewStepConditionSet(int32_t mode);
// All: false at the first failing condition, else true. Any (and any other mode): true at the
// first passing condition, else false.
ManagedBool StepConditionSet_Evaluate(StepConditionSet_Instance* self, const MethodRecord* method);

void DefineStepConditionSetClasses(ManagedImage* image);
