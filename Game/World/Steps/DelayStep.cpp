#include "Game/World/Steps/DelayStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/EngineEnumClasses.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord DelayStep_Class;
ManagedClassRecord DelayType_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;
    const ManagedEnumMember kDelayTypes[] = {{"Time", kDelayTime}, {"Distance", kDelayDistance}, {"ArrivalTime", kDelayArrivalTime}};

    void DelayStep_ctor(DelayStep_Instance* self, const MethodRecord*) { Step_ctor(self, nullptr); }

    // The owner's x: the owner's cached transform when it is a world object, else its own.
    bool OwnerX(StepRoutine* self, float* x)
    {
        if (!WidgetKit::Alive(self->owner))
            return false;
        Transform_Instance* transform = nullptr;
        if (IsInstClass(self->owner, &SpawnedObject_Class) != nullptr)
            transform = static_cast<SpawnedObject_Instance*>(self->owner)->cachedTransform;
        if (!WidgetKit::Alive(transform))
            transform = static_cast<Transform_Instance*>(Component_get_transform(self->owner, nullptr));
        *x = Transform_get_position(transform, nullptr).x;
        return true;
    }

    // Whether the wait is over this frame.
    bool Done(StepRoutine* self)
    {
        auto* step = static_cast<DelayStep_Instance*>(self->step);
        float x = 0.0f;
        if (step->delayType == kDelayDistance)
        {
            // A gone owner has nothing left to wait for.
            if (!OwnerX(self, &x))
                return true;
            return x - Step_CraftLeadX(nullptr, nullptr) < step->delayTime;
        }
        PlayerCraft_Instance* craft = StepLiveCraft();
        if (craft == nullptr || !OwnerX(self, &x))
            return true;
        const float d = x - Step_CraftLeadX(nullptr, nullptr);
        const float v = StepCraftCruiseLimit(craft);
        if (v <= 0.01f)
            return false;
        return d / v < step->delayTime;
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<DelayStep_Instance*>(self->step);
        switch (step->delayType)
        {
            case kDelayTime:
                if (self->state++ != 0)
                    return 0;
                return StepRoutineYieldSeconds(self, step->delayTime);
            case kDelayDistance:
            case kDelayArrivalTime:
                return Done(self) ? 0 : StepRoutineYieldFrame(self);
            default:
                return 0;
        }
    }

    ManagedObjectHeader* DelayStep_Execute(DelayStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&DelayStep_ctor>(".ctor");
    void DelayStep_DrawFields(DelayStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Wait");
        StepRows::Choice("Wait by", self->delayType, DelayType_Class);
        static const char* const kLabels[] = {"Seconds", "Distance to the craft", "Seconds before the craft arrives"};
        StepRows::Float(self->delayType >= 0 && self->delayType < 3 ? kLabels[self->delayType] : "", self->delayTime, self);
    }
    MethodRecord s_DrawFields = MakeMethod<&DelayStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&DelayStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineDelayStepClasses(ManagedImage* image)
{
    using T = DelayStep_Instance;
    DefineEngineInt32Enum(image, DelayType_Class, "DelayType", kDelayTypes, "");
    DefineStepRoutineClass(image, s_Routine_Class, "DelayStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, DelayStep_Class, "DelayStep", &Step_Class, sizeof(T),
                       {{"delayTime", offsetof(T, delayTime), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"delayType", offsetof(T, delayType), kTypeValueType, &DelayType_Class, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
