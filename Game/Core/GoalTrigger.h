// GoalTrigger: a pooled world object that counts statistic 23 once when the craft passes through
// it (through the craft's report, PlayerCraft::ReportTriggerGoal); every contact, by any collider,
// clears the flag again 3 s later.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"

constexpr int32_t kGoalTriggerStatistic = 23;
constexpr float kGoalTriggerResetSeconds = 3.0f;

struct GoalTrigger_Instance : SpawnedObject_Instance
{
    ManagedBool triggered;
    VexelEngine::WaitForSeconds_Instance* resetWait;  // made once, 3 s
};

extern ManagedClassRecord GoalTrigger_Class;

void GoalTrigger_OnTriggerEnter(GoalTrigger_Instance* self, VexelEngine::Component_Instance* other, const MethodRecord* method);
void GoalTrigger_ResetTrigger(GoalTrigger_Instance* self, const MethodRecord* method);
void DefineGoalTriggerClass(ManagedImage* image);
