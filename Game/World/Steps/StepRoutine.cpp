#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/GameObjects/Component.h"

using namespace VexelEngine;

ManagedObjectHeader* StepRoutine_get_Current(StepRoutine_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->current;
}

void StepRoutine_Reset(StepRoutine_Instance*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

void DefineStepRoutineClass(ManagedImage* image, ManagedClassRecord& klass, const char* name, uint32_t size, StepRoutineMethods& methods,
                            std::initializer_list<StepRoutineField> fields, bool run)
{
    using R = StepRun_Instance;
    ManagedClassBuilder builder(image, klass, "", name, &::Object_Class, size);
    builder.Sealed()
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    if (run)
        builder.Field("step", offsetof(R, step), kTypeClass, &Step_Class, kFieldAttrPrivate)
            .Field("owner", offsetof(R, owner), kTypeClass, &MonoBehaviour_Class, kFieldAttrPrivate)
            .Field("contextId", offsetof(R, contextId), kTypeI4, &::Int32_Class, kFieldAttrPrivate);
    for (const StepRoutineField& field : fields)
        builder.Field(field.name, field.offset, field.typeCode, field.fieldClass, kFieldAttrPrivate);
    builder.Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, methods.moveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, methods.current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, methods.reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}

WaitForSeconds_Instance* NewStepWait(float seconds)
{
    auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
    WaitForSeconds_ctor(wait, seconds, nullptr);
    return wait;
}

GameObject_Instance* StepOwnerObject(MonoBehaviour_Instance* owner)
{
    return WidgetKit::Alive(owner) ? Component_get_gameObject(owner, nullptr) : nullptr;
}
