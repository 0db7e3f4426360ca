// The craft's two camera sequences: the shield, which turns a destruction into a lift to the first
// free height above the crash point, and the warp, which carries the craft to the end of the
// current stage. Both freeze the craft's own frame work until they end.
#include <cmath>
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include "Game/World/WorldController.h"
#include <limits>
#include "Game/Core/GameSession.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/RunStats.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Physics.h"
#include "ScriptApi/Rendering/Camera.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
    constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
    constexpr Vector3 kLeft{-1.0f, 0.0f, 0.0f};
    constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

    Vector3 Add(Vector3 a, Vector3 b) { return Vector3_op_Addition(nullptr, a, b, nullptr); }
    Vector3 Sub(Vector3 a, Vector3 b) { return Vector3_op_Subtraction(nullptr, a, b, nullptr); }
    Vector3 Scale(Vector3 a, float d) { return Vector3_op_Multiply(nullptr, a, d, nullptr); }
    Quaternion Mul(Quaternion a, Quaternion b) { return Quaternion_op_Multiply(nullptr, a, b, nullptr); }
    float DeltaTime() { return VEXEL_ICALL(Time_get_deltaTime)(); }

    void ReportGoal(int32_t kind)
    {
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        if (session != nullptr && WidgetKit::Alive(session->progression))
            ProgressionCatalog_ReportGoalEvent(session->progression, session->progress, kind, 1, nullptr);
    }

    void SetCollisions(Craft* self, bool on)
    {
        if (WidgetKit::Alive(self->controller))
            CharacterController_set_detectCollisions(self->controller, on ? 1 : 0, nullptr);
    }

    GameObject_Instance* Spawn(GameObject_Instance* prefab, Vector3 position, Quaternion rotation, float lifetime)
    {
        auto* made = IsInst<GameObject_Instance>(Object_Instantiate_PositionRotation(nullptr, prefab, position, rotation, nullptr), &GameObject_Class);
        if (made != nullptr)
            Object_Destroy_Delay(nullptr, made, lifetime, nullptr);
        return made;
    }

    Transform_Instance* NewPivot(Vector3 position)
    {
        auto* pivot = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
        GameObject_ctor_Name(pivot, Game::Text("CraftCameraPivot"), nullptr);
        Transform_Instance* transform = WidgetKit::TransformOf(pivot);
        Transform_set_position(transform, position, nullptr);
        return transform;
    }

    ManagedObjectHeader* EndOfFrame() { return NewManagedObject(&WaitForEndOfFrame_Class); }
    ManagedObjectHeader* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    enum SequenceKind : int32_t
    {
        kSequenceShield = 0,
        kSequenceWarp = 1,
    };

    ManagedClassRecord s_Sequence_Class;

    struct CraftSequence : ManagedObjectHeader
    {
        Craft* craft;
        int32_t kind;
        int32_t state;
        float t;
        Vector3 start;
        Vector3 probe;
        Vector3 cameraFrom;
        Vector3 cameraTo;
        Quaternion cameraStartRotation;
        Vector3 cameraLocalPosition;
        Quaternion cameraLocalRotation;
        Quaternion pivotStartRotation;
        Transform_Instance* pivot;
        ManagedObjectHeader* current;
    };

    Transform_Instance* CameraOf(Craft* self) { return WidgetKit::Alive(self->cameraTransform) ? self->cameraTransform : nullptr; }
    Transform_Instance* Own(Craft* self) { return WidgetKit::TransformOf(self); }

    // The first free height above the start, climbing 30, 60, 90, ... units; false when none is
    // found within the climb limit.
    bool FindFreeHeight(Craft* self, Vector3 start, Vector3* found)
    {
        const Vector3 forward = Transform_get_forward(Own(self), nullptr);
        float step = 30.0f;
        Vector3 probe = start;
        for (;;)
        {
            probe = Add(probe, Scale(kUp, step));
            if (probe.y - start.y > kCraftShieldClimbLimit)
                return false;
            Ray ray{};
            Ray_ctor(&ray, probe, forward, nullptr);
            const bool blocked =
                Physics_Linecast(nullptr, Sub(probe, Scale(forward, 25.0f)), Add(probe, Scale(forward, 225.0f)), kCraftCrashLayers, nullptr) != 0 ||
                Physics_SphereCast_Full(nullptr, ray, 30.0f, std::numeric_limits<float>::infinity(), -1, 0, nullptr) != 0;
            if (!blocked)
            {
                *found = probe;
                return true;
            }
            step += 30.0f;
        }
    }

    ManagedBool ShieldStep(CraftSequence* self)
    {
        Craft* craft = self->craft;
        Transform_Instance* camera = CameraOf(craft);
        switch (self->state)
        {
            case 0:
            {
                Camera_Instance* main = Camera_get_main(nullptr, nullptr);
                if (WidgetKit::Alive(main) && WidgetKit::Alive(craft->shieldClip))
                    if (auto* source = WidgetKit::FindComponent<AudioSource_Instance>(WidgetKit::GameObjectOf(main), &AudioSource_Class))
                        AudioSource_PlayOneShot(source, static_cast<AudioClip_Instance*>(craft->shieldClip), nullptr);
                ReportGoal(22);
                craft->frozenByShield = 1;
                craft->velocity = Vector3{0.0f, 0.0f, 0.0f};
                SetCollisions(craft, false);
                if (RunStats_Instance* stats = craft->stats)
                {
                    stats->shields -= 1;
                    if (stats->shields <= 0)
                        PlayerCraft_ClearShields(craft, 1, nullptr);
                }
                PlayerCraft_RefreshShieldRow(craft, nullptr);
                PlayerCraft_SetModelVisible(craft, 0, nullptr);
                self->start = Transform_get_position(Own(craft), nullptr);
                const Quaternion rotation = Transform_get_rotation(Own(craft), nullptr);
                if (WidgetKit::Alive(craft->shieldEffectPrefab))
                    Spawn(craft->shieldEffectPrefab, self->start, rotation, 5.0f);
                if (camera != nullptr)
                {
                    Transform_set_parent(camera, nullptr, nullptr);
                    self->cameraFrom = Transform_get_position(camera, nullptr);
                    self->cameraTo = Add(Add(Add(self->cameraFrom, Scale(kLeft, 30.0f)), Scale(kUp, 37.0f)), Scale(kForward, 50.0f));
                }
                self->t = 0.0f;
                self->state = 1;
                [[fallthrough]];
            }
            case 1:
                if (self->t < 1.0f)
                {
                    Transform_set_position(Own(craft), self->start, nullptr);
                    if (camera != nullptr)
                    {
                        Transform_set_position(camera, Vector3_Lerp(nullptr, self->cameraFrom, self->cameraTo, self->t, nullptr), nullptr);
                        Transform_LookAt_Position(camera, self->start, nullptr);
                    }
                    self->t += DeltaTime() / 1.5f;
                    self->current = EndOfFrame();
                    return 1;
                }
                self->state = 2;
                self->current = Seconds(0.25f);
                return 1;
            case 2:
                if (camera != nullptr)
                    Transform_set_position(camera, self->cameraTo, nullptr);
                self->state = 3;
                self->current = EndOfFrame();
                return 1;
            case 3:
            {
                if (!FindFreeHeight(craft, self->start, &self->probe))
                {
                    // Nowhere to lift the craft to: the shield is spent and the run ends as a crash.
                    Game::Log(kCraftNoFreeHeightMessage);
                    SetCollisions(craft, true);
                    craft->frozenByShield = 0;
                    PlayerCraft_StartCameraReturn(craft, 0.75f, nullptr);
                    PlayerCraft_Crash(craft, nullptr, nullptr);
                    return 0;
                }
                Transform_set_position(Own(craft), self->probe, nullptr);
                if (WidgetKit::Alive(craft->shieldEffectPrefab))
                    Spawn(craft->shieldEffectPrefab, self->probe, Transform_get_rotation(Own(craft), nullptr), 5.0f);
                self->pivot = NewPivot(self->start);
                Object_Destroy_Delay(nullptr, WidgetKit::GameObjectOf(self->pivot), 4.0f, nullptr);
                if (camera != nullptr)
                    Transform_set_parent(camera, self->pivot, nullptr);
                self->pivotStartRotation = Transform_get_rotation(self->pivot, nullptr);
                self->t = 0.0f;
                self->state = 4;
                [[fallthrough]];
            }
            case 4:
                if (self->t < 1.0f && WidgetKit::Alive(self->pivot))
                {
                    self->t += DeltaTime();
                    const float s = Mathf_SmoothStep(nullptr, 0.0f, 1.0f, std::fmin(self->t, 1.0f), nullptr);
                    const Quaternion turned = Mul(Mul(self->pivotStartRotation, Quaternion_AngleAxis(nullptr, -90.0f, kUp, nullptr)),
                                                  Quaternion_AngleAxis(nullptr, 30.0f, kRight, nullptr));
                    Transform_set_rotation(self->pivot, Quaternion_Slerp(nullptr, self->pivotStartRotation, turned, s, nullptr), nullptr);
                    Transform_set_position(self->pivot, Vector3_Lerp(nullptr, self->start, self->probe, s, nullptr), nullptr);
                    self->current = EndOfFrame();
                    return 1;
                }
                self->state = 5;
                self->current = Seconds(1.0f);
                return 1;
            case 5:
            {
                if (camera != nullptr)
                    Transform_set_parent(camera, nullptr, nullptr);
                PlayerCraft_StartCameraReturn(craft, 0.75f, nullptr);
                SetCollisions(craft, true);
                const float cruise = PlayerCraft_GetCruiseLimit(craft, nullptr);
                craft->velocity = Vector3{cruise, 0.1f * cruise, craft->velocity.z};
                PlayerCraft_SetModelVisible(craft, 1, nullptr);
                craft->frozenByShield = 0;
                self->state = 6;
                return 0;
            }
            default: return 0;
        }
    }

    ManagedBool WarpStep(CraftSequence* self)
    {
        Craft* craft = self->craft;
        Transform_Instance* camera = CameraOf(craft);
        switch (self->state)
        {
            case 0:
                craft->frozenByWarp = 1;
                ReportGoal(15);
                craft->velocity = Vector3{0.0f, 0.0f, 0.0f};
                SetCollisions(craft, false);
                PlayerCraft_SetModelVisible(craft, 0, nullptr);
                if (camera != nullptr)
                {
                    self->cameraLocalPosition = Transform_get_localPosition(camera, nullptr);
                    self->cameraLocalRotation = Transform_get_localRotation(camera, nullptr);
                    self->cameraStartRotation = Transform_get_rotation(camera, nullptr);
                    self->cameraFrom = Transform_get_position(camera, nullptr);
                    self->cameraTo = Sub(Add(self->cameraFrom, Scale(kUp, 20.0f)), Scale(Transform_get_forward(Own(craft), nullptr), 50.0f));
                }
                self->start = Transform_get_position(Own(craft), nullptr);
                self->t = 0.0f;
                self->state = 1;
                [[fallthrough]];
            case 1:
                self->t += DeltaTime();
                if (self->t < 1.0f)
                {
                    if (camera != nullptr)
                    {
                        const Vector3 toCraft = Sub(Transform_get_position(Own(craft), nullptr), Transform_get_position(camera, nullptr));
                        const Quaternion look = Quaternion_LookRotation_Forward(nullptr, toCraft, nullptr);
                        Transform_set_rotation(camera, Quaternion_Slerp(nullptr, self->cameraStartRotation, look, self->t, nullptr), nullptr);
                        Transform_set_position(camera, Vector3_Lerp(nullptr, self->cameraFrom, self->cameraTo, self->t, nullptr), nullptr);
                    }
                    self->current = EndOfFrame();
                    return 1;
                }
                PlayerCraft_RequestColorOverride(nullptr, nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
                Transform_set_position(Own(craft), self->start, nullptr);
                self->state = 2;
                self->current = Seconds(1.0f);
                return 1;
            case 2:
            {
                if (WorldController_Instance* controller = CraftWorldController())
                    WorldController_SkipToStageEnd(controller, nullptr);
                self->start = Transform_get_position(Own(craft), nullptr);
                if (WidgetKit::Alive(craft->warpEffectPrefab))
                    if (GameObject_Instance* effect = Spawn(craft->warpEffectPrefab, self->start, Transform_get_rotation(Own(craft), nullptr), 5.0f))
                        if (auto* collider = WidgetKit::FindComponent<Collider_Instance>(effect, &Collider_Class))
                            Collider_set_enabled(collider, 0, nullptr);
                self->pivot = NewPivot(self->start);
                if (camera != nullptr)
                    Transform_set_parent(camera, self->pivot, nullptr);
                self->pivotStartRotation = Transform_get_rotation(self->pivot, nullptr);
                self->t = 0.0f;
                self->state = 3;
                [[fallthrough]];
            }
            case 3:
                if (self->t < 1.0f)
                {
                    self->t += DeltaTime();
                    Transform_set_position(Own(craft), self->start, nullptr);
                    const float s = Mathf_SmoothStep(nullptr, 0.0f, 1.0f, std::fmin(self->t, 1.0f), nullptr);
                    const Quaternion turned = Mul(Mul(self->pivotStartRotation, Quaternion_AngleAxis(nullptr, 30.0f, kUp, nullptr)),
                                                  Quaternion_AngleAxis(nullptr, 10.0f, kRight, nullptr));
                    if (WidgetKit::Alive(self->pivot))
                        Transform_set_rotation(self->pivot, Quaternion_Slerp(nullptr, self->pivotStartRotation, turned, s, nullptr), nullptr);
                    self->current = EndOfFrame();
                    return 1;
                }
                self->state = 4;
                self->current = Seconds(0.5f);
                return 1;
            case 4:
                // The pivot goes once the camera has left it; destroyed with the camera on it, it
                // would take the camera along.
                if (camera != nullptr && Transform_get_parent(camera, nullptr) == self->pivot)
                    Transform_set_parent(camera, nullptr, nullptr);
                if (WidgetKit::Alive(self->pivot))
                    Object_Destroy(nullptr, WidgetKit::GameObjectOf(self->pivot), nullptr);
                self->pivot = nullptr;
                PlayerCraft_StartCameraReturn(craft, 1.0f, nullptr);
                if (camera != nullptr)
                {
                    Transform_set_localRotation(camera, self->cameraLocalRotation, nullptr);
                    Transform_set_localPosition(camera, self->cameraLocalPosition, nullptr);
                }
                craft->velocity.x = PlayerCraft_GetCruiseLimit(craft, nullptr);
                SetCollisions(craft, true);
                PlayerCraft_SetModelVisible(craft, 1, nullptr);
                craft->frozenByWarp = 0;
                self->state = 5;
                return 0;
            default: return 0;
        }
    }

    ManagedBool Sequence_MoveNext(CraftSequence* self, const MethodRecord*)
    {
        NullCheck(self);
        NullCheck(self->craft);
        self->current = nullptr;
        return self->kind == kSequenceShield ? ShieldStep(self) : WarpStep(self);
    }
    ManagedObjectHeader* Sequence_get_Current(CraftSequence* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Sequence_Reset(CraftSequence*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }
    MethodRecord s_SequenceMoveNext = MakeMethod<&Sequence_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SequenceCurrent = MakeMethod<&Sequence_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_SequenceReset = MakeMethod<&Sequence_Reset>("Reset", kMethodVirtual);

    CraftSequence* NewSequence(Craft* self, int32_t kind)
    {
        NullCheck(self);
        auto* sequence = static_cast<CraftSequence*>(NewManagedObject(&s_Sequence_Class));
        sequence->craft = self;
        sequence->kind = kind;
        return sequence;
    }
}

ManagedObjectHeader* PlayerCraft_ShieldSequence(Craft* self, const MethodRecord*) { return NewSequence(self, kSequenceShield); }
ManagedObjectHeader* PlayerCraft_WarpSequence(Craft* self, const MethodRecord*) { return NewSequence(self, kSequenceWarp); }

void PlayerCraft_StartShieldSequence(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, PlayerCraft_ShieldSequence(self, nullptr), nullptr);
}

void PlayerCraft_StartWarpSequence(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StartCoroutine(self, PlayerCraft_WarpSequence(self, nullptr), nullptr);
}

void DefinePlayerCraftSequenceRoutines(ManagedImage* image)
{
    using R = CraftSequence;
    ManagedClassBuilder(image, s_Sequence_Class, "", "PlayerCraft/<Sequence>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("craft", offsetof(R, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("t", offsetof(R, t), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("start", offsetof(R, start), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("probe", offsetof(R, probe), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("cameraFrom", offsetof(R, cameraFrom), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("cameraTo", offsetof(R, cameraTo), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("cameraStartRotation", offsetof(R, cameraStartRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("cameraLocalPosition", offsetof(R, cameraLocalPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("cameraLocalRotation", offsetof(R, cameraLocalRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("pivotStartRotation", offsetof(R, pivotStartRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("pivot", offsetof(R, pivot), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_SequenceMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_SequenceCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_SequenceReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
