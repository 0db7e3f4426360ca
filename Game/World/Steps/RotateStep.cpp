#include "Game/World/Steps/RotateStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include "Game/Core/StepMover.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"

using namespace VexelEngine;

ManagedClassRecord RotateStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;

    struct RotateRun : StepRoutine
    {
        MoverRecord_Instance* record;
        int32_t rotateId;
    };

    ManagedBool Run_MoveNext(RotateRun* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<RotateStep_Instance*>(self->step);
        self->current = nullptr;
        if (self->state == 0)
        {
            self->state = 1;
            GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
            if (ownerObject == nullptr)
                return 0;
            GameObject_Instance* rotated = Step_ResolveTarget(nullptr, step->rotated, ownerObject, self->contextId, nullptr);
            GameObject_Instance* reference = Step_ResolveTarget(nullptr, step->reference, ownerObject, self->contextId, nullptr);
            Transform_Instance* referenceTransform = WidgetKit::Alive(reference) ? WidgetKit::TransformOf(reference) : nullptr;
            if (!WidgetKit::Alive(rotated))
            {
                Game::Log(kRotateRotatedMissingMessage + Game::Utf8(step->name));
                return 0;
            }
            auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(rotated, &SpawnedObject_Class);
            if (piece == nullptr || step->motion == nullptr)
                return 0;
            self->record = StepMover_StartRotate(nullptr, piece, referenceTransform, step->motion, nullptr);
            self->rotateId = self->record->rotateId;
            if (step->cachedWait == nullptr)
                step->cachedWait = NewStepWait(std::max(0.0f, step->motion->Interpolate_Time));
            self->current = step->cachedWait;
            return 1;
        }
        // A newer rotation of the same piece takes the record over and ends this step.
        MoverRecord_Instance* record = self->record;
        if (record != nullptr && record->rotating != 0 && record->rotateId == self->rotateId)
            return 1;
        return 0;
    }

    void RotateStep_ctor(RotateStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->rotated = NewStepTarget(kTargetOwner);
        self->reference = NewStepTarget(kTargetOwner);
        self->motion = static_cast<RotateSettings_Instance*>(NewStepRecord(&RotateSettings_Class));
    }
    ManagedObjectHeader* RotateStep_Execute(RotateStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<RotateRun>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&RotateStep_ctor>(".ctor");
    void RotateStep_DrawFields(RotateStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Rotate");
        StepRows::Target("Rotated", self->rotated);
        StepRows::Target("Reference", self->reference);
        if (RotateSettings_Instance* motion = self->motion)
        {
            StepRows::Vector("Angles", motion->angles);
            StepRows::Choice("Motion", motion->moveType, MoveType_Class);
            StepRows::Float("Time", motion->Interpolate_Time, motion);
        }
    }
    MethodRecord s_DrawFields = MakeMethod<&RotateStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&RotateStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineRotateStepClass(ManagedImage* image)
{
    using T = RotateStep_Instance;
    using R = RotateRun;
    DefineStepRoutineClass(image, s_Run_Class, "RotateStep/<Execute>", s_Run, sizeof(R), {{"record", offsetof(R, record), kTypeClass, &MoverRecord_Class},
                            {"rotateId", offsetof(R, rotateId), kTypeI4, &::Int32_Class}});
    DefineStoredRecord(image, RotateStep_Class, "RotateStep", &Step_Class, sizeof(T),
                       {{"rotated", offsetof(T, rotated), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"reference", offsetof(T, reference), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"motion", offsetof(T, motion), kTypeClass, &RotateSettings_Class, kStoredElement},
                        {"cachedWait", offsetof(T, cachedWait), kTypeObject, &::Object_Class, kStoredNot}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
