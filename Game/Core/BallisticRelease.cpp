#include "Game/Core/BallisticRelease.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord BallisticRelease_Class;

namespace
{
    constexpr const char* kBadSettingsMessage = "BallisticRelease: the settings have no float fields gravityFactor and inheritFactor: ";

    enum BallisticStep : int32_t
    {
        kStepStart = 0,
        kStepSecondFrame = 1,
        kStepMeasure = 2,
        kStepFall = 3,
        kStepDone = 4,
    };

    ManagedClassRecord s_Routine_Class;

    struct ReleaseRoutine : ManagedObjectHeader
    {
        BallisticRelease_Instance* owner;
        ManagedObjectHeader* settings;
        Transform_Instance* parent;
        Vector3 parentStart;
        float startTime;
        float elapsed;
        Vector3 displacement;
        Vector3 measured;
        Vector3 gravityStep;
        int32_t step;
        ManagedObjectHeader* current;
    };

    Vector3 Add(Vector3 a, Vector3 b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
    Vector3 Sub(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
    Vector3 Scale(Vector3 a, float d) { return Vector3{a.x * d, a.y * d, a.z * d}; }
    Vector3 Divide(Vector3 a, float d) { return Vector3{a.x / d, a.y / d, a.z / d}; }

    // A float field of the settings by name, looked up through the class and its bases.
    bool SettingsFactor(ManagedObjectHeader* settings, const char* name, float& value)
    {
        for (ManagedClassRecord* klass = settings->klass; klass != nullptr; klass = klass->parent)
        {
            const FieldRecord* field = FindField(klass, name);
            if (field != nullptr && !field->IsStatic())
            {
                if (field->typeCode != kTypeR4)
                    return false;
                value = *reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(settings) + field->offset);
                return true;
            }
        }
        return false;
    }

    float GravityFactor(ReleaseRoutine* self)
    {
        float value = 0.0f;
        SettingsFactor(self->settings, kBallisticGravityFactorField, value);
        return value;
    }

    // Step 3 and 4: one fixed step of gravity and motion; true while the object is above height 0.
    bool FallStep(ReleaseRoutine* self)
    {
        BallisticRelease_Instance* owner = self->owner;
        const float dt = VEXEL_ICALL(Time_get_fixedDeltaTime)();
        self->gravityStep = Scale(Scale(Physics_get_gravity(nullptr, nullptr), GravityFactor(self)), dt);
        owner->velocity = Add(owner->velocity, self->gravityStep);
        Transform_Instance* transform = WidgetKit::TransformOf(owner);
        const Vector3 position = Add(Transform_get_position(transform, nullptr), Scale(owner->velocity, dt));
        Transform_set_position(transform, position, nullptr);
        return position.y > 0.0f;
    }

    ManagedBool Routine_MoveNext(ReleaseRoutine* self, const MethodRecord*)
    {
        BallisticRelease_Instance* owner = self->owner;
        if (!WidgetKit::Alive(owner))
            return 0;
        switch (self->step)
        {
            case kStepStart:
            {
                owner->falling = 1;
                float gravity = 0.0f, inherit = 0.0f;
                if (!SettingsFactor(self->settings, kBallisticGravityFactorField, gravity) || !SettingsFactor(self->settings, kBallisticInheritFactorField, inherit))
                {
                    Game::LogError(std::string(kBadSettingsMessage) + self->settings->klass->name);
                    owner->falling = 0;
                    self->step = kStepDone;
                    return 0;
                }
                Transform_Instance* parent = Transform_get_parent(WidgetKit::TransformOf(owner), nullptr);
                if (inherit > 0.0f && WidgetKit::Alive(parent))
                {
                    self->parent = parent;
                    self->parentStart = Transform_get_position(parent, nullptr);
                    self->startTime = VEXEL_ICALL(Time_get_time)();
                    self->current = nullptr;
                    self->step = kStepSecondFrame;
                    return 1;
                }
                break;
            }
            case kStepSecondFrame:
                self->current = nullptr;
                self->step = kStepMeasure;
                return 1;
            case kStepMeasure:
            {
                float inherit = 0.0f;
                SettingsFactor(self->settings, kBallisticInheritFactorField, inherit);
                self->elapsed = VEXEL_ICALL(Time_get_time)() - self->startTime;
                // A parent gone in the two frames leaves nothing to measure.
                if (WidgetKit::Alive(self->parent))
                {
                    self->displacement = Sub(Transform_get_position(self->parent, nullptr), self->parentStart);
                    if (self->elapsed > 0.0f)
                    {
                        self->measured = Divide(self->displacement, self->elapsed);
                        owner->velocity = Scale(self->measured, inherit);
                    }
                }
                break;
            }
            case kStepFall:
                break;
            default:
                return 0;
        }
        if (FallStep(self))
        {
            auto* wait = static_cast<YieldInstruction_Instance*>(NewManagedObject(&WaitForFixedUpdate_Class));
            WaitForFixedUpdate_ctor(wait, nullptr);
            self->current = wait;
            self->step = kStepFall;
            return 1;
        }
        owner->falling = 0;
        self->current = nullptr;
        self->step = kStepDone;
        return 0;
    }

    ManagedObjectHeader* Routine_get_Current(ReleaseRoutine* self, const MethodRecord*) { return self->current; }
    void Routine_Reset(ReleaseRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    ManagedClassRecord* const s_Settings[] = {&::Object_Class};
    MethodRecord s_Release = WithParameterClasses(MakeMethod<&BallisticRelease_Release>("Release"), s_Settings);
    MethodRecord s_ReleaseRoutine = WithParameterClasses(MakeMethod<&BallisticRelease_ReleaseRoutine>(kBallisticRoutineName, 0, &::IEnumerator_Class), s_Settings);
    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
}

void BallisticRelease_Release(BallisticRelease_Instance* self, ManagedObjectHeader* settings, const MethodRecord*)
{
    NullCheck(self);
    if (settings == nullptr)
        return;
    Transform_set_parent(WidgetKit::TransformOf(self), nullptr, nullptr);
    MonoBehaviour_StopCoroutine_Name(self, Game::Text(kBallisticRoutineName), nullptr);
    MonoBehaviour_StartCoroutine_NameValue(self, Game::Text(kBallisticRoutineName), settings, nullptr);
}

ManagedObjectHeader* BallisticRelease_ReleaseRoutine(BallisticRelease_Instance* self, ManagedObjectHeader* settings, const MethodRecord*)
{
    NullCheck(settings);
    auto* routine = static_cast<ReleaseRoutine*>(NewManagedObject(&s_Routine_Class));
    routine->owner = self;
    routine->settings = settings;
    routine->step = kStepStart;
    return routine;
}

void DefineBallisticReleaseClasses(ManagedImage* image)
{
    using R = ReleaseRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "BallisticRelease/<ReleaseRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("owner", offsetof(R, owner), kTypeClass, &BallisticRelease_Class, kFieldAttrPrivate)
        .Field("settings", offsetof(R, settings), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Field("parent", offsetof(R, parent), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("parentStart", offsetof(R, parentStart), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("startTime", offsetof(R, startTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("elapsed", offsetof(R, elapsed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("displacement", offsetof(R, displacement), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("measured", offsetof(R, measured), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("gravityStep", offsetof(R, gravityStep), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("step", offsetof(R, step), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = BallisticRelease_Instance;
    ManagedClassBuilder(image, BallisticRelease_Class, "", "BallisticRelease", &MonoBehaviour_Class, sizeof(T))
        .Field("falling", offsetof(T, falling), kTypeBoolean, &::Boolean_Class)
        .Field("velocity", offsetof(T, velocity), kTypeValueType, &Vector3_Class)
        .Method(s_Release)
        .Method(s_ReleaseRoutine);
}
