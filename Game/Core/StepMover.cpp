#include "Game/Core/StepMover.h"
#include <cmath>
#include "Game/Core/GameSession.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord MoverRecord_Class;
ManagedClassRecord StepMover_Class;

namespace
{
    constexpr float kHalfPi = 1.57079632679489661923f;
    const Vector3 kZero{0.0f, 0.0f, 0.0f};
    const Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

    ManagedClassRecord* s_RecordListClass;
    StepMoverViewTest s_ViewTest = nullptr;

    Vector3 Add(Vector3 a, Vector3 b) { return Vector3_op_Addition(nullptr, a, b, nullptr); }
    Vector3 Sub(Vector3 a, Vector3 b) { return Vector3_op_Subtraction(nullptr, a, b, nullptr); }
    Vector3 Mul(Vector3 a, float d) { return Vector3_op_Multiply(nullptr, a, d, nullptr); }
    float Length(Vector3 a) { return Vector3_Magnitude(nullptr, a, nullptr); }

    StepMover_Statics* Guarded()
    {
        StaticConstructorGuard(&StepMover_Class);
        return StepMoverStatics();
    }

    void StepMover_cctor(void*, const MethodRecord*)
    {
        StepMover_Statics* statics = StepMoverStatics();
        statics->capacity = kStepMoverCapacity;
        statics->pool = static_cast<ManagedList*>(CreateInstanceOfClass(s_RecordListClass));
        statics->active = static_cast<ManagedList*>(CreateInstanceOfClass(s_RecordListClass));
        List_Grow<ManagedObjectHeader*>(statics->pool, kStepMoverCapacity);
        List_Grow<ManagedObjectHeader*>(statics->active, kStepMoverCapacity);
        statics->session = nullptr;
        statics->levelTime = 0.0f;
        statics->frame = 0;
        statics->cursor = 0;
        statics->nextRotateId = 0;
        statics->nextMoveId = 0;
    }

    void MoverRecord_ctor(MoverRecord_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->startRotation = kIdentity;
        self->targetRotation = kIdentity;
    }

    MoverRecord_Instance* NewRecord()
    {
        auto* record = static_cast<MoverRecord_Instance*>(NewManagedObject(&MoverRecord_Class));
        MoverRecord_ctor(record, nullptr);
        return record;
    }

    Transform_Instance* OwnerTransform(SpawnedObject_Instance* owner)
    {
        return static_cast<Transform_Instance*>(Component_get_transform(owner, nullptr));
    }

    float Ease(int32_t kind, float f)
    {
        switch (kind)
        {
            case kMoveSmoothStep: return Mathf_SmoothStep(nullptr, 0.0f, 1.0f, f, nullptr);
            case kMoveEaseInSine: return 1.0f - std::cos(f * kHalfPi);
            case kMoveEaseInQuad: return f * f;
            default: return f;
        }
    }

    // The share of a timed motion done, 1 once its time is spent (or it has none).
    float Progress(float total, float left)
    {
        if (!(total > 0.0f))
            return 1.0f;
        const float f = (total - left) / total;
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }

    MoverRecord_Instance* TakeRecord(StepMover_Statics* statics)
    {
        const int32_t count = List_get_Count(statics->pool);
        if (count > 0)
        {
            auto* record = static_cast<MoverRecord_Instance*>(List_get_Item<ManagedObjectHeader*>(statics->pool, count - 1));
            List_RemoveAt<ManagedObjectHeader*>(statics->pool, count - 1);
            return record;
        }
        if (Debug_get_isDebugBuild(nullptr, nullptr) != 0 && Application_get_isEditor(nullptr, nullptr) != 0)
            Game::LogWarning(kStepMoverPoolEmptyMessage);
        return NewRecord();
    }

    // The offset alone without a live target; else the target's position plus the offset, turned
    // into the target's axes for space 1. World space.
    Vector3 TargetPosition(Transform_Instance* target, int32_t space, Vector3 offset)
    {
        if (!WidgetKit::Alive(target))
            return offset;
        if (space == kOffsetTargetLocal)
            offset = Transform_TransformDirection(target, offset, nullptr);
        return Add(Transform_get_position(target, nullptr), offset);
    }

    // The world point in the parent space the owner's local position lives in.
    Vector3 IntoParentSpace(Transform_Instance* transform, Vector3 world)
    {
        Transform_Instance* parent = Transform_get_parent(transform, nullptr);
        return parent != nullptr ? Transform_InverseTransformPoint(parent, world, nullptr) : world;
    }

    Vector3 SettingsOffset(MoveSettings_Instance* settings)
    {
        return settings->offset != nullptr ? Vector3Data_ToVector3(settings->offset, nullptr) : kZero;
    }

    Quaternion TargetRotation(Transform_Instance* target, Quaternion rotation)
    {
        if (!WidgetKit::Alive(target))
            return rotation;
        return Quaternion_op_Multiply(nullptr, Transform_get_localRotation(target, nullptr), rotation, nullptr);
    }

    Quaternion SettingsRotation(RotateSettings_Instance* settings)
    {
        NullCheck(settings->angles);
        return Quaternion_Euler_Vector(nullptr, Vector3Data_ToVector3(settings->angles, nullptr), nullptr);
    }

    // The velocity is in the parent's space; the look goes by world axes.
    void FaceMovement(MoveSettings_Instance* settings, Transform_Instance* transform, Vector3 velocity)
    {
        if (settings->faceMovementDirection == 0 || !(Length(velocity) > 1.0f))
            return;
        Transform_Instance* parent = Transform_get_parent(transform, nullptr);
        const Vector3 world = parent != nullptr ? Transform_TransformDirection(parent, velocity, nullptr) : velocity;
        const Vector3 at = Add(Transform_get_position(transform, nullptr), Mul(world, 10.0f));
        Transform_LookAt_PositionUp(transform, at, Vector3{0.0f, 1.0f, 0.0f}, nullptr);
    }

    void UpdateMove(StepMover_Statics* statics, MoverRecord_Instance* record)
    {
        MoveSettings_Instance* settings = record->moveSettings;
        NullCheck(settings);
        Transform_Instance* transform = OwnerTransform(record->owner);
        const float dt = statics->levelTime - record->lastUpdateTime;
        if (settings->moveType == kMoveAccelerate)
        {
            // Every term in the parent's space, where the local position is.
            const Vector3 target = IntoParentSpace(transform, TargetPosition(record->targetTransform, settings->targetOffsetSpace, SettingsOffset(settings)));
            record->targetPosition = target;
            const Vector3 position = Transform_get_localPosition(transform, nullptr);
            const Vector3 toTarget = Sub(target, position);
            if (Length(toTarget) < kStepMoverSnapDistance)
            {
                Transform_set_localPosition(transform, target, nullptr);
                record->moving = 0;
                return;
            }
            Vector3 velocity = Add(record->velocity, Mul(Vector3_Normalize(nullptr, toTarget, nullptr), settings->Acceleration * dt));
            const float speed = Length(velocity);
            if (speed > settings->Accelerate_MaxSpeed)
                velocity = speed > 0.0f ? Mul(velocity, settings->Accelerate_MaxSpeed / speed) : kZero;
            record->velocity = velocity;
            Transform_set_localPosition(transform, Add(position, Mul(velocity, dt)), nullptr);
            FaceMovement(settings, transform, velocity);
            return;
        }
        if (record->timeLeft <= 0.0f)
            return;
        record->timeLeft = std::fmax(0.0f, record->timeLeft - dt);
        const Vector3 before = Transform_get_localPosition(transform, nullptr);
        Transform_Instance* target = record->targetTransform;
        const bool follows = WidgetKit::Alive(target) && target != transform;
        // The start offset was taken against the target's world position: the start follows it.
        const Vector3 start = follows ? Add(Transform_get_position(target, nullptr), record->startOffset) : record->startOffset;
        if (target != transform)
            record->targetPosition = IntoParentSpace(transform, TargetPosition(target, settings->targetOffsetSpace, SettingsOffset(settings)));
        Vector3 position;
        if (record->timeLeft > 0.0f)
            position = Vector3_Lerp(nullptr, start, record->targetPosition, Ease(settings->moveType, Progress(settings->Interpolate_Time, record->timeLeft)), nullptr);
        else
            position = record->targetPosition;  // the end lands on the target exactly
        Transform_set_localPosition(transform, position, nullptr);
        if (dt > 0.0f)
        {
            const Vector3 frameVelocity = Mul(Sub(position, before), 1.0f / dt);
            const float blend = 5.0f * dt;
            record->velocity = Add(Mul(record->velocity, 1.0f - blend), Mul(frameVelocity, blend));
            FaceMovement(settings, transform, record->velocity);
        }
        record->moving = record->timeLeft > 0.0f ? 1 : 0;
    }

    Quaternion UpdateRotation(StepMover_Statics* statics, MoverRecord_Instance* record)
    {
        RotateSettings_Instance* settings = record->rotateSettings;
        NullCheck(settings);
        if (record->rotationTimeLeft <= 0.0f)
            return kIdentity;
        const float dt = statics->levelTime - record->lastUpdateTime;
        record->rotationTimeLeft = std::fmax(0.0f, record->rotationTimeLeft - dt);
        if (record->rotationTarget != OwnerTransform(record->owner))
            record->targetRotation = TargetRotation(record->rotationTarget, SettingsRotation(settings));
        record->rotating = record->rotationTimeLeft > 0.0f ? 1 : 0;
        if (record->rotating == 0)
            return record->targetRotation;
        const float f = Ease(settings->moveType, Progress(settings->Interpolate_Time, record->rotationTimeLeft));
        return Quaternion_Lerp(nullptr, record->startRotation, record->targetRotation, f, nullptr);
    }

    void ReturnToPool(StepMover_Statics* statics, MoverRecord_Instance* record)
    {
        record->owner = nullptr;
        record->moving = 0;
        record->rotating = 0;
        record->rotateId = -1;
        record->moveId = -1;
        List_Add<ManagedObjectHeader*>(statics->pool, record);
    }

    bool Stays(MoverRecord_Instance* record)
    {
        if (record->moving == 0 && record->rotating == 0)
            return false;
        SpawnedObject_Instance* owner = record->owner;
        if (!WidgetKit::Alive(owner) || owner->currentMover != record)
            return false;
        return GameObject_get_activeInHierarchy(Component_get_gameObject(owner, nullptr), nullptr) != 0;
    }

    // Frames to skip after an update under thinning: out of view 5, else by the distance ahead.
    int32_t ThinnedSkip(SpawnedObject_Instance* owner, float craftX)
    {
        const Vector3 position = Transform_get_position(OwnerTransform(owner), nullptr);
        if (s_ViewTest != nullptr && !s_ViewTest(position, owner->visibilityRadius))
            return 5;
        const float d = position.x - craftX;
        return d > 1500.0f ? 4 : d > 1000.0f ? 3 : d > 800.0f ? 2 : 0;
    }

    ManagedClassRecord* const s_MoveArgs[] = {&SpawnedObject_Class, &GameObject_Class, &MoveSettings_Class};
    ManagedClassRecord* const s_RotateArgs[] = {&SpawnedObject_Class, &Transform_Class, &RotateSettings_Class};
    ManagedClassRecord* const s_Owner[] = {&SpawnedObject_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Cctor = MakeMethod<&StepMover_cctor>(".cctor", kStatic);
    MethodRecord s_RecordCtor = MakeMethod<&MoverRecord_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&StepMover_GetRecord>("GetRecord", kStatic, &MoverRecord_Class), s_Owner),
        WithParameterClasses(MakeMethod<&StepMover_StartMove>("StartMove", kStatic, &MoverRecord_Class), s_MoveArgs),
        WithParameterClasses(MakeMethod<&StepMover_StartRotate>("StartRotate", kStatic, &MoverRecord_Class), s_RotateArgs),
        MakeMethod<&StepMover_Tick>("Tick", kStatic),
        MakeMethod<&StepMover_ReleaseAll>("ReleaseAll", kStatic),
        MakeMethod<&StepMover_FillPool>("FillPool", kStatic),
        MakeMethod<&StepMover_get_ActiveCount>("get_ActiveCount", kStatic, &::Int32_Class),
        MakeMethod<&StepMover_get_PoolCount>("get_PoolCount", kStatic, &::Int32_Class),
    };
}

StepMover_Statics* StepMoverStatics() { return WidgetKit::StaticsOf<StepMover_Statics>(StepMover_Class); }
void SetStepMoverViewTest(StepMoverViewTest test) { s_ViewTest = test; }

MoverRecord_Instance* StepMover_GetRecord(void*, SpawnedObject_Instance* owner, const MethodRecord*)
{
    NullCheck(owner);
    StepMover_Statics* statics = Guarded();
    auto* current = static_cast<MoverRecord_Instance*>(owner->currentMover);
    if (current != nullptr && current->owner == owner)
        return current;
    MoverRecord_Instance* record = TakeRecord(statics);
    owner->currentMover = record;
    List_Add<ManagedObjectHeader*>(statics->active, record);
    record->owner = owner;
    record->lastUpdateTime = statics->levelTime;
    record->nextUpdateFrame = 0;  // a pooled record keeps no schedule of its last owner
    return record;
}

MoverRecord_Instance* StepMover_StartMove(void*, SpawnedObject_Instance* owner, GameObject_Instance* target, MoveSettings_Instance* settings,
                                          const MethodRecord*)
{
    NullCheck(owner);
    NullCheck(target);
    NullCheck(settings);
    StepMover_Statics* statics = Guarded();
    MoverRecord_Instance* record = StepMover_GetRecord(nullptr, owner, nullptr);
    record->moveSettings = settings;
    record->moveId = statics->nextMoveId++;
    Transform_Instance* transform = OwnerTransform(owner);
    const Vector3 start = Transform_get_localPosition(transform, nullptr);
    const bool alive = WidgetKit::Alive(target);
    record->targetTransform = alive ? static_cast<Transform_Instance*>(GameObject_get_transform(target, nullptr)) : nullptr;
    if (!alive || target != Component_get_gameObject(owner, nullptr))
        record->startOffset = alive ? Sub(start, Transform_get_position(record->targetTransform, nullptr)) : start;
    else
        record->startOffset = start;
    record->timeLeft = settings->Interpolate_Time;
    record->velocity = kZero;
    record->targetPosition = IntoParentSpace(transform, TargetPosition(record->targetTransform, settings->targetOffsetSpace, SettingsOffset(settings)));
    if (settings->Interpolate_Time <= 0.0f && settings->moveType != kMoveAccelerate)
    {
        Transform_set_localPosition(transform, record->targetPosition, nullptr);
        record->moving = 0;
    }
    else
        record->moving = 1;
    return record;
}

MoverRecord_Instance* StepMover_StartRotate(void*, SpawnedObject_Instance* owner, Transform_Instance* target, RotateSettings_Instance* settings,
                                            const MethodRecord*)
{
    NullCheck(owner);
    NullCheck(settings);
    StepMover_Statics* statics = Guarded();
    MoverRecord_Instance* record = StepMover_GetRecord(nullptr, owner, nullptr);
    record->rotateSettings = settings;
    record->rotateId = statics->nextRotateId++;
    Transform_Instance* transform = OwnerTransform(owner);
    record->startRotation = Transform_get_localRotation(transform, nullptr);
    record->targetRotation = TargetRotation(target, SettingsRotation(settings));
    record->rotationTimeLeft = settings->Interpolate_Time;
    record->rotationTarget = target;
    if (settings->Interpolate_Time <= 0.0f)
    {
        Transform_set_localRotation(transform, record->targetRotation, nullptr);
        record->rotating = 0;
    }
    else
        record->rotating = 1;
    return record;
}

void StepMover_Tick(void*, const MethodRecord*)
{
    StepMover_Statics* statics = Guarded();
    statics->levelTime = VEXEL_ICALL(Time_get_timeSinceLevelLoad)();
    statics->frame = VEXEL_ICALL(Time_get_frameCount)();
    ManagedList* active = statics->active;
    const int32_t count = List_get_Count(active);
    if (count == 0)
    {
        statics->cursor = 0;
        return;
    }
    bool thinning = false;
    float craftX = 0.0f;
    if (count > kStepMoverThinningCount)
    {
        // The session as cached once looked up (FillPool does): no scene search per frame.
        GameSession_Instance* session = GameSessionStatics()->instance;
        if (WidgetKit::Alive(session) && WidgetKit::Alive(session->craft))
        {
            thinning = true;
            craftX = Transform_get_position(static_cast<Transform_Instance*>(Component_get_transform(session->craft, nullptr)), nullptr).x;
        }
    }
    statics->cursor = statics->cursor < 0 ? 0 : (statics->cursor > count - 1 ? count - 1 : statics->cursor);
    if (count > kStepMoverWarnCount && Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::LogWarning(kStepMoverTooManyMessage + std::to_string(count));
    int32_t updated = 0;
    for (int32_t visited = 0; visited < count && updated < kStepMoverUpdatesPerTick && List_get_Count(active) > 0; ++visited)
    {
        auto* record = static_cast<MoverRecord_Instance*>(List_get_Item<ManagedObjectHeader*>(active, statics->cursor));
        if (!Stays(record))
        {
            record->moving = 0;
            record->rotating = 0;
        }
        else if (record->nextUpdateFrame <= statics->frame)
        {
            if (record->moving != 0)
                UpdateMove(statics, record);
            if (record->rotating != 0)
            {
                const Quaternion rotation = UpdateRotation(statics, record);
                Transform_set_localRotation(OwnerTransform(record->owner), rotation, nullptr);
            }
            const int32_t skip = thinning ? ThinnedSkip(record->owner, craftX) : 0;
            record->nextUpdateFrame = statics->frame + skip;
            record->lastUpdateTime = statics->levelTime;
            ++updated;
        }
        if (record->moving == 0 && record->rotating == 0)
        {
            List_RemoveAt<ManagedObjectHeader*>(active, statics->cursor);
            statics->cursor -= 1;
            if (WidgetKit::Alive(record->owner))
                record->owner->currentMover = nullptr;
            ReturnToPool(statics, record);
        }
        statics->cursor += 1;
        if (statics->cursor >= List_get_Count(active))
            statics->cursor = 0;
    }
}

void StepMover_ReleaseAll(void*, const MethodRecord*)
{
    StepMover_Statics* statics = Guarded();
    ManagedList* active = statics->active;
    for (int32_t i = List_get_Count(active) - 1; i >= 0; --i)
    {
        ReturnToPool(statics, static_cast<MoverRecord_Instance*>(List_get_Item<ManagedObjectHeader*>(active, i)));
        List_RemoveAt<ManagedObjectHeader*>(active, i);
    }
    statics->cursor = 0;
}

void StepMover_FillPool(void*, const MethodRecord*)
{
    StepMover_Statics* statics = Guarded();
    for (int32_t i = 0; i < statics->capacity; ++i)
        List_Add<ManagedObjectHeader*>(statics->pool, NewRecord());
    statics->session = GameSession_GetInstance(nullptr, nullptr);
}

int32_t StepMover_get_ActiveCount(void*, const MethodRecord*) { return List_get_Count(Guarded()->active); }
int32_t StepMover_get_PoolCount(void*, const MethodRecord*) { return List_get_Count(Guarded()->pool); }

void ResetStepMoverStatics()
{
    StaticConstructorGuard(&StepMover_Class);
    StepMover_cctor(nullptr, nullptr);
}

void DefineStepMoverClasses(ManagedImage* image)
{
    using R = MoverRecord_Instance;
    ManagedClassBuilder(image, MoverRecord_Class, "", "MoverRecord", &::Object_Class, sizeof(R))
        .Field("rotateSettings", offsetof(R, rotateSettings), kTypeClass, &RotateSettings_Class)
        .Field("moveSettings", offsetof(R, moveSettings), kTypeClass, &MoveSettings_Class)
        .Field("owner", offsetof(R, owner), kTypeClass, &SpawnedObject_Class)
        .Field("targetTransform", offsetof(R, targetTransform), kTypeClass, &Transform_Class)
        .Field("targetPosition", offsetof(R, targetPosition), kTypeValueType, &Vector3_Class)
        .Field("timeLeft", offsetof(R, timeLeft), kTypeR4, &::Single_Class)
        .Field("startOffset", offsetof(R, startOffset), kTypeValueType, &Vector3_Class)
        .Field("moving", offsetof(R, moving), kTypeBoolean, &::Boolean_Class)
        .Field("velocity", offsetof(R, velocity), kTypeValueType, &Vector3_Class)
        .Field("rotationTimeLeft", offsetof(R, rotationTimeLeft), kTypeR4, &::Single_Class)
        .Field("targetRotation", offsetof(R, targetRotation), kTypeValueType, &Quaternion_Class)
        .Field("rotationTarget", offsetof(R, rotationTarget), kTypeClass, &Transform_Class)
        .Field("rotateId", offsetof(R, rotateId), kTypeI4, &::Int32_Class)
        .Field("moveId", offsetof(R, moveId), kTypeI4, &::Int32_Class)
        .Field("startRotation", offsetof(R, startRotation), kTypeValueType, &Quaternion_Class)
        .Field("rotating", offsetof(R, rotating), kTypeBoolean, &::Boolean_Class)
        .Field("lastUpdateTime", offsetof(R, lastUpdateTime), kTypeR4, &::Single_Class)
        .Field("nextUpdateFrame", offsetof(R, nextUpdateFrame), kTypeI4, &::Int32_Class)
        .Method(s_RecordCtor);

    s_RecordListClass = WidgetKit::ListClassOf(&MoverRecord_Class);
    using S = StepMover_Statics;
    ManagedClassBuilder builder(image, StepMover_Class, "", "StepMover", &::Object_Class, sizeof(ManagedObjectHeader));
    builder.Abstract()
        .Sealed()
        .StaticField("capacity", offsetof(S, capacity), kTypeI4, &::Int32_Class)
        .StaticField("pool", offsetof(S, pool), kTypeGenericInst, s_RecordListClass, kFieldAttrPrivate)
        .StaticField("active", offsetof(S, active), kTypeGenericInst, s_RecordListClass, kFieldAttrPrivate)
        .StaticField("session", offsetof(S, session), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .StaticField("levelTime", offsetof(S, levelTime), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .StaticField("frame", offsetof(S, frame), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("cursor", offsetof(S, cursor), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("nextRotateId", offsetof(S, nextRotateId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticField("nextMoveId", offsetof(S, nextMoveId), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
