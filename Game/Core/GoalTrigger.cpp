#include "Game/Core/GoalTrigger.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/Step.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Physics/Colliders.h"

using namespace VexelEngine;

ManagedClassRecord GoalTrigger_Class;

namespace
{
    ManagedClassRecord s_Reset_Class;

    struct ResetRoutine : ManagedObjectHeader
    {
        GoalTrigger_Instance* trigger;
        int32_t state;
    };

    ManagedBool Reset_MoveNext(ResetRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ == 0)
            return 1;
        if (self->state == 2)
            GoalTrigger_ResetTrigger(self->trigger, nullptr);
        return 0;
    }
    ManagedObjectHeader* Reset_get_Current(ResetRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->state == 1 ? self->trigger->resetWait : nullptr;
    }
    void Reset_Reset(ResetRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void GoalTrigger_ctor(GoalTrigger_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->resetWait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        self->resetWait->m_WaitSeconds = kGoalTriggerResetSeconds;
        SpawnedObject_ctor(self, nullptr);
    }
    // The trigger carries editable data of its own: the editor lists it with its fields.
    ManagedBool GoalTrigger_HasData(GoalTrigger_Instance*, const MethodRecord*) { return 1; }

    ManagedClassRecord* const s_Collider[] = {&Collider_Class};
    MethodRecord s_Ctor = MakeMethod<&GoalTrigger_ctor>(".ctor");
    MethodRecord s_OnTriggerEnter = WithParameterClasses(MakeMethod<&GoalTrigger_OnTriggerEnter>("OnTriggerEnter"), s_Collider);
    MethodRecord s_HasData = MakeMethod<&GoalTrigger_HasData>("HasData", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ResetTrigger = MakeMethod<&GoalTrigger_ResetTrigger>("ResetTrigger", kMethodVirtual);
    MethodRecord s_ResetMoveNext = MakeMethod<&Reset_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ResetCurrent = MakeMethod<&Reset_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_ResetReset = MakeMethod<&Reset_Reset>("Reset", kMethodVirtual);
}

void GoalTrigger_ResetTrigger(GoalTrigger_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    self->triggered = 0;
}

void GoalTrigger_OnTriggerEnter(GoalTrigger_Instance* self, Component_Instance* other, const MethodRecord*)
{
    NullCheck(self);
    if (self->triggered == 0 && WidgetKit::Alive(other))
    {
        GameObject_Instance* craft = StepCraftObject();
        Component_Instance* craftCollider = craft != nullptr ? GameObject_GetComponent(craft, TypeFromHandle(&Collider_Class), nullptr) : nullptr;
        if (craftCollider != nullptr && craftCollider == other)
        {
            self->triggered = 1;
            PlayerCraft_ReportTriggerGoal(nullptr, nullptr);
        }
    }
    auto* routine = static_cast<ResetRoutine*>(NewManagedObject(&s_Reset_Class));
    routine->trigger = self;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void DefineGoalTriggerClass(ManagedImage* image)
{
    ManagedClassBuilder(image, s_Reset_Class, "", "GoalTrigger/<ResetAfterWait>", &::Object_Class, sizeof(ResetRoutine))
        .Sealed()
        .Field("trigger", offsetof(ResetRoutine, trigger), kTypeClass, &GoalTrigger_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_ResetMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_ResetCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_ResetReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = GoalTrigger_Instance;
    ManagedClassBuilder(image, GoalTrigger_Class, "", "GoalTrigger", &SpawnedObject_Class, sizeof(T))
        .Field("triggered", offsetof(T, triggered), kTypeBoolean, &::Boolean_Class)
        .Field("resetWait", offsetof(T, resetWait), kTypeClass, &WaitForSeconds_Class, kFieldAttrPrivate)
        .Method(s_Ctor)
        .Method(s_OnTriggerEnter)
        .Virtual(kSlotSpawnedHasData, s_HasData)
        // ResetTrigger takes the parameterless Refresh slot: re-applying the trigger's data clears it.
        .Virtual(kSlotSpawnedRefresh, s_ResetTrigger);
}
