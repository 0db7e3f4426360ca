#include "Game/World/Steps/RunEventStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/Steps/StepRunner.h"

using namespace VexelEngine;

ManagedClassRecord RunEventStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void RunEventStep_ctor(RunEventStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->eventPath = String_get_Empty(nullptr, nullptr);
    }

    void Start(StepRoutine* self)
    {
        auto* step = static_cast<RunEventStep_Instance*>(self->step);
        if (step->eventPath == nullptr || step->eventPath->length == 0)
        {
            Game::LogError(kRunEventStepNoPathMessage + Game::Utf8(step->name));
            return;
        }
        auto* owner = IsInstClass(self->owner, &SpawnedObject_Class) != nullptr ? static_cast<SpawnedObject_Instance*>(self->owner) : nullptr;
        if (!WidgetKit::Alive(owner))
        {
            Game::LogError(kRunEventStepNoOwnerMessage + Game::Utf8(step->eventPath));
            return;
        }
        if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
            StepRunner_TriggerNestedEvent(runner, step->eventPath, owner, self->contextId, step->shareParentContext, 1, nullptr);
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        Start(self);
        return StepRoutineYieldFrame(self);
    }

    ManagedObjectHeader* RunEventStep_Execute(RunEventStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&RunEventStep_ctor>(".ctor");
    void RunEventStep_DrawFields(RunEventStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Start an event");
        StepRows::Text("Event path", self->eventPath, kStepRowWideText);
        StepRows::Toggle("Share the context", self->shareParentContext);
    }
    MethodRecord s_DrawFields = MakeMethod<&RunEventStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&RunEventStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineRunEventStepClass(ManagedImage* image)
{
    using T = RunEventStep_Instance;
    DefineStepRoutineClass(image, s_Routine_Class, "RunEventStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, RunEventStep_Class, "RunEventStep", &Step_Class, sizeof(T),
                       {{"eventPath", offsetof(T, eventPath), kTypeString, &::String_Class, kStoredAttribute},
                        {"shareParentContext", offsetof(T, shareParentContext), kTypeBoolean, &::Boolean_Class, kStoredAttributeOmitDefault}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
