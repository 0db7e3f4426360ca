#include "Game/Core/CameraShake.h"
#include <array>
#include <cmath>
#include "Game/World/Steps/GameCallbacks.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord CameraShake_Class;
ManagedClassRecord ShakeOffsets_Class;

namespace
{
    using Shake = CameraShake_Instance;

    ManagedClassRecord s_ShakeRoutine_Class;
    ManagedClassRecord s_EaseRoutine_Class;
    ManagedClassRecord* s_CameraList = nullptr;    // List<Camera>
    ManagedClassRecord* s_OffsetsList = nullptr;   // List<ShakeOffsets>
    ManagedClassRecord* s_OffsetsMap = nullptr;    // Dictionary<Camera, List<ShakeOffsets>>
    ManagedClassRecord* s_CountMap = nullptr;      // Dictionary<Camera, int>
    ManagedClassRecord* s_PositionList = nullptr;  // List<Vector3>
    ManagedClassRecord* s_RotationList = nullptr;  // List<Quaternion>

    const Vector3 kMirrorZ{1.0f, 1.0f, -1.0f};
    constexpr float kTwoPi = 6.28318530717958647692f;

    // One shake of one camera.
    struct ShakeRoutine : ManagedObjectHeader
    {
        Shake* shake;
        Camera_Instance* camera;
        ManagedDelegate* callback;
        ShakeOffsets_Instance* offsets;
        int32_t state;  // 0: not begun, 1: set up next, 2: shaking
        int32_t cyclesLeft;
        Vector3 shakeAmount;
        Vector3 rotationAmount;
        float distance;
        float speed;
        float decay;
        float guiFactor;
        ManagedBool scaleByTimeScale;
        Vector3 seed;
        float sx, sy, sz;
        float amplitude;
        float rotationFactor;
        float cycleStart;
        float ts;
        float guiScale;
    };

    // The timed stop of every camera.
    struct EaseRoutine : ManagedObjectHeader
    {
        Shake* shake;
        float time;
        float elapsed;
        Vector2 guiStart;
        int32_t state;  // 0: not begun, 1: easing
    };

    Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }
    Shake* Registered()
    {
        Shake* shake = CameraShakeStatics()->instance;
        NullCheck(shake);
        return shake;
    }
    bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
    float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    void Raise(ManagedDelegate* handlers)
    {
        if (handlers != nullptr)
            UiCallback_Invoke(handlers, nullptr);
    }

    ManagedList* OffsetsOf(Shake* self, Camera_Instance* camera)
    {
        ManagedList* list = nullptr;
        Dictionary_TryGetValue<ManagedObjectHeader*, ManagedList*>(self->offsetsByCamera, camera, &list);
        return list;
    }
    int32_t RunningOf(Shake* self, Camera_Instance* camera)
    {
        int32_t count = 0;
        Dictionary_TryGetValue<ManagedObjectHeader*, int32_t>(self->runningByCamera, camera, &count);
        return count;
    }
    void SetRunning(Shake* self, Camera_Instance* camera, int32_t count)
    {
        Dictionary_set_Item<ManagedObjectHeader*, int32_t>(self->runningByCamera, camera, count);
    }

    // The view made of a shake pose (translation, rotation, the view's mirrored z) on the camera's
    // own world-to-local matrix.
    void SetView(Camera_Instance* camera, const Vector3& position, const Quaternion& rotation)
    {
        const Matrix4x4 pose = Matrix4x4_TRS(nullptr, position, rotation, kMirrorZ, nullptr);
        const Matrix4x4 worldToLocal = Transform_get_worldToLocalMatrix(TransformOf(camera), nullptr);
        Camera_set_worldToCameraMatrix(camera, Matrix4x4_op_Multiply(nullptr, pose, worldToLocal, nullptr), nullptr);
    }

    // The end of one shake: the camera's count goes down; its last shake restores it and tells the
    // listeners. Then the shake's own callback.
    void EndShake(ShakeRoutine* routine)
    {
        Shake* self = routine->shake;
        Camera_Instance* camera = routine->camera;
        const int32_t count = RunningOf(self, camera) - 1;
        SetRunning(self, camera, count);
        if (count > 0)
        {
            ManagedList* list = OffsetsOf(self, camera);
            for (int32_t i = 0; list != nullptr && i < List_get_Count(list); ++i)
                if (List_get_Item<ManagedObjectHeader*>(list, i) == routine->offsets)
                {
                    List_RemoveAt<ManagedObjectHeader*>(list, i);
                    break;
                }
        }
        else
        {
            self->shaking = 0;
            CameraShake_RestoreCamera(self, camera, nullptr);
            Raise(self->shakesEnded);
        }
        if (routine->callback != nullptr)
            UiCallback_Invoke(routine->callback, nullptr);
    }

    void SetUpShake(ShakeRoutine* routine)
    {
        Shake* self = routine->shake;
        routine->sx = routine->seed.x > 0.5f ? 1.0f : -1.0f;
        routine->sy = routine->seed.y > 0.5f ? 1.0f : -1.0f;
        routine->sz = routine->seed.z > 0.5f ? 1.0f : -1.0f;
        if (self->shaking == 0)
        {
            self->shaking = 1;
            Raise(self->shakeBegan);
        }
        SetRunning(self, routine->camera, RunningOf(self, routine->camera) + 1);
        auto* first = List_get_Count(self->cameras) > 0 ? List_get_Item<Camera_Instance*>(self->cameras, 0) : nullptr;
        const float pixelScale = CameraShake_GuiPixelScale(nullptr, first, nullptr);
        routine->amplitude = routine->distance;
        routine->rotationFactor = 1.0f;
        routine->cycleStart = VEXEL_ICALL(Time_get_time)();
        routine->ts = routine->scaleByTimeScale != 0 ? VEXEL_ICALL(Time_get_timeScale)() : 1.0f;
        routine->guiScale = routine->ts * pixelScale * routine->guiFactor;
        auto* offsets = static_cast<ShakeOffsets_Instance*>(NewManagedObject(&ShakeOffsets_Class));
        Transform_Instance* transform = TransformOf(routine->camera);
        offsets->startPosition = Transform_get_position(transform, nullptr);
        offsets->startRotation = Transform_get_rotation(transform, nullptr);
        offsets->startGuiPosition = Vector2{self->guiRect.x, self->guiRect.y};
        offsets->rotation = Quaternion_get_identity(nullptr, nullptr);
        routine->offsets = offsets;
        ManagedList* list = OffsetsOf(self, routine->camera);
        if (list == nullptr)
        {
            list = static_cast<ManagedList*>(CreateInstanceOfClass(s_OffsetsList));
            Dictionary_set_Item<ManagedObjectHeader*, ManagedList*>(self->offsetsByCamera, routine->camera, list);
        }
        List_Add<ManagedObjectHeader*>(list, offsets);
    }

    bool ShakeSpent(const ShakeRoutine* routine)
    {
        if (routine->cyclesLeft <= 0)
            return true;
        if (!IsZero(routine->rotationAmount) && routine->rotationFactor <= kCameraShakeSpent)
            return true;
        return !IsZero(routine->shakeAmount) && routine->distance != 0.0f && routine->amplitude <= kCameraShakeSpent;
    }

    // One frame of the shake: this shake's offsets, the camera's mean view and GUI offset, the
    // decay at the end of a cycle.
    void ShakeFrame(ShakeRoutine* routine)
    {
        Shake* self = routine->shake;
        const float phase = (VEXEL_ICALL(Time_get_time)() - routine->cycleStart) * routine->speed;
        const float s = std::sin(phase), c = std::cos(phase);
        const Vector3& shake = routine->shakeAmount;
        const Vector3& rot = routine->rotationAmount;
        const float a = routine->amplitude, r = routine->rotationFactor, ts = routine->ts;
        ShakeOffsets_Instance* offsets = routine->offsets;
        offsets->position = Vector3{routine->sx * s * shake.x * a * ts, routine->sy * c * shake.y * a * ts, routine->sz * s * shake.z * a * ts};
        offsets->rotation =
            Quaternion_Euler(nullptr, routine->sx * c * rot.x * r * ts, routine->sy * s * rot.y * r * ts, routine->sz * c * rot.z * r * ts, nullptr);
        offsets->gui = Vector2{-routine->sx * s * shake.x * a * routine->guiScale, -routine->sy * c * shake.y * a * routine->guiScale};
        ManagedList* list = OffsetsOf(self, routine->camera);
        const Vector3 p = CameraShake_MeanPositionOffset(nullptr, list, 1, nullptr);
        Quaternion q = CameraShake_MeanRotationOffset(nullptr, list, nullptr);
        CameraShake_NormalizeInPlace(nullptr, &q, nullptr);
        SetView(routine->camera, p, q);
        const Vector3 gui = CameraShake_MeanPositionOffset(nullptr, list, 0, nullptr);
        self->guiRect.x = gui.x;
        self->guiRect.y = gui.y;
        if (phase > kTwoPi)
        {
            const float keep = 1.0f - Clamp01(routine->decay);
            routine->cycleStart = VEXEL_ICALL(Time_get_time)();
            routine->amplitude *= keep;
            routine->rotationFactor *= keep;
            routine->cyclesLeft -= 1;
        }
    }

    ManagedBool Shake_MoveNext(ShakeRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        if (self->state == 0)
        {
            self->state = 1;
            if (self->shake->easingOut != 0)
                return 1;
        }
        if (self->state == 1)
        {
            SetUpShake(self);
            self->state = 2;
        }
        // A camera destroyed under its shake ends it without being touched.
        if (ShakeSpent(self) || !WidgetKit::Alive(self->camera))
        {
            EndShake(self);
            return 0;
        }
        ShakeFrame(self);
        return 1;
    }
    ManagedObjectHeader* Routine_get_Current(ManagedObjectHeader* self, const MethodRecord*)
    {
        NullCheck(self);
        return nullptr;
    }
    void Routine_Reset(ManagedObjectHeader*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    // The shaken view a camera had when the stop began, as the rotation and translation of the
    // shake pose; the stored start rotation is the pose's rotation seen through the mirrored z
    // (rotation of inverse(pose) x mirror), whose z turn and whole inversion are undone here so the
    // ease starts from the view on screen.
    Quaternion PoseRotationOfStored(const Quaternion& stored) { return Quaternion{stored.x, stored.y, -stored.z, stored.w}; }

    ManagedBool Ease_MoveNext(EaseRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        Shake* shake = self->shake;
        const int32_t cameraCount = List_get_Count(shake->cameras);
        if (self->state == 0)
        {
            self->state = 1;
            List_Clear<Vector3>(shake->easedPositions);
            List_Clear<Quaternion>(shake->easedRotations);
            const Matrix4x4 mirror = Matrix4x4_TRS(nullptr, Vector3{}, Quaternion_get_identity(nullptr, nullptr), kMirrorZ, nullptr);
            for (int32_t i = 0; i < cameraCount; ++i)
            {
                auto* camera = List_get_Item<Camera_Instance*>(shake->cameras, i);
                Vector3 position{};
                Quaternion rotation = Quaternion_get_identity(nullptr, nullptr);
                if (WidgetKit::Alive(camera))
                {
                    const Matrix4x4 view = Camera_get_worldToCameraMatrix(camera, nullptr);
                    const Matrix4x4 localToWorld = Matrix4x4_Inverse(nullptr, Transform_get_worldToLocalMatrix(TransformOf(camera), nullptr), nullptr);
                    const Matrix4x4 pose = Matrix4x4_op_Multiply(nullptr, view, localToWorld, nullptr);
                    position = Vector3{pose.m03, pose.m13, pose.m23};
                    rotation = CameraShake_RotationOfMatrix(nullptr, Matrix4x4_op_Multiply(nullptr, Matrix4x4_Inverse(nullptr, pose, nullptr), mirror, nullptr),
                                                            nullptr);
                    if (Dictionary_ContainsKey<ManagedObjectHeader*>(shake->runningByCamera, camera) != 0)
                        SetRunning(shake, camera, 0);
                    if (ManagedList* list = OffsetsOf(shake, camera))
                        List_Clear<ManagedObjectHeader*>(list);
                }
                List_Add<Vector3>(shake->easedPositions, position);
                List_Add<Quaternion>(shake->easedRotations, rotation);
            }
            self->elapsed = 0.0f;
            self->guiStart = Vector2{shake->guiRect.x, shake->guiRect.y};
            shake->easingOut = 1;
        }
        if (self->elapsed < self->time)
        {
            const float f = Clamp01(self->elapsed / self->time);
            for (int32_t i = 0; i < cameraCount && i < List_get_Count(shake->easedPositions); ++i)
            {
                auto* camera = List_get_Item<Camera_Instance*>(shake->cameras, i);
                shake->guiRect.x = self->guiStart.x * (1.0f - f);
                shake->guiRect.y = self->guiStart.y * (1.0f - f);
                if (!WidgetKit::Alive(camera))
                    continue;
                const Vector3 start = List_get_Item<Vector3>(shake->easedPositions, i);
                const Quaternion from = PoseRotationOfStored(List_get_Item<Quaternion>(shake->easedRotations, i));
                const Quaternion rotation = Quaternion_Slerp(nullptr, from, Quaternion_get_identity(nullptr, nullptr), f, nullptr);
                SetView(camera, Vector3{start.x * (1.0f - f), start.y * (1.0f - f), start.z * (1.0f - f)}, rotation);
            }
            self->elapsed += VEXEL_ICALL(Time_get_deltaTime)();
            return 1;
        }
        for (int32_t i = 0; i < cameraCount; ++i)
        {
            auto* camera = List_get_Item<Camera_Instance*>(shake->cameras, i);
            if (WidgetKit::Alive(camera))
                Camera_ResetWorldToCameraMatrix(camera, nullptr);
        }
        shake->guiRect.x = 0.0f;
        shake->guiRect.y = 0.0f;
        shake->shaking = 0;
        shake->easingOut = 0;
        return 0;
    }

    void CameraShake_cctor(void*, const MethodRecord*) {}

    ManagedClassRecord* const s_CallbackParameter[] = {&UiCallback_Class};
    ManagedClassRecord* const s_Params[] = {&::Int32_Class,  &Vector3_Class, &Vector3_Class, &::Single_Class,
                                            &::Single_Class, &::Single_Class, &::Single_Class, &::Boolean_Class};
    ManagedClassRecord* const s_ParamsCallback[] = {&::Int32_Class,  &Vector3_Class,  &Vector3_Class,   &::Single_Class,  &::Single_Class,
                                                    &::Single_Class, &::Single_Class, &::Boolean_Class, &UiCallback_Class};
    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    ManagedClassRecord* const s_Camera[] = {&Camera_Class};
    constexpr uint32_t kStatic = kMethodStatic;
    MethodRecord s_Cctor = MakeMethod<&CameraShake_cctor>(".cctor", kStatic);
    MethodRecord s_ShakeMoveNext = MakeMethod<&Shake_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_EaseMoveNext = MakeMethod<&Ease_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_ShakeCurrent = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_EaseCurrent = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_ShakeReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_EaseReset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);
    MethodRecord s_Methods[] = {
        MakeMethod<&CameraShake_ctor>(".ctor"),
        MakeMethod<&CameraShake_OnEnable>("OnEnable"),
        MakeMethod<&CameraShake_IsActive>("IsActive", kStatic, &::Boolean_Class),
        MakeMethod<&CameraShake_IsEasingOut>("IsEasingOut", kStatic, &::Boolean_Class),
        MakeMethod<&CameraShake_StartShake>("StartShake", kStatic),
        WithParameterClasses(MakeMethod<&CameraShake_StartShake_Callback>("StartShake", kStatic), s_CallbackParameter),
        WithParameterClasses(MakeMethod<&CameraShake_StartShake_Params>("StartShake", kStatic), s_Params),
        WithParameterClasses(MakeMethod<&CameraShake_StartShake_ParamsCallback>("StartShake", kStatic), s_ParamsCallback),
        MakeMethod<&CameraShake_StopShake>("StopShake", kStatic),
        WithParameterClasses(MakeMethod<&CameraShake_EaseOutShake>("EaseOutShake", kStatic), s_Float),
        MakeMethod<&CameraShake_BeginGuiGroup>("BeginGuiGroup", kStatic),
        MakeMethod<&CameraShake_EndGuiGroup>("EndGuiGroup", kStatic),
        MakeMethod<&CameraShake_BeginGuiArea>("BeginGuiArea", kStatic),
        MakeMethod<&CameraShake_EndGuiArea>("EndGuiArea", kStatic),
        WithParameterClasses(MakeMethod<&CameraShake_StartShakeOnCameras>("StartShakeOnCameras"), s_ParamsCallback),
        MakeMethod<&CameraShake_StopShakeOnCameras>("StopShakeOnCameras"),
        WithParameterClasses(MakeMethod<&CameraShake_add_ShakeBegan>("add_ShakeBegan"), s_CallbackParameter),
        WithParameterClasses(MakeMethod<&CameraShake_remove_ShakeBegan>("remove_ShakeBegan"), s_CallbackParameter),
        WithParameterClasses(MakeMethod<&CameraShake_add_ShakesEnded>("add_ShakesEnded"), s_CallbackParameter),
        WithParameterClasses(MakeMethod<&CameraShake_remove_ShakesEnded>("remove_ShakesEnded"), s_CallbackParameter),
        WithParameterClasses(MakeMethod<&CameraShake_RestoreCamera>("RestoreCamera"), s_Camera),
        MakeMethod<&CameraShake_FitGuiRect>("FitGuiRect"),
    };
}

CameraShake_Statics* CameraShakeStatics()
{
    StaticConstructorGuard(&CameraShake_Class);
    return WidgetKit::StaticsOf<CameraShake_Statics>(CameraShake_Class);
}

void ResetCameraShakeStatics() { CameraShakeStatics()->instance = nullptr; }

void CameraShake_ctor(Shake* self, const MethodRecord*)
{
    NullCheck(self);
    self->cameras = static_cast<ManagedList*>(CreateInstanceOfClass(s_CameraList));
    self->shakeCount = 2;
    self->shakeAmount = Vector3{1.0f, 1.0f, 1.0f};
    self->rotationAmount = Vector3{1.0f, 1.0f, 1.0f};
    self->distance = 0.1f;
    self->speed = 50.0f;
    self->decay = 0.2f;
    self->guiShakeFactor = 1.0f;
    self->scaleByTimeScale = 1;
    self->offsetsByCamera = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_OffsetsMap));
    self->runningByCamera = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_CountMap));
    self->easedPositions = static_cast<ManagedList*>(CreateInstanceOfClass(s_PositionList));
    List_Grow<Vector3>(self->easedPositions, kCameraShakeEasedCapacity);
    self->easedRotations = static_cast<ManagedList*>(CreateInstanceOfClass(s_RotationList));
    List_Grow<Quaternion>(self->easedRotations, kCameraShakeEasedCapacity);
}

void CameraShake_OnEnable(Shake* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->cameras == nullptr)
        self->cameras = static_cast<ManagedList*>(CreateInstanceOfClass(s_CameraList));
    if (List_get_Count(self->cameras) == 0)
    {
        auto* own = static_cast<Camera_Instance*>(Component_GetComponent(self, TypeFromHandle(&Camera_Class), nullptr));
        if (WidgetKit::Alive(own))
            List_Add<ManagedObjectHeader*>(self->cameras, own);
    }
    if (List_get_Count(self->cameras) == 0)
    {
        Camera_Instance* main = Camera_get_main(nullptr, nullptr);
        if (WidgetKit::Alive(main))
            List_Add<ManagedObjectHeader*>(self->cameras, main);
    }
    if (List_get_Count(self->cameras) == 0)
        Game::LogError(kCameraShakeNoCameraMessage);
    CameraShakeStatics()->instance = self;
}

ManagedBool CameraShake_IsActive(void*, const MethodRecord*) { return Registered()->shaking; }
ManagedBool CameraShake_IsEasingOut(void*, const MethodRecord*) { return Registered()->easingOut; }

void CameraShake_StartShake(void*, const MethodRecord*) { CameraShake_StartShake_Callback(nullptr, nullptr, nullptr); }

void CameraShake_StartShake_Callback(void*, ManagedDelegate* callback, const MethodRecord*)
{
    Shake* self = Registered();
    CameraShake_StartShakeOnCameras(self, self->shakeCount, self->shakeAmount, self->rotationAmount, self->distance, self->speed, self->decay,
                                    self->guiShakeFactor, self->scaleByTimeScale, callback, nullptr);
}

void CameraShake_StartShake_Params(void*, int32_t shakeCount, Vector3 shakeAmount, Vector3 rotationAmount, float distance, float speed, float decay,
                                   float guiShakeFactor, ManagedBool scaleByTimeScale, const MethodRecord*)
{
    CameraShake_StartShakeOnCameras(Registered(), shakeCount, shakeAmount, rotationAmount, distance, speed, decay, guiShakeFactor, scaleByTimeScale,
                                    nullptr, nullptr);
}

void CameraShake_StartShake_ParamsCallback(void*, int32_t shakeCount, Vector3 shakeAmount, Vector3 rotationAmount, float distance, float speed,
                                           float decay, float guiShakeFactor, ManagedBool scaleByTimeScale, ManagedDelegate* callback,
                                           const MethodRecord*)
{
    CameraShake_StartShakeOnCameras(Registered(), shakeCount, shakeAmount, rotationAmount, distance, speed, decay, guiShakeFactor, scaleByTimeScale,
                                    callback, nullptr);
}

void CameraShake_StopShake(void*, const MethodRecord*) { CameraShake_StopShakeOnCameras(Registered(), nullptr); }

void CameraShake_EaseOutShake(void*, float time, const MethodRecord*)
{
    Shake* self = Registered();
    if (self->shaking == 0 || self->easingOut != 0)
        return;
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    auto* routine = static_cast<EaseRoutine*>(NewManagedObject(&s_EaseRoutine_Class));
    routine->shake = self;
    routine->time = time;
    MonoBehaviour_StartCoroutine(self, routine, nullptr);
}

void CameraShake_BeginGuiGroup(void*, const MethodRecord*)
{
    Shake* self = Registered();
    CameraShake_FitGuiRect(self, nullptr);
    GUI_BeginGroup(nullptr, self->guiRect, nullptr);
}

void CameraShake_EndGuiGroup(void*, const MethodRecord*)
{
    Registered();
    GUI_EndGroup(nullptr, nullptr);
}

void CameraShake_BeginGuiArea(void*, const MethodRecord*)
{
    Shake* self = Registered();
    CameraShake_FitGuiRect(self, nullptr);
    GUILayout_BeginArea(nullptr, self->guiRect, nullptr);
}

void CameraShake_EndGuiArea(void*, const MethodRecord*)
{
    Registered();
    GUILayout_EndArea(nullptr, nullptr);
}

void CameraShake_StartShakeOnCameras(Shake* self, int32_t shakeCount, Vector3 shakeAmount, Vector3 rotationAmount, float distance, float speed,
                                     float decay, float guiShakeFactor, ManagedBool scaleByTimeScale, ManagedDelegate* callback, const MethodRecord*)
{
    NullCheck(self);
    const Vector3 seed = Random_get_insideUnitSphere(nullptr, nullptr);
    for (int32_t i = 0; i < List_get_Count(self->cameras); ++i)
    {
        auto* camera = List_get_Item<Camera_Instance*>(self->cameras, i);
        if (!WidgetKit::Alive(camera))
            continue;
        auto* routine = static_cast<ShakeRoutine*>(NewManagedObject(&s_ShakeRoutine_Class));
        routine->shake = self;
        routine->camera = camera;
        routine->callback = callback;
        routine->cyclesLeft = shakeCount;
        routine->shakeAmount = shakeAmount;
        routine->rotationAmount = rotationAmount;
        routine->distance = distance;
        routine->speed = speed;
        routine->decay = decay;
        routine->guiFactor = guiShakeFactor;
        routine->scaleByTimeScale = scaleByTimeScale;
        routine->seed = seed;
        MonoBehaviour_StartCoroutine(self, routine, nullptr);
    }
}

void CameraShake_StopShakeOnCameras(Shake* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->shaking == 0 || self->easingOut != 0)
        return;
    self->shaking = 0;
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    for (int32_t i = 0; i < List_get_Count(self->cameras); ++i)
    {
        auto* camera = List_get_Item<Camera_Instance*>(self->cameras, i);
        if (Dictionary_ContainsKey<ManagedObjectHeader*>(self->runningByCamera, camera) != 0)
            SetRunning(self, camera, 0);
        CameraShake_RestoreCamera(self, camera, nullptr);
    }
}

void CameraShake_add_ShakeBegan(Shake* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->shakeBegan = DelegateCombine(self->shakeBegan, handler);
}
void CameraShake_remove_ShakeBegan(Shake* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->shakeBegan = DelegateRemove(self->shakeBegan, handler);
}
void CameraShake_add_ShakesEnded(Shake* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->shakesEnded = DelegateCombine(self->shakesEnded, handler);
}
void CameraShake_remove_ShakesEnded(Shake* self, ManagedDelegate* handler, const MethodRecord*)
{
    NullCheck(self);
    self->shakesEnded = DelegateRemove(self->shakesEnded, handler);
}

void CameraShake_RestoreCamera(Shake* self, Camera_Instance* camera, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(camera))
        Camera_ResetWorldToCameraMatrix(camera, nullptr);
    self->guiRect.x = 0.0f;
    self->guiRect.y = 0.0f;
    if (ManagedList* list = OffsetsOf(self, camera))
        List_Clear<ManagedObjectHeader*>(list);
}

void CameraShake_FitGuiRect(Shake* self, const MethodRecord*)
{
    NullCheck(self);
    const float width = float(VEXEL_ICALL(Screen_get_width)());
    const float height = float(VEXEL_ICALL(Screen_get_height)());
    if (self->guiRect.width != width || self->guiRect.height != height)
    {
        self->guiRect.width = width;
        self->guiRect.height = height;
    }
}

float CameraShake_GuiPixelScale(void*, Camera_Instance* camera, const MethodRecord*)
{
    if (!WidgetKit::Alive(camera))
        return 0.0f;
    Transform_Instance* transform = TransformOf(camera);
    const Vector3 position = Transform_get_position(transform, nullptr);
    const Vector3 forward = Transform_get_forward(transform, nullptr);
    Vector3 screen = Camera_WorldToScreenPoint(camera, Vector3{position.x - 0.01f * forward.x, position.y - 0.01f * forward.y, position.z - 0.01f * forward.z},
                                               nullptr);
    screen.y += screen.y > 0.0f ? -1.0f : 1.0f;
    const Vector3 world = Camera_ScreenToWorldPoint(camera, screen, nullptr);
    const Vector3 a = Transform_InverseTransformPoint(transform, position, nullptr);
    const Vector3 b = Transform_InverseTransformPoint(transform, world, nullptr);
    const float length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    // A degenerate camera (no size on screen) gives no GUI shake rather than an infinite one.
    return length > 0.0f && std::isfinite(length) ? 1.0f / length : 0.0f;
}

Vector3 CameraShake_MeanPositionOffset(void*, ManagedList* offsets, ManagedBool positions, const MethodRecord*)
{
    const int32_t n = offsets != nullptr ? List_get_Count(offsets) : 0;
    if (n == 0)
        return Vector3{};
    Vector3 sum{};
    for (int32_t i = 0; i < n; ++i)
    {
        auto* entry = List_get_Item<ShakeOffsets_Instance*>(offsets, i);
        if (positions != 0)
            sum = Vector3{sum.x + entry->position.x, sum.y + entry->position.y, sum.z + entry->position.z};
        else
            sum = Vector3{sum.x + entry->gui.x, sum.y + entry->gui.y, 0.0f};
    }
    const float k = (positions != 0 ? -1.0f : 1.0f) / float(n);
    return Vector3{sum.x * k, sum.y * k, sum.z * k};
}

Quaternion CameraShake_MeanRotationOffset(void*, ManagedList* offsets, const MethodRecord*)
{
    const int32_t n = offsets != nullptr ? List_get_Count(offsets) : 0;
    if (n == 0)
        return Quaternion_get_identity(nullptr, nullptr);
    Quaternion sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < n; ++i)
    {
        const Quaternion q = List_get_Item<ShakeOffsets_Instance*>(offsets, i)->rotation;
        const float sign = Quaternion_Dot(nullptr, q, sum, nullptr) > 0.0f ? 1.0f : -1.0f;
        sum = Quaternion{sum.x + sign * q.x, sum.y + sign * q.y, sum.z + sign * q.z, sum.w + sign * q.w};
    }
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z + sum.w * sum.w);
    if (length > 0.0001f)
        return Quaternion{sum.x / length, sum.y / length, sum.z / length, sum.w / length};
    return List_get_Item<ShakeOffsets_Instance*>(offsets, 0)->rotation;
}

void CameraShake_NormalizeInPlace(void*, Quaternion* q, const MethodRecord*)
{
    NullCheck(q);
    const float length = std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w);
    if (length <= 0.0f)
        return;
    *q = Quaternion{q->x / length, q->y / length, q->z / length, q->w / length};
}

Quaternion CameraShake_RotationOfMatrix(void*, Matrix4x4 m, const MethodRecord*)
{
    return Quaternion_LookRotation(nullptr, Vector3{m.m02, m.m12, m.m22}, Vector3{m.m01, m.m11, m.m21}, nullptr);
}

void DefineCameraShakeClasses(ManagedImage* image)
{
    using O = ShakeOffsets_Instance;
    ManagedClassBuilder(image, ShakeOffsets_Class, "", "ShakeOffsets", &::Object_Class, sizeof(O))
        .Field("startPosition", offsetof(O, startPosition), kTypeValueType, &Vector3_Class)
        .Field("startRotation", offsetof(O, startRotation), kTypeValueType, &Quaternion_Class)
        .Field("startGuiPosition", offsetof(O, startGuiPosition), kTypeValueType, &Vector2_Class)
        .Field("position", offsetof(O, position), kTypeValueType, &Vector3_Class)
        .Field("rotation", offsetof(O, rotation), kTypeValueType, &Quaternion_Class)
        .Field("gui", offsetof(O, gui), kTypeValueType, &Vector2_Class);
    // The collection classes over the offsets record, once it is defined.
    s_CameraList = WidgetKit::ListClassOf(&Camera_Class);
    s_OffsetsList = WidgetKit::ListClassOf(&ShakeOffsets_Class);
    s_OffsetsMap = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&Camera_Class, s_OffsetsList}.data(), 2);
    s_CountMap = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&Camera_Class, &::Int32_Class}.data(), 2);
    s_PositionList = WidgetKit::ListClassOf(&Vector3_Class);
    s_RotationList = WidgetKit::ListClassOf(&Quaternion_Class);
    using R = ShakeRoutine;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder(image, s_ShakeRoutine_Class, "", "CameraShake/<ShakeCameraRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("shake", offsetof(R, shake), kTypeClass, &CameraShake_Class, kPrivate)
        .Field("camera", offsetof(R, camera), kTypeClass, &Camera_Class, kPrivate)
        .Field("callback", offsetof(R, callback), kTypeClass, &UiCallback_Class, kPrivate)
        .Field("offsets", offsetof(R, offsets), kTypeClass, &ShakeOffsets_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_ShakeMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_ShakeCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_ShakeReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    ManagedClassBuilder(image, s_EaseRoutine_Class, "", "CameraShake/<EaseOutRoutine>", &::Object_Class, sizeof(EaseRoutine))
        .Sealed()
        .Field("shake", offsetof(EaseRoutine, shake), kTypeClass, &CameraShake_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_EaseMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_EaseCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_EaseReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = CameraShake_Instance;
    using S = CameraShake_Statics;
    ManagedClassBuilder builder(image, CameraShake_Class, "", "CameraShake", &MonoBehaviour_Class, sizeof(T));
    builder.Field("cameras", offsetof(T, cameras), kTypeGenericInst, s_CameraList)
        .Field("shakeCount", offsetof(T, shakeCount), kTypeI4, &::Int32_Class)
        .Field("shakeAmount", offsetof(T, shakeAmount), kTypeValueType, &Vector3_Class)
        .Field("rotationAmount", offsetof(T, rotationAmount), kTypeValueType, &Vector3_Class)
        .Field("distance", offsetof(T, distance), kTypeR4, &::Single_Class)
        .Field("speed", offsetof(T, speed), kTypeR4, &::Single_Class)
        .Field("decay", offsetof(T, decay), kTypeR4, &::Single_Class)
        .Field("guiShakeFactor", offsetof(T, guiShakeFactor), kTypeR4, &::Single_Class)
        .Field("scaleByTimeScale", offsetof(T, scaleByTimeScale), kTypeBoolean, &::Boolean_Class)
        .Field("guiRect", offsetof(T, guiRect), kTypeValueType, &Rect_Class, kPrivate)
        .Field("shaking", offsetof(T, shaking), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("easingOut", offsetof(T, easingOut), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("offsetsByCamera", offsetof(T, offsetsByCamera), kTypeGenericInst, s_OffsetsMap, kPrivate)
        .Field("runningByCamera", offsetof(T, runningByCamera), kTypeGenericInst, s_CountMap, kPrivate)
        .Field("easedPositions", offsetof(T, easedPositions), kTypeGenericInst, s_PositionList, kPrivate)
        .Field("easedRotations", offsetof(T, easedRotations), kTypeGenericInst, s_RotationList, kPrivate)
        .Field("ShakeBegan", offsetof(T, shakeBegan), kTypeClass, &UiCallback_Class, kPrivate)
        .Field("ShakesEnded", offsetof(T, shakesEnded), kTypeClass, &UiCallback_Class, kPrivate)
        .StaticField("instance", offsetof(S, instance), kTypeClass, &CameraShake_Class, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
