#include "Game/World/Steps/ColorOverrideStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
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
    // The colour rows' numbers, which tell the colour chooser's rows apart.
    enum : int32_t
    {
        kSkyRow,
        kSunRow,
        kAmbientRow,
        kScreenRow
    };

    void ColorOverrideStep_DrawFields(ColorOverrideStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        ColorOverride_Instance* o = self->override_;
        if (o == nullptr)
            return;
        StepRows::Toggle("Override sky colour", o->override_skycolor);
        if (o->override_skycolor)
            StepRows::Colour("Sky colour", o->skycolor, kSkyRow);
        StepRows::Toggle("Override sun colour", o->override_suncolor);
        if (o->override_suncolor)
            StepRows::Colour("Sun colour", o->suncolor, kSunRow);
        StepRows::Toggle("Override intensity", o->override_intensity);
        if (o->override_intensity)
            StepRows::Float("Intensity", o->intensity, o);
        StepRows::Toggle("Override ambient colour", o->override_ambientcolor);
        if (o->override_ambientcolor)
            StepRows::Colour("Ambient colour", o->ambientcolor, kAmbientRow);
        StepRows::Toggle("Override screen colour", o->override_screencolor);
        if (o->override_screencolor)
            StepRows::Colour("Screen colour", o->screencolor, kScreenRow);
        StepRows::Float("Blend in time", o->blendintime, o);
        StepRows::Float("Duration", o->duration, o);
        StepRows::Float("Blend out time", o->blendouttime, o);
        StepRows::Text("Tag", o->tag, kStepRowWideText);
        StepRows::Int("Priority", o->priority, o);
        StepRows::Float("Blend weight", o->blendweight, o);
    }
    MethodRecord s_DrawFields = MakeMethod<&ColorOverrideStep_DrawFields>("DrawFields", kMethodVirtual);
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
                       {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
