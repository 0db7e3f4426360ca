// PlayerCraft's chase camera outside the flight step: the view modes and the action button, the
// named field-of-view zoom and the slow-down's punch, the camera's reset and its eased return to
// the craft's anchor, the run's intro fly-in and the finish orbit when a run ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Game/Core/GameSession.h"
#include "Game/Core/SkyController.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/Vector3Data.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Light.h"
#include "Game/World/ColorData.h"
#include "Game/World/WorldData.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    ManagedClassRecord s_Routine_Class;

    enum CameraRoutineKind : int32_t
    {
        kZoom = 0,
        kPunch = 1,
        kReturn = 2,
        kIntro = 3,
        kFinish = 4,
    };

    // One routine of the camera side; the kind picks its steps.
    struct CameraRoutine : ManagedObjectHeader
    {
        Craft* craft;
        int32_t kind;
        int32_t state;
        float target;     // zoom: the field of view to reach; punch: the one to return to
        float duration;   // zoom, return, intro: the whole time
        float remaining;
        Vector3 startPosition;
        Quaternion startRotation;
        Quaternion endRotation;
        Transform_Instance* pivot;  // finish: the orbit's pivot
        ManagedObjectHeader* current;
    };

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }
    float FrameTime() { return VEXEL_ICALL(Time_get_deltaTime)(); }
    float SmoothStep(float t) { return Mathf_SmoothStep(nullptr, 0.0f, 1.0f, t, nullptr); }

    Camera_Instance* MainCamera()
    {
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        return WidgetKit::Alive(camera) ? camera : nullptr;
    }

    Transform_Instance* CameraOf(Craft* craft) { return WidgetKit::Alive(craft->cameraTransform) ? craft->cameraTransform : nullptr; }

    // The world of the run: the world controller's, else the one the sky shows.
    WorldData_Instance* CurrentWorld()
    {
        if (WorldData_Instance* world = CraftCurrentWorld())
            return world;
        GameSession_Instance* session = Session();
        auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        return sky != nullptr ? sky->world : nullptr;
    }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    CameraRoutine* NewRoutine(Craft* craft, int32_t kind)
    {
        auto* routine = static_cast<CameraRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->craft = craft;
        routine->kind = kind;
        return routine;
    }

    void ParentToAnchor(Craft* craft)
    {
        Transform_Instance* camera = CameraOf(craft);
        if (camera != nullptr && WidgetKit::Alive(craft->cameraAnchor))
            Transform_set_parent(camera, craft->cameraAnchor, nullptr);
    }

    ManagedBool ZoomStep(CameraRoutine* self)
    {
        Camera_Instance* camera = MainCamera();
        if (camera == nullptr)
            return 0;
        if (self->state++ == 0)
        {
            self->startPosition.x = Camera_get_fieldOfView(camera, nullptr);
            self->remaining = self->duration;
            self->current = NewManagedObject(&WaitForEndOfFrame_Class);
        }
        if (self->remaining <= 0.0f)
            return 0;
        self->remaining = std::max(self->remaining - FrameTime(), 0.0f);
        const float from = self->startPosition.x;
        Camera_set_fieldOfView(camera, from + (self->target - from) * (self->duration - self->remaining) / self->duration, nullptr);
        return 1;
    }

    ManagedBool PunchStep(CameraRoutine* self)
    {
        Craft* craft = self->craft;
        if (!WidgetKit::Alive(craft))
            return 0;
        switch (self->state++)
        {
            case 0:
            {
                Camera_Instance* camera = MainCamera();
                if (camera == nullptr)
                    return 0;
                self->target = Camera_get_fieldOfView(camera, nullptr);
                PlayerCraft_ZoomFieldOfView(craft, self->target - 5.0f, 0.1f, nullptr);
                self->current = Seconds(0.1f);
                return 1;
            }
            case 1: self->current = Seconds(0.5f); return 1;
            default:
                self->current = nullptr;
                PlayerCraft_ZoomFieldOfView(craft, self->target, 0.5f, nullptr);
                return 0;
        }
    }

    ManagedBool ReturnStep(CameraRoutine* self)
    {
        Craft* craft = self->craft;
        Transform_Instance* camera = WidgetKit::Alive(craft) ? CameraOf(craft) : nullptr;
        if (camera == nullptr || !WidgetKit::Alive(craft->cameraAnchor))
            return 0;
        if (self->state++ == 0)
        {
            self->startPosition = Transform_get_position(camera, nullptr);
            self->startRotation = Transform_get_rotation(camera, nullptr);
            self->remaining = self->duration;
        }
        if (self->remaining > 0.0f)
        {
            self->remaining = std::max(self->remaining - FrameTime(), 0.0f);
            const float s = SmoothStep((self->duration - self->remaining) / self->duration);
            Transform_set_rotation(camera, Quaternion_Slerp(nullptr, self->startRotation, Transform_get_rotation(craft->cameraAnchor, nullptr), s, nullptr), nullptr);
            Transform_set_position(camera, Vector3_Lerp(nullptr, self->startPosition, Transform_get_position(craft->cameraAnchor, nullptr), s, nullptr), nullptr);
            if (self->remaining > 0.0f)
                return 1;
        }
        Transform_set_parent(camera, craft->cameraAnchor, nullptr);
        return 0;
    }

    ManagedBool IntroStep(CameraRoutine* self)
    {
        Craft* craft = self->craft;
        if (!WidgetKit::Alive(craft))
            return 0;
        Transform_Instance* own = WidgetKit::TransformOf(craft);
        if (self->state == 0)
        {
            craft->introActive = 1;
            self->state = 1;
        }
        if (self->state == 1)
        {
            Transform_Instance* camera = CameraOf(craft);
            if (camera != nullptr && Transform_get_position(own, nullptr).x - Transform_get_position(camera, nullptr).x < 10.0f)
                return 1;
            if (StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr))
                StepRunner_TriggerEvent(runner, Game::Text(kCraftIntroEvent), craft->stepEventOwner, -1, 1, nullptr);
            WorldData_Instance* world = CurrentWorld();
            self->duration = world != nullptr && world->skip_intro != 0 ? 0.01f : 1.0f;
            self->remaining = self->duration;
            PlayerCraft_StartCameraReturn(craft, self->duration, nullptr);
            self->state = 2;
        }
        if (self->state == 2 && self->remaining > 0.0f)
        {
            self->remaining = std::max(self->remaining - FrameTime(), 0.0f);
            const float t = (self->duration - self->remaining) / self->duration;
            if (WidgetKit::Alive(craft->model))
                Transform_set_localRotation(craft->model, Quaternion_Euler(nullptr, 0.0f, 0.0f, -45.0f * (1.0f - t * t), nullptr), nullptr);
            // The next frame looks again; the last step of the roll-out ends the intro in its frame.
            if (self->remaining > 0.0f)
                return 1;
        }
        ParentToAnchor(craft);
        GameSession_Instance* session = Session();
        if (session != nullptr && session->viewMode == 1)
            PlayerCraft_SetViewMode(craft, 1, nullptr);
        craft->introActive = 0;
        if (craft->stats != nullptr)
            craft->stats->lastX = Transform_get_position(own, nullptr).x;
        self->state = 3;
        return 0;
    }

    // The chase camera's pose as the run ends, the one the run's last frames were drawn from: a
    // frame of the flight can be checked from outside against the scene it shows.
    void LogChaseCamera()
    {
        const std::string pose = PlayerCraft_DescribeCameraPose();
        if (pose.empty())
            return;
        Game::Log(std::string(kCraftEndCameraMessage) + pose);
        // And the light it was drawn in.
        GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
        auto* sky = session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
        const std::string sun = SkyController_DescribeLight(sky);
        if (!sun.empty())
            Game::Log(std::string(kCraftEndSunMessage) + sun);
    }

    ManagedBool FinishStep(CameraRoutine* self)
    {
        Craft* craft = self->craft;
        if (!WidgetKit::Alive(craft))
            return 0;
        const float dt = FrameTime();
        if (self->state == 0)
        {
            self->state = 1;
            LogChaseCamera();
            Transform_Instance* own = WidgetKit::TransformOf(craft);
            auto* pivotObject = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
            GameObject_ctor_Name(pivotObject, Game::Text("FinishPivot"), nullptr);
            self->pivot = WidgetKit::TransformOf(pivotObject);
            Transform_set_position(self->pivot, Transform_get_position(own, nullptr), nullptr);
            Transform_set_parent(self->pivot, own, nullptr);
            if (Transform_Instance* camera = CameraOf(craft))
            {
                Transform_set_parent(camera, self->pivot, nullptr);
                Vector3 local = Transform_get_localPosition(camera, nullptr);
                local.x = -80.0f;
                Transform_set_localPosition(camera, local, nullptr);
            }
            self->startRotation = Transform_get_rotation(self->pivot, nullptr);
            self->endRotation = Quaternion_op_Multiply(nullptr, self->startRotation, Quaternion_Euler(nullptr, 5.0f, 90.0f, -45.0f, nullptr), nullptr);
            self->duration = self->remaining = 4.0f;
            MonoBehaviour_StopCoroutine_Name(craft, Game::Text(kCraftFurtherRoutine), nullptr);
        }
        self->remaining -= dt;
        const float s = SmoothStep(std::min((4.0f - self->remaining) / 4.0f, 1.0f));
        if (WidgetKit::Alive(self->pivot))
            Transform_set_rotation(self->pivot, Quaternion_Slerp(nullptr, self->startRotation, self->endRotation, s, nullptr), nullptr);
        const float keep = std::max(1.0f - dt, 0.0f);
        craft->velocity = Vector3{craft->velocity.x * keep, craft->velocity.y * keep, craft->velocity.z * keep};
        if (Vector3_get_magnitude(&craft->velocity, nullptr) > 0.01f || self->remaining > 0.0f)
            return 1;
        craft->velocity = Vector3{0.0f, 0.0f, 0.0f};
        return 0;
    }

    ManagedBool Routine_MoveNext(CameraRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->kind)
        {
            case kZoom: return ZoomStep(self);
            case kPunch: return PunchStep(self);
            case kReturn: return ReturnStep(self);
            case kIntro: return IntroStep(self);
            default: return FinishStep(self);
        }
    }
    ManagedObjectHeader* Routine_get_Current(CameraRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(CameraRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    void RestartNamed(Craft* self, const char* name, ManagedObjectHeader* value)
    {
        MonoBehaviour_StopCoroutine_Name(self, Game::Text(name), nullptr);
        if (value != nullptr)
            MonoBehaviour_StartCoroutine_NameValue(self, Game::Text(name), value, nullptr);
        else
            MonoBehaviour_StartCoroutine_Name(self, Game::Text(name), nullptr);
    }
}

void PlayerCraft_SetViewMode(Craft* self, int32_t mode, const MethodRecord*)
{
    NullCheck(self);
    if (mode == 1)
    {
        PlayerCraft_SetCameraMount(self, Vector3{0.0f, 2.0f, 4.0f}, Quaternion_get_identity(nullptr, nullptr), nullptr);
        PlayerCraft_SetModelVisible(self, 0, nullptr);
    }
    else if (mode == 0)
    {
        CraftSettings_Instance* settings = self->settings;
        NullCheck(settings);
        const Vector3 angles = Vector3Data_ToVector3(settings->cameraAngles, nullptr);
        PlayerCraft_SetCameraMount(self, Vector3Data_ToVector3(settings->cameraOffset, nullptr), Quaternion_Euler(nullptr, angles.x, angles.y, angles.z, nullptr),
                                   nullptr);
        PlayerCraft_SetModelVisible(self, 1, nullptr);
    }
    else
        PlayerCraft_SetCameraMount(self, Vector3{0.0f, 0.0f, 0.0f}, Quaternion_get_identity(nullptr, nullptr), nullptr);
    if (GameSession_Instance* session = Session())
        session->viewMode = mode;
}

void PlayerCraft_OnActionButton(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session == nullptr)
        return;
    if (session->viewMode == 1)
        PlayerCraft_SetViewMode(self, 0, nullptr);
    else if (session->viewMode == 0)
        PlayerCraft_SetViewMode(self, 1, nullptr);
}

void PlayerCraft_ZoomFieldOfView(Craft* self, float fov, float time, const MethodRecord*)
{
    NullCheck(self);
    Vector2 packed{fov, time};
    RestartNamed(self, kCraftZoomRoutine, BoxValue(&Vector2_Class, &packed));
}

ManagedObjectHeader* PlayerCraft_ZoomRoutine(Craft* self, Vector2 fovAndTime, const MethodRecord*)
{
    NullCheck(self);
    CameraRoutine* routine = NewRoutine(self, kZoom);
    routine->target = fovAndTime.x;
    routine->duration = fovAndTime.y;
    return routine;
}

void PlayerCraft_StartFieldOfViewPunch(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RestartNamed(self, kCraftPunchRoutine, nullptr);
}

ManagedObjectHeader* PlayerCraft_FieldOfViewPunchRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kPunch);
}

void PlayerCraft_ResetCamera(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (Camera_Instance* camera = MainCamera())
        Camera_set_fieldOfView(camera, self->baseFieldOfView, nullptr);
    // The camera leaves the craft, so that destroying the craft's object keeps it.
    if (WidgetKit::Alive(self->cameraAnchor))
        if (Transform_Instance* camera = CameraOf(self))
            Transform_set_parent(camera, nullptr, nullptr);
    PlayerCraft_DiscardScreenshot(self, nullptr);
}

void PlayerCraft_StartCameraReturn(Craft* self, float duration, const MethodRecord*)
{
    NullCheck(self);
    if (duration <= 0.0f)
    {
        MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftCameraReturnRoutine), nullptr);
        ParentToAnchor(self);
        return;
    }
    RestartNamed(self, kCraftCameraReturnRoutine, BoxValue(&::Single_Class, &duration));
}

ManagedObjectHeader* PlayerCraft_CameraReturnRoutine(Craft* self, float duration, const MethodRecord*)
{
    NullCheck(self);
    CameraRoutine* routine = NewRoutine(self, kReturn);
    routine->duration = duration;
    return routine;
}

void PlayerCraft_StartIntro(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    RestartNamed(self, kCraftIntroRoutine, nullptr);
}

ManagedObjectHeader* PlayerCraft_IntroRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kIntro);
}

ManagedObjectHeader* PlayerCraft_FinishCameraRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kFinish);
}

void DefinePlayerCraftCameraRoutines(ManagedImage* image)
{
    using R = CameraRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "PlayerCraft/<CameraRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("craft", offsetof(R, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("target", offsetof(R, target), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("duration", offsetof(R, duration), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("remaining", offsetof(R, remaining), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("startPosition", offsetof(R, startPosition), kTypeValueType, &Vector3_Class, kFieldAttrPrivate)
        .Field("startRotation", offsetof(R, startRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("endRotation", offsetof(R, endRotation), kTypeValueType, &Quaternion_Class, kFieldAttrPrivate)
        .Field("pivot", offsetof(R, pivot), kTypeClass, &Transform_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}

std::string PlayerCraft_DescribeCameraPose()
{
    Camera_Instance* camera = MainCamera();
    if (camera == nullptr)
        return {};
    Transform_Instance* transform = WidgetKit::TransformOf(camera);
    const Vector3 p = Transform_get_position(transform, nullptr);
    const Quaternion q = Transform_get_rotation(transform, nullptr);
    char line[192];
    std::snprintf(line, sizeof(line), "%.4f %.4f %.4f rotation %.4f %.4f %.4f %.4f field of view %.4f (frame %d)", double(p.x), double(p.y), double(p.z),
                  double(q.x), double(q.y), double(q.z), double(q.w), double(Camera_get_fieldOfView(camera, nullptr)), VEXEL_ICALL(Time_get_frameCount)());
    return line;
}
