#include "Game/World/Steps/ColorOverrideStep.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"

using namespace VexelEngine;

ManagedClassRecord ColorOverrideStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void ColorOverrideStep_ctor(ColorOverrideStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->override_ = NewColorOverride();
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        GameSession_Instance* session = GameSessionStatics()->instance;
        if (WidgetKit::Alive(session) && WidgetKit::Alive(session->sky))
            SkyController_PushOverride(static_cast<SkyController_Instance*>(session->sky), static_cast<ColorOverrideStep_Instance*>(self->step)->override_,
                                       nullptr);
        return 0;
    }

    ManagedObjectHeader* ColorOverrideStep_Execute(ColorOverrideStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&ColorOverrideStep_ctor>(".ctor");
    MethodRecord s_Execute =
        WithParameterClasses(MakeMethod<&ColorOverrideStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineColorOverrideStepClass(ManagedImage* image)
{
    using T = ColorOverrideStep_Instance;
    DefineStepRoutineClass(image, s_Routine_Class, "ColorOverrideStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, ColorOverrideStep_Class, "ColorOverrideStep", &Step_Class, sizeof(T),
                       {{"override", offsetof(T, override_), kTypeClass, &ColorOverride_Class, kStoredElement}}, s_Ctor,
                       {{kSlotStepExecute, &s_Execute}});
}
