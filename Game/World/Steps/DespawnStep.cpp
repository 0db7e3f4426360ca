#include "Game/World/Steps/DespawnStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Game/World/WorldController.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"

using namespace VexelEngine;

ManagedClassRecord DespawnStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;

    void Despawn(DespawnStep_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        GameObject_Instance* target = Step_ResolveTarget(nullptr, step->target, StepOwnerObject(owner), contextId, nullptr);
        if (!WidgetKit::Alive(target))
        {
            Game::Log(kDespawnTargetMissingMessage);
            return;
        }
        auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(target, &SpawnedObject_Class);
        WorldController_Instance* controller = WorldControllerStatics()->current;
        if (piece == nullptr || !WidgetKit::Alive(controller) || piece->poolIndex < 0)
        {
            Object_DestroyImmediate(nullptr, target, nullptr);
            return;
        }
        if (piece->recycled == 0)
            WorldController_Recycle(controller, piece, piece->poolIndex, 1, 0, nullptr);
    }

    ManagedBool Run_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state++ != 0)
            return 0;
        Despawn(static_cast<DespawnStep_Instance*>(self->step), self->owner, self->contextId);
        self->current = nullptr;
        return 1;
    }

    void DespawnStep_ctor(DespawnStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = NewStepTarget(kTargetOwner);
    }
    ManagedObjectHeader* DespawnStep_Execute(DespawnStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<StepRoutine>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&DespawnStep_ctor>(".ctor");
    void DespawnStep_DrawFields(DespawnStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Despawn");
        StepRows::Target("Object", self->target);
    }
    MethodRecord s_DrawFields = MakeMethod<&DespawnStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&DespawnStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineDespawnStepClass(ManagedImage* image)
{
    using T = DespawnStep_Instance;
    DefineStepRoutineClass(image, s_Run_Class, "DespawnStep/<Execute>", s_Run);
    DefineStoredRecord(image, DespawnStep_Class, "DespawnStep", &Step_Class, sizeof(T),
                       {{"target", offsetof(T, target), kTypeClass, &StepTarget_Class, kStoredElement}}, s_Ctor,
                       {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
