#include "Game/World/Steps/WaitForEventStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/Steps/StepRunner.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WaitForEventStep_Class;
ManagedClassRecord EndCondition_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;
    const ManagedEnumMember kEndConditions[] = {{"Count", kEndCount}, {"Time", kEndTime}, {"Distance", kEndDistance}};

    enum : int32_t
    {
        kStateFirst = 0,
        kStateRun,
        kStateRan,
        kStateEnd
    };

    void WaitForEventStep_ctor(WaitForEventStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->event = String_get_Empty(nullptr, nullptr);
    }

    float X(ManagedObjectHeader* transform) { return Transform_get_position(static_cast<Transform_Instance*>(transform), nullptr).x; }

    bool EndReached(StepRoutine* self, WaitForEventStep_Instance* step)
    {
        const float distance = WidgetKit::Alive(static_cast<Object_Instance*>(self->held)) ? X(self->held) - X(Component_get_transform(self->owner, nullptr)) : 0.0f;
        switch (step->endCondition)
        {
            case kEndTime: return step->endConditionParm < VEXEL_ICALL(Time_get_time)() - self->startTime;
            case kEndCount: return step->endConditionParm < float(self->count);
            case kEndDistance: return step->endConditionParm < distance;
            default: return false;
        }
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<WaitForEventStep_Instance*>(self->step);
        for (;;)
        {
            switch (self->state)
            {
                case kStateFirst:
                {
                    self->count = 0;
                    self->startTime = VEXEL_ICALL(Time_get_time)();
                    PlayerCraft_Instance* craft = StepLiveCraft();
                    self->held = craft != nullptr ? Component_get_transform(craft, nullptr) : nullptr;
                    if (step->cachedEvent == nullptr && step->event != nullptr && step->event->length > 0)
                    {
                        // An unknown path stays uncached and is looked up again at the next run.
                        if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
                            step->cachedEvent = StepRunner_FindEvent(runner, step->event, nullptr);
                    }
                    self->state = step->cachedEvent != nullptr ? kStateRun : kStateEnd;
                    if (self->state == kStateEnd)
                        return StepRoutineYieldFrame(self);
                    break;
                }
                case kStateRun:
                    self->state = kStateRan;
                    if (!WidgetKit::Alive(self->owner))
                        break;
                    if (Step_ConditionsMet(step->cachedEvent, nullptr) == 0)
                        return StepRoutineYieldFrame(self);
                    self->current = MonoBehaviour_StartCoroutine(self->owner, Step_Execute(step->cachedEvent, self->owner, self->contextId), nullptr);
                    return 1;
                case kStateRan:
                    self->current = nullptr;
                    self->state = kStateEnd;
                    if (!WidgetKit::Alive(self->owner) || StepOwnerObject(self->owner) == nullptr)
                        return StepRoutineYieldFrame(self);
                    // A run its conditions skipped counts too.
                    ++self->count;
                    if (EndReached(self, step))
                        return StepRoutineYieldFrame(self);
                    self->state = kStateRun;
                    break;
                default:
                    self->current = nullptr;
                    return 0;
            }
        }
    }

    ManagedObjectHeader* WaitForEventStep_Execute(WaitForEventStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&WaitForEventStep_ctor>(".ctor");
    void WaitForEventStep_DrawFields(WaitForEventStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Run an event until");
        StepRows::Text("Event", self->event, kStepRowWideText);
        StepRows::Choice("End by", self->endCondition, EndCondition_Class);
        StepRows::Float("End value", self->endConditionParm, self);
    }
    MethodRecord s_DrawFields = MakeMethod<&WaitForEventStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute =
        WithParameterClasses(MakeMethod<&WaitForEventStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineWaitForEventStepClasses(ManagedImage* image)
{
    using T = WaitForEventStep_Instance;
    DefineEngineInt32Enum(image, EndCondition_Class, "EndCondition", kEndConditions, "");
    DefineStepRoutineClass(image, s_Routine_Class, "WaitForEventStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, WaitForEventStep_Class, "WaitForEventStep", &Step_Class, sizeof(T),
                       {{"event", offsetof(T, event), kTypeString, &::String_Class, kStoredAttribute},
                        {"endCondition", offsetof(T, endCondition), kTypeValueType, &EndCondition_Class, kStoredAttribute},
                        {"endConditionParm", offsetof(T, endConditionParm), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"cachedEvent", offsetof(T, cachedEvent), kTypeClass, &Step_Class, kStoredNot}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
