#include "Game/World/Steps/GravityStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include <cmath>
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepRoutine.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord GravityStep_Class;

namespace
{
    template<class T>
    T* NewRun(ManagedClassRecord& klass, Step_Instance* step, MonoBehaviour_Instance* owner, int32_t contextId)
    {
        return static_cast<T*>(NewStepRoutine(klass, step, owner, contextId));
    }

    ManagedClassRecord s_Run_Class;

    enum GravityState : int32_t { kStart, kMeasure, kFall, kLanded, kDone };

    struct GravityRun : StepRoutine
    {
        Transform_Instance* ownerTransform;
        Transform_Instance* target;
        Vector3 lastPosition;
        Vector3 sampleSum;
        Vector3 velocity;
        float lastTime;
        int32_t samples;
    };

    bool Alive(Transform_Instance* transform) { return WidgetKit::Alive(transform); }

    ManagedBool Run_MoveNext(GravityRun* self, const MethodRecord*)
    {
        NullCheck(self);
        auto* step = static_cast<GravityStep_Instance*>(self->step);
        self->current = nullptr;
        switch (self->state)
        {
            case kStart:
            {
                GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
                GameObject_Instance* target = Step_ResolveTarget(nullptr, step->target, ownerObject, self->contextId, nullptr);
                if (!WidgetKit::Alive(target) || ownerObject == nullptr)
                {
                    Game::LogError(kGravityTargetMissingMessage);
                    self->state = kDone;
                    return 1;
                }
                self->target = WidgetKit::TransformOf(target);
                self->ownerTransform = WidgetKit::TransformOf(ownerObject);
                self->lastTime = VEXEL_ICALL(Time_get_timeSinceLevelLoad)();
                self->lastPosition = Transform_get_position(self->ownerTransform, nullptr);
                self->state = kMeasure;
                return 1;
            }
            case kMeasure:
            {
                if (!Alive(self->ownerTransform) || !Alive(self->target))
                    return self->state = kDone, 0;
                const float now = VEXEL_ICALL(Time_get_timeSinceLevelLoad)();
                const Vector3 position = Transform_get_position(self->ownerTransform, nullptr);
                const float elapsed = now - self->lastTime;
                if (elapsed > 0.0f)
                    self->sampleSum = StepAdd(self->sampleSum, StepScale(StepSub(position, self->lastPosition), 1.0f / elapsed));
                self->lastTime = now;
                self->lastPosition = position;
                if (++self->samples < kGravitySampleCount)
                    return 1;
                self->velocity = StepScale(self->sampleSum, step->addParentVelocityFactor / float(kGravitySampleCount));
                Transform_set_parent(self->target, nullptr, nullptr);
                self->state = kFall;
                [[fallthrough]];
            }
            case kFall:
            {
                if (!Alive(self->target))
                    return self->state = kDone, 0;
                const float dt = VEXEL_ICALL(Time_get_deltaTime)();
                if (dt == 0.0f)
                    return 1;
                self->velocity = StepAdd(self->velocity, StepScale(Physics_get_gravity(nullptr, nullptr), step->gravityScale * dt));
                Transform_set_position(self->target, StepAdd(Transform_get_position(self->target, nullptr), StepScale(self->velocity, dt)), nullptr);
                const float y = Transform_get_position(self->target, nullptr).y;
                // Not above 0, or not a number: this was the last frame of the fall.
                if (!(y > 0.0f))
                    self->state = kLanded;
                return 1;
            }
            default:
                self->state = kDone;
                return 0;
        }
    }

    void GravityStep_ctor(GravityStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->target = NewStepTarget(kTargetOwner);
        self->gravityScale = 1.0f;
        self->addParentVelocityFactor = 1.0f;
    }
    ManagedObjectHeader* GravityStep_Execute(GravityStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewRun<GravityRun>(s_Run_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&GravityStep_ctor>(".ctor");
    void GravityStep_DrawFields(GravityStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Drop under gravity");
        StepRows::Target("Object", self->target);
        StepRows::Float("Parent velocity factor", self->addParentVelocityFactor, self);
        StepRows::Float("Gravity scale", self->gravityScale, self);
    }
    MethodRecord s_DrawFields = MakeMethod<&GravityStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute = WithParameterClasses(MakeMethod<&GravityStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_Run = MakeMethod<&Run_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

void DefineGravityStepClass(ManagedImage* image)
{
    using T = GravityStep_Instance;
    using R = GravityRun;
    DefineStepRoutineClass(image, s_Run_Class, "GravityStep/<Execute>", s_Run, sizeof(R), {{"ownerTransform", offsetof(R, ownerTransform), kTypeClass, &Transform_Class},
                            {"target", offsetof(R, target), kTypeClass, &Transform_Class}});
    DefineStoredRecord(image, GravityStep_Class, "GravityStep", &Step_Class, sizeof(T),
                       {{"target", offsetof(T, target), kTypeClass, &StepTarget_Class, kStoredElement},
                        {"gravityScale", offsetof(T, gravityScale), kTypeR4, &::Single_Class, kStoredAttribute},
                        {"addParentVelocityFactor", offsetof(T, addParentVelocityFactor), kTypeR4, &::Single_Class, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
