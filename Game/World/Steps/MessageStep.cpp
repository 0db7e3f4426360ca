#include "Game/World/Steps/MessageStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/World/Steps/StepRoutine.h"

using namespace VexelEngine;

ManagedClassRecord MessageStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void MessageStep_ctor(MessageStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->message = String_get_Empty(nullptr, nullptr);
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        if (PlayerCraft_Instance* craft = StepLiveCraft())
            StepCraftKill(craft, static_cast<MessageStep_Instance*>(self->step)->message);
        return StepRoutineYieldFrame(self);
    }

    ManagedObjectHeader* MessageStep_Execute(MessageStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&MessageStep_ctor>(".ctor");
    void MessageStep_DrawFields(MessageStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("End the run");
        StepRows::Text("Message", self->message, kStepRowWideText);
    }
    MethodRecord s_DrawFields = MakeMethod<&MessageStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&MessageStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineMessageStepClass(ManagedImage* image)
{
    using T = MessageStep_Instance;
    DefineStepRoutineClass(image, s_Routine_Class, "MessageStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, MessageStep_Class, "MessageStep", &Step_Class, sizeof(T),
                       {{"message", offsetof(T, message), kTypeString, &::String_Class, kStoredAttribute}}, s_Ctor,
                       {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
