#include "Game/World/Steps/FollowStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/WorldXmlNames.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord FollowStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;
    ManagedClassRecord s_Follow_Class;

    struct FollowRoutine : StepRoutine
    {
        Transform_Instance* follower;
        Transform_Instance* leader;
        Vector3Data_Instance* offset;
        ManagedBool followX;
        ManagedBool followY;
        ManagedBool followZ;
    };

    std::string TargetText(StepTarget_Instance* target)
    {
        if (target == nullptr)
            return "null";
        const bool known = target->type >= 0 && target->type < int32_t(std::size(WorldXml::kTargetKindNames));
        return (known ? std::string(WorldXml::kTargetKindNames[target->type]) : std::to_string(target->type)) + " " + Game::Utf8(target->optionalObjectName);
    }

    ManagedBool Follow_MoveNext(FollowRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (!WidgetKit::Alive(self->follower) || !WidgetKit::Alive(self->leader))
            return 0;
        Vector3 position = Transform_get_position(self->follower, nullptr);
        const Vector3 lead = Transform_get_position(self->leader, nullptr);
        const Vector3Data_Instance* offset = self->offset;
        const float dx = offset != nullptr ? offset->x : 0.0f;
        const float dy = offset != nullptr ? offset->y : 0.0f;
        const float dz = offset != nullptr ? offset->z : 0.0f;
        if (self->followX != 0)
            position.x = lead.x + dx;
        if (self->followY != 0)
            position.y = lead.y + dy;
        if (self->followZ != 0)
            position.z = lead.z + dz;
        Transform_set_position(self->follower, position, nullptr);
        self->current = nullptr;
        return 1;
    }

    ManagedBool Run_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        auto* step = static_cast<FollowStep_Instance*>(self->step);
        GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
        GameObject_Instance* follower = Step_ResolveTarget(nullptr, step->follower, ownerObject, self->contextId, nullptr);
        GameObject_Instance* leader = Step_ResolveTarget(nullptr, step->leader, ownerObject, self->contextId, nullptr);
        if (!WidgetKit::Alive(follower))
        {
            Game::LogError(kFollowFollowerMissingMessage);
            return 0;
        }
        if (!WidgetKit::Alive(leader))
        {
            Game::LogError(kFollowLeaderMissingMessage + Game::Utf8(step->name) + kFollowLeaderMissingFollower + TargetText(step->follower));
            return 0;
        }
        auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(follower, &SpawnedObject_Class);
        if (piece == nullptr)
        {
            Game::LogWarning(kFollowNoPieceMessage + Game::Utf8(Object_get_name(follower, nullptr)));
            return 0;
        }
        auto* routine = static_cast<FollowRoutine*>(NewManagedObject(&s_Follow_Class));
        routine->follower = WidgetKit::TransformOf(follower);
        routine->leader = WidgetKit::TransformOf(leader);
        routine->offset = step->offset;
        routine->followX = step->followX;
        routine->followY = step->followY;
        routine->followZ = step->followZ;
        MonoBehaviour_StartCoroutine(piece, routine, nullptr);
        return 0;
    }

    void FollowStep_ctor(FollowStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->follower = NewStepTarget(kTargetOwner);
        self->leader = NewStepTarget(kTargetOwner);
        self->offset = NewVector3Data(0, 0, 0);
        self->followX = self->followY = self->followZ = 1;
    }
    ManagedObjectHeader* FollowStep_Execute(FollowStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<StepRoutine>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&FollowStep_ctor>(".ctor");
    void FollowStep_DrawFields(FollowStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Follow");
        StepRows::Target("Follower", self->follower);
        StepRows::Target("Leader", self->leader);
        StepRows::Vector("Offset", self->offset);
        StepRows::Toggle("Follow x", self->followX);
        StepRows::Toggle("Follow y", self->followY);
        StepRows::Toggle("Follow z", self->followZ);
    }
    MethodRecord s_DrawFields = MakeMethod<&FollowStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&FollowStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Follow = MakeMethod<&Follow_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineFollowStepClass(ManagedImage* image)
{
    using T = FollowStep_Instance;
    using F = FollowRoutine;
    ManagedClassRecord* const flag = &::Boolean_Class;
    DefineStepRoutineClass(image, s_Run_Class, "FollowStep/<Execute>", s_Run);
    DefineStepRoutineClass(image, s_Follow_Class, "FollowStep/<Follow>", s_Follow, sizeof(F), {{"follower", offsetof(F, follower), kTypeClass, &Transform_Class},
                            {"leader", offsetof(F, leader), kTypeClass, &Transform_Class},
                            {"offset", offsetof(F, offset), kTypeClass, &Vector3Data_Class},
                            {"followX", offsetof(F, followX), kTypeBoolean, flag},
                            {"followY", offsetof(F, followY), kTypeBoolean, flag},
                            {"followZ", offsetof(F, followZ), kTypeBoolean, flag}});
    DefineStoredRecord(image, FollowStep_Class, "FollowStep", &Step_Class, sizeof(T),
                       {{"follower", offsetof(T, follower), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"leader", offsetof(T, leader), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"offset", offsetof(T, offset), kTypeClass, &Vector3Data_Class, kStoredElement},
                        {"followX", offsetof(T, followX), kTypeBoolean, flag, kStoredElement},
                        {"followY", offsetof(T, followY), kTypeBoolean, flag, kStoredElement},
                        {"followZ", offsetof(T, followZ), kTypeBoolean, flag, kStoredElement}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
