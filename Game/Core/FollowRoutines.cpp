#include "Game/Core/FollowRoutines.h"
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord FollowRoutines_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    struct FollowRoutine : ManagedObjectHeader
    {
        GameObject_Instance* target;
        Transform_Instance* targetTransform;
        GameObject_Instance* follower;
        Vector3 position;
        ManagedBool followX;
        float offsetX;
        float offsetY;
        float offsetZ;
        ManagedBool followY;
        ManagedBool followZ;
    };

    // Every resumption, the first one included, is one frame of following; a follower or target
    // missing at any of them (also at the first) ends the routine.
    ManagedBool Routine_MoveNext(FollowRoutine* self, const MethodRecord*)
    {
        if (!WidgetKit::Alive(self->follower) || !WidgetKit::Alive(self->target))
            return 0;
        if (self->targetTransform == nullptr)
            self->targetTransform = WidgetKit::TransformOf(self->target);
        Transform_Instance* follower = WidgetKit::TransformOf(self->follower);
        const Vector3 target = Transform_get_position(self->targetTransform, nullptr);
        self->position = Transform_get_position(follower, nullptr);
        if (self->followX != 0)
            self->position.x = target.x + self->offsetX;
        if (self->followY != 0)
            self->position.y = target.y + self->offsetY;
        if (self->followZ != 0)
            self->position.z = target.z + self->offsetZ;
        Transform_set_position(follower, self->position, nullptr);
        return 1;
    }

    // One frame: the routine yields nothing.
    ManagedObjectHeader* Routine_get_Current(FollowRoutine*, const MethodRecord*) { return nullptr; }
    void Routine_Reset(FollowRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedClassRecord* const s_FollowParameters[] = {&GameObject_Class, &GameObject_Class, &::Boolean_Class, &::Boolean_Class,
                                                      &::Boolean_Class, &::Single_Class,   &::Single_Class,   &::Single_Class};
    MethodRecord s_Follow = WithParameterClasses(MakeMethod<&FollowRoutines_Follow>("Follow", kMethodStatic, &::IEnumerator_Class), s_FollowParameters);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

ManagedObjectHeader* FollowRoutines_Follow(void*, GameObject_Instance* follower, GameObject_Instance* target, ManagedBool followX, ManagedBool followY,
                                           ManagedBool followZ, float offsetX, float offsetY, float offsetZ, const MethodRecord*)
{
    auto* routine = static_cast<FollowRoutine*>(NewManagedObject(&s_Routine_Class));
    routine->follower = follower;
    routine->target = target;
    routine->followX = followX;
    routine->followY = followY;
    routine->followZ = followZ;
    routine->offsetX = offsetX;
    routine->offsetY = offsetY;
    routine->offsetZ = offsetZ;
    return routine;
}

void DefineFollowRoutinesClasses(ManagedImage* image)
{
    using R = FollowRoutine;
    ManagedClassRecord* flag = &::Boolean_Class;
    ManagedClassRecord* number = &::Single_Class;
    ManagedClassBuilder(image, s_Routine_Class, "", "FollowRoutines/<Follow>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("target", offsetof(R, target), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("targetTransform", offsetof(R, targetTransform), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("follower", offsetof(R, follower), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("position", offsetof(R, position), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("followX", offsetof(R, followX), kTypeBoolean, flag, kFieldAttrPrivate)
        .Field("offsetX", offsetof(R, offsetX), kTypeR4, number, kFieldAttrPrivate)
        .Field("offsetY", offsetof(R, offsetY), kTypeR4, number, kFieldAttrPrivate)
        .Field("offsetZ", offsetof(R, offsetZ), kTypeR4, number, kFieldAttrPrivate)
        .Field("followY", offsetof(R, followY), kTypeBoolean, flag, kFieldAttrPrivate)
        .Field("followZ", offsetof(R, followZ), kTypeBoolean, flag, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, FollowRoutines_Class, "", "FollowRoutines", &MonoBehaviour_Class, sizeof(MonoBehaviour_Instance)).Method(s_Follow);
}
