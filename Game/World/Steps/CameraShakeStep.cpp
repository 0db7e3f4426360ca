#include "Game/World/Steps/CameraShakeStep.h"
#include <algorithm>
#include "Game/World/Steps/StepEditorPanel.h"
#include <algorithm>
#include <cmath>
#include "Game/Core/CameraShake.h"
#include "Game/World/StoredRecord.h"
#include "Game/World/Steps/StepCraftCalls.h"
#include "Game/World/Steps/StepRoutine.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord CameraShakeStep_Class;

namespace
{
    ManagedClassRecord s_Routine_Class;

    void CameraShakeStep_ctor(CameraShakeStep_Instance* self, const MethodRecord*)
    {
        Step_ctor(self, nullptr);
        self->numShakes = 1;
        self->shakeAmount = NewVector3Data(0, 0, 0);
        self->rotationAmount = NewVector3Data(0, 0, 0);
        self->speed = 1.0f;
        self->decay = 0.5f;
        self->shake_range_min = 50.0f;
        self->shake_range_max = 150.0f;
    }

    Vector3 Scaled(Vector3Data_Instance* value, float factor)
    {
        const Vector3 v = value != nullptr ? Vector3Data_ToVector3(value, nullptr) : Vector3{0, 0, 0};
        return Vector3{v.x * factor, v.y * factor, v.z * factor};
    }

    void Shake(StepRoutine* self)
    {
        auto* step = static_cast<CameraShakeStep_Instance*>(self->step);
        float distance = 0.0f;
        if (PlayerCraft_Instance* craft = StepLiveCraft())
        {
            GameObject_Instance* ownerObject = StepOwnerObject(self->owner);
            if (WidgetKit::Alive(ownerObject))
            {
                const Vector3 a = Transform_get_position(static_cast<Transform_Instance*>(GameObject_get_transform(ownerObject, nullptr)), nullptr);
                const Vector3 b = StepCraftPosition(craft);
                distance = Vector3_Distance(nullptr, a, b, nullptr);
            }
        }
        const float strength = CameraShakeStep_Strength(step, distance);
        if (!(strength > 0.0f))
            return;
        // The static entry points act on the instance enabled last and raise without one.
        if (!WidgetKit::Alive(CameraShakeStatics()->instance))
        {
            Game::Log(kCameraShakeStepNoShakeMessage);
            return;
        }
        CameraShake_StartShake_Params(nullptr, step->numShakes, Scaled(step->shakeAmount, strength), Scaled(step->rotationAmount, strength),
                                      step->initialDistance * strength, step->speed, step->decay, 0.0f, 1, nullptr);
    }

    ManagedBool Routine_MoveNext(StepRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->state++)
        {
            case 0:
                return StepRoutineYieldFrame(self);
            case 1:
                Shake(self);
                return StepRoutineYieldFrame(self);
            default:
                return 0;
        }
    }

    ManagedObjectHeader* CameraShakeStep_Execute(CameraShakeStep_Instance* self, MonoBehaviour_Instance* owner, int32_t contextId, const MethodRecord*)
    {
        return NewStepRoutine(s_Routine_Class, self, owner, contextId);
    }

    ManagedClassRecord* const s_OwnerContext[] = {&MonoBehaviour_Class, &::Int32_Class};
    MethodRecord s_Ctor = MakeMethod<&CameraShakeStep_ctor>(".ctor");
    void CameraShakeStep_DrawFields(CameraShakeStep_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        Step_DrawBaseFields(self);
        StepRows::Heading("Shake the camera");
        StepRows::Float("Full strength within", self->shake_range_min, self);
        StepRows::Float("No shake beyond", self->shake_range_max, self);
        StepRows::Int("Shakes", self->numShakes, self);
        StepRows::Vector("Shake amount", self->shakeAmount);
        StepRows::Float("Initial distance", self->initialDistance, self);
        StepRows::Vector("Rotation amount", self->rotationAmount);
        StepRows::Float("Speed", self->speed, self);
        StepRows::Float("Decay", self->decay, self);
    }
    MethodRecord s_DrawFields = MakeMethod<&CameraShakeStep_DrawFields>("DrawFields", kMethodVirtual);
    MethodRecord s_Execute =
        WithParameterClasses(MakeMethod<&CameraShakeStep_Execute>("Execute", kMethodVirtual, &IEnumerator_Class), s_OwnerContext);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
}

float CameraShakeStep_Strength(CameraShakeStep_Instance* self, float distance)
{
    NullCheck(self);
    if (!(self->shake_range_min < self->shake_range_max))
        return 1.0f;
    const float t = std::clamp((distance - self->shake_range_min) / (self->shake_range_max - self->shake_range_min), 0.0f, 1.0f);
    return 1.0f - t;
}

void DefineCameraShakeStepClass(ManagedImage* image)
{
    using T = CameraShakeStep_Instance;
    ManagedClassRecord* const real = &::Single_Class;
    ManagedClassRecord* const vector = &Vector3Data_Class;
    DefineStepRoutineClass(image, s_Routine_Class, "CameraShakeStep/<Execute>", s_MoveNext);
    DefineStoredRecord(image, CameraShakeStep_Class, "CameraShakeStep", &Step_Class, sizeof(T),
                       {{"numShakes", offsetof(T, numShakes), kTypeI4, &::Int32_Class, kStoredAttribute},
                        {"shakeAmount", offsetof(T, shakeAmount), kTypeClass, vector, kStoredElement},
                        {"rotationAmount", offsetof(T, rotationAmount), kTypeClass, vector, kStoredElement},
                        {"initialDistance", offsetof(T, initialDistance), kTypeR4, real, kStoredAttribute},
                        {"speed", offsetof(T, speed), kTypeR4, real, kStoredAttribute},
                        {"decay", offsetof(T, decay), kTypeR4, real, kStoredAttribute},
                        {"shake_range_min", offsetof(T, shake_range_min), kTypeR4, real, kStoredAttribute},
                        {"shake_range_max", offsetof(T, shake_range_max), kTypeR4, real, kStoredAttribute}},
                       s_Ctor, {{kSlotStepExecute, &s_Execute}, {kSlotStepDrawFields, &s_DrawFields}});
}
