#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/Component.h"

using namespace VexelEngine;

namespace
{
    ManagedObjectHeader* Routine_get_Current(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(StepRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& moveNext)
{
    DefineStepRoutineClass(image, klass, name, moveNext, sizeof(StepRoutine), {});
}

void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, MethodRecord& moveNext, uint32_t size,
                            std::initializer_list<StepRoutineField> fields)
{
    using R = StepRoutine;
    ManagedClassBuilder builder(image, klass, "", name, &::Object_Class, size);
    builder.Sealed()
        .Field("step", offsetof(R, step), kTypeClass, &Step_Class, kFieldAttrPrivate)
        .Field("owner", offsetof(R, owner), kTypeClass, &MonoBehaviour_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("held", offsetof(R, held), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("contextId", offsetof(R, contextId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("count", offsetof(R, count), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("startTime", offsetof(R, startTime), kTypeR4, &::Single_Class, kFieldAttrPrivate);
    for (const StepRoutineField& field : fields)
        builder.Field(field.name, field.offset, field.typeCode, field.fieldClass, kFieldAttrPrivate);
    builder.Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, moveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}

StepRoutine* NewStepRoutine(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
{
    auto* routine = static_cast<StepRoutine*>(NewManagedObject(&klass));
    routine->step = step;
    routine->owner = owner;
    routine->contextId = contextId;
    return routine;
}

ManagedBool StepRoutineYieldFrame(StepRoutine* self)
{
    self->current = nullptr;
    return 1;
}

WaitForSeconds_Instance* NewStepWait(float seconds)
{
    auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
    wait->m_WaitSeconds = seconds;
    return wait;
}

ManagedBool StepRoutineYieldSeconds(StepRoutine* self, float seconds)
{
    self->current = NewStepWait(seconds);
    return 1;
}

GameObject_Instance* StepOwnerObject(MonoBehaviour_Instance* owner)
{
    return WidgetKit::Alive(owner) ? Component_get_gameObject(owner, nullptr) : nullptr;
}
