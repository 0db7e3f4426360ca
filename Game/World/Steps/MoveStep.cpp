#include "Game/World/Steps/MoveStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include "Game/Core/StepMover.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/WorldXmlNames.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord MoveStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;

    struct MoveRun : StepRoutine
    {
        MoverRecord_Instance* record;
        int32_t moveId;
    };

    ManagedBool Run_MoveNext(MoveRun* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<MoveStep_Instance*>(self->step);
        self->current = nullptr;
        if (self->state == 0)
        {
            self->state = 1;
            GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
            GameObject_Instance* mover = Step_ResolveTarget(nullptr, step->mover, ownerObject, self->contextId, nullptr);
            GameObject_Instance* destination = Step_ResolveTarget(nullptr, step->destination, ownerObject, self->contextId, nullptr);
            if (!WidgetKit::Alive(mover))
            {
                const int32_t kind = step->mover != nullptr ? step->mover->type : -1;
                const bool known = kind >= 0 && kind < int32_t(std::size(WorldXml::kTargetKindNames));
                Game::LogWarning(kMoveMoverMissingMessage + (known ? std::string(WorldXml::kTargetKindNames[kind]) : std::to_string(kind)) + " " +
                                 Game::Utf8(step->mover != nullptr ? step->mover->optionalObjectName : nullptr) + kMoveMoverMissingClose);
                return 0;
            }
            auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(mover, &SpawnedObject_Class);
            if (piece == nullptr)
            {
                Game::LogWarning(kMoveNoPieceMessage + Game::Utf8(Object_get_name(mover, nullptr)));
                return 0;
            }
            // The destination's absence was logged by the resolve; nothing moves.
            if (!WidgetKit::Alive(destination) || step->motion == nullptr)
                return 0;
            self->record = StepMover_StartMove(nullptr, piece, destination, step->motion, nullptr);
            self->moveId = self->record->moveId;
            if (step->cachedWait == nullptr)
                step->cachedWait = NewStepWait(std::max(0.0f, step->motion->Interpolate_Time));
            self->current = step->cachedWait;
            return 1;
        }
        // A newer motion of the same piece takes the record over and ends this step.
        MoverRecord_Instance* record = self->record;
        if (record != nullptr && record->moving != 0 && record->moveId == self->moveId)
            return 1;
        return 0;
    }

    void MoveStep_ctor(MoveStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->mover = NewStepTarget(kTargetOwner);
        self->destination = NewStepTarget(kTargetOwner);
        self->motion = static_cast<MoveSettings_Instance*>(NewStepRecord(&MoveSettings_Class));
    }
    ManagedObjectHeader* MoveStep_Execute(MoveStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<MoveRun>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&MoveStep_ctor>(".ctor");
    void MoveStep_DrawFields(MoveStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Move");
        StepRows::Target("Mover", self->mover);
        StepRows::Target("Destination", self->destination);
        if (MoveSettings_Instance* motion = self->motion)
        {
            StepRows::Vector("Offset", motion->offset);
            StepRows::Choice("Offset space", motion->targetOffsetSpace, OffsetSpace_Class);
            StepRows::Toggle("Face the direction of movement", motion->faceMovementDirection);
            StepRows::Choice("Motion", motion->moveType, MoveType_Class);
            StepRows::Float("Time", motion->Interpolate_Time, motion);
            StepRows::Float("Acceleration", motion->Acceleration, motion);
            StepRows::Float("Maximum speed", motion->Accelerate_MaxSpeed, motion);
        }
    }
    MethodRecord s_DrawFields = MakeMethod<&MoveStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&MoveStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineMoveStepClass(ManagedImage* image)
{
    using T = MoveStep_Instance;
    using R = MoveRun;
    DefineStepRoutineClass(image, s_Run_Class, "MoveStep/<Execute>", s_Run, sizeof(R), {{"record", offsetof(R, record), kTypeClass, &MoverRecord_Class}, {"moveId", offsetof(R, moveId), kTypeI4, &::Int32_Class}});
    DefineStoredRecord(image, MoveStep_Class, "MoveStep", &Step_Class, sizeof(T),
                       {{"mover", offsetof(T, mover), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"destination", offsetof(T, destination), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"motion", offsetof(T, motion), kTypeClass, &MoveSettings_Class, kStoredElement},
                        {"cachedWait", offsetof(T, cachedWait), kTypeObject, &::Object_Class, kStoredNot}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
