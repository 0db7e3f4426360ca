// StepCondition: one test of a game-session variable against a value, and CompareOp, its
// comparison (Less 0, LessOrEqual 1, Equal 2, Greater 3, GreaterOrEqual 4).
#pragma once
#include "Game/GameScript.h"

enum CompareOp : int32_t
{
    kCompareLess = 0,
    kCompareLessOrEqual = 1,
    kCompareEqual = 2,
    kCompareGreater = 3,
    kCompareGreaterOrEqual = 4
};

struct StepCondition_Instance : ManagedObjectHeader
{
    ManagedString* key;  // empty
    int32_t op;          // Greater
    float value;         // 0
};

extern ManagedClassRecord StepCondition_Class;
extern ManagedClassRecord CompareOp_Class;

StepCondition_Instance* NewStepCondition(const char* key, int32_t op, float value);
// False when the session has no such variable or it does not hold a float, or op is not a member;
// else variable op value (floats compared exactly).
ManagedBool StepCondition_Evaluate(StepCondition_Instance* self, const MethodRecord* method);

void DefineStepConditionClasses(ManagedImage* image);
