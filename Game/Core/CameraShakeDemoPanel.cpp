#include "Game/Core/CameraShakeDemoPanel.h"
#include <cmath>
#include "Game/Core/CameraShake.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Application/Application.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/LayoutEntry.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord CameraShakeDemoPanel_Class;

namespace
{
    using Panel = CameraShakeDemoPanel_Instance;

    ManagedClassRecord s_Sequence_Class;

    constexpr const char* kStopText = "Stop";
    constexpr const char* kContinuousText = "Shake every frame";
    constexpr const char* kOnceText = "Shake once";
    constexpr const char* kShakeCountText = "Number of shakes: ";
    constexpr const char* kShakeAmountText = "Shake amount: ";
    constexpr const char* kRotationAmountText = "Rotation amount: ";
    constexpr const char* kDistanceText = "Distance: ";
    constexpr const char* kSpeedText = "Speed: ";
    constexpr const char* kDecayText = "Decay: ";
    constexpr const char* kSequencesText = "Sequences";
    constexpr const char* kSingleText = "Single";
    constexpr const char* kRisingText = "Rising";
    constexpr const char* kBurstText = "Burst";
    constexpr const char* kReloadText = "Reload";
    constexpr const char* kValueFormat = "F3";  // distance and speed
    constexpr const char* kDecayFormat = "F2";
    constexpr float kToggleWidth = 200.0f;
    constexpr float kColumnWidth = 300.0f;

    // Every shake of the sequences scales by the time scale and shakes the GUI by its own amount.
    constexpr float kSequenceSpeed = 50.0f;
    constexpr float kSequenceGuiFactor = 1.0f;
    const Vector3 kUnitAmount{1.0f, 1.0f, 1.0f};
    // The rising sequence: five steps one second apart, each of three shakes.
    const Vector3 kRisingRotationBase{2.0f, 0.5f, 1.0f};
    constexpr float kRisingDistances[] = {0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    constexpr float kRisingRotationScales[] = {1.0f, 1.0f, 1.5f, 2.0f, 2.5f};
    constexpr int32_t kRisingSteps = 5;
    // The burst: fifty short shakes 0.1 s apart, then a last one; beside it five tall shakes.
    constexpr int32_t kBurstShakes = 50;
    constexpr float kBurstGap = 0.1f;
    constexpr int32_t kVerticalShakes = 5;
    constexpr float kVerticalGap = 1.0f;

    enum SequenceKind : int32_t
    {
        kSequenceRising = 0,
        kSequenceBurst = 1,
        kSequenceVertical = 2,
    };

    struct SequenceRoutine : ManagedObjectHeader
    {
        Panel* panel;
        int32_t kind;
        int32_t step;
        Vector3 amount;
        ManagedObjectHeader* current;
    };

    ManagedArray* Options() { return NewManagedArray(ArrayClassOf(&LayoutOption_Class), 0); }
    ManagedArray* Width(float width)
    {
        ManagedArray* options = NewManagedArray(ArrayClassOf(&LayoutOption_Class), 1);
        ArrayStoreReference(options, 0, GUILayout_Width(nullptr, width, nullptr));
        return options;
    }
    void Label(const std::string& text) { GUILayout_Label(nullptr, Game::Text(text), Options(), nullptr); }
    bool Button(const char* text) { return GUILayout_Button(nullptr, Game::Text(text), Options(), nullptr) != 0; }
    float Slider(float value, float low, float high) { return GUILayout_HorizontalSlider(nullptr, value, low, high, Options(), nullptr); }
    std::string Number(float value, const char* format) { return Game::Utf8(Single_ToString_Format(&value, Game::Text(format), nullptr)); }
    std::string Number(float value) { return Game::Utf8(Single_ToString(&value, nullptr)); }
    std::string VectorText(const Vector3& v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

    // Three sliders over one vector; the vector is written back only when one of them moved.
    void VectorSliders(Vector3& target, float high)
    {
        const Vector3 edited{Slider(target.x, 0.0f, high), Slider(target.y, 0.0f, high), Slider(target.z, 0.0f, high)};
        if (edited.x != target.x || edited.y != target.y || edited.z != target.z)
            target = edited;
    }

    WaitForSeconds_Instance* Wait(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        WaitForSeconds_ctor(wait, seconds, nullptr);
        return wait;
    }

    void ClearBusy(Panel* self, const MethodRecord*)
    {
        NullCheck(self);
        self->busy = 0;
    }
    MethodRecord s_ClearBusy = MakeMethod<&ClearBusy>("ClearBusy");
    ManagedDelegate* ClearsBusy(Panel* self) { return NewDelegate(&UiCallback_Class, self, &s_ClearBusy); }

    void Shake(int32_t count, Vector3 amount, Vector3 rotation, float distance, float decay, ManagedDelegate* done)
    {
        CameraShake_StartShake_ParamsCallback(nullptr, count, amount, rotation, distance, kSequenceSpeed, decay, kSequenceGuiFactor, 1, done, nullptr);
    }

    ManagedBool Sequence_MoveNext(SequenceRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        self->current = nullptr;
        switch (self->kind)
        {
            case kSequenceRising:
            {
                const int32_t s = self->step++;
                if (s >= kRisingSteps)
                    return 0;
                const float k = kRisingRotationScales[s];
                self->amount = Vector3{kRisingRotationBase.x * k, kRisingRotationBase.y * k, kRisingRotationBase.z * k};
                const bool last = s == kRisingSteps - 1;
                Shake(3, kUnitAmount, self->amount, kRisingDistances[s], 0.5f, last ? ClearsBusy(self->panel) : nullptr);
                if (last)
                    return 0;
                self->current = Wait(1.0f);
                return 1;
            }
            case kSequenceBurst:
            {
                if (self->step < kBurstShakes)
                {
                    ++self->step;
                    self->amount = Vector3{2.0f, 2.0f, 2.0f};
                    Shake(3, kUnitAmount, self->amount, 0.02f, 0.0f, nullptr);
                    self->current = Wait(kBurstGap);
                    return 1;
                }
                if (self->step == kBurstShakes)
                {
                    ++self->step;
                    self->amount = kUnitAmount;
                    Shake(3, kUnitAmount, self->amount, 0.02f, 0.0f, ClearsBusy(self->panel));
                }
                return 0;
            }
            case kSequenceVertical:
            {
                const int32_t s = self->step++;
                if (s > kVerticalShakes)
                    return 0;
                if (s > 0)
                {
                    self->amount = Vector3{8.0f, 1.0f, 4.0f};
                    Shake(10, Vector3{0.0f, 1.0f, 0.0f}, self->amount, 0.5f, 0.2f, nullptr);
                    if (s == kVerticalShakes)
                        return 0;
                }
                self->current = Wait(kVerticalGap);
                return 1;
            }
            default:
                return 0;
        }
    }
    ManagedObjectHeader* Sequence_get_Current(SequenceRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Sequence_Reset(SequenceRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void StartSequence(Panel* self, int32_t kind)
    {
        auto* routine = static_cast<SequenceRoutine*>(NewManagedObject(&s_Sequence_Class));
        routine->panel = self;
        routine->kind = kind;
        MonoBehaviour_StartCoroutine(self, routine, nullptr);
    }

    Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Methods[] = {
        MakeMethod<&CameraShakeDemoPanel_Start>("Start"),
        MakeMethod<&CameraShakeDemoPanel_Update>("Update"),
        MakeMethod<&CameraShakeDemoPanel_OnGUI>("OnGUI"),
        WithParameterClasses(MakeMethod<&CameraShakeDemoPanel_SetShakeCount>("SetShakeCount"), s_Float),
        MakeMethod<&CameraShakeDemoPanel_PlaySingleSequence>("PlaySingleSequence"),
        MakeMethod<&CameraShakeDemoPanel_PlayRisingSequence>("PlayRisingSequence"),
        MakeMethod<&CameraShakeDemoPanel_PlayBurstSequence>("PlayBurstSequence"),
        MakeMethod<&CameraShakeDemoPanel_Stop>("Stop"),
        s_ClearBusy,
    };
    MethodRecord s_SequenceMoveNext = MakeMethod<&Sequence_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_SequenceCurrent = MakeMethod<&Sequence_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_SequenceReset = MakeMethod<&Sequence_Reset>("Reset", kMethodVirtual);
}

void CameraShakeDemoPanel_Start(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    self->shake = CameraShakeStatics()->instance;
}

void CameraShakeDemoPanel_Update(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    const float t = VEXEL_ICALL(Time_get_time)();
    Transform_Instance* transform = TransformOf(self);
    if (Transform_Instance* parent = Transform_get_parent(transform, nullptr))
    {
        const Vector3 p = Transform_get_position(parent, nullptr);
        Transform_set_position(parent, Vector3{p.x, std::cos(t) * kDemoPanelParentBob, p.z}, nullptr);
    }
    const Vector3 local = Transform_get_localPosition(transform, nullptr);
    Transform_set_localPosition(transform, Vector3{std::sin(t) * kDemoPanelSideBob, local.y, local.z}, nullptr);
    // The toggles start shakes only on a registered shake.
    if (!WidgetKit::Alive(CameraShakeStatics()->instance))
        return;
    if (self->continuousToggle != 0)
    {
        self->shakeGui = 0;
        CameraShake_StartShake(nullptr, nullptr);
    }
    else if (self->onceToggle != 0)
    {
        self->shakeGui = 1;
        self->onceToggle = 0;
        CameraShake_StartShake(nullptr, nullptr);
    }
}

void CameraShakeDemoPanel_SetShakeCount(Panel* self, float sliderValue, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->shake);
    self->shake->shakeCount = int32_t(sliderValue);
}

void CameraShakeDemoPanel_OnGUI(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    CameraShake_Instance* shake = self->shake;
    if (!WidgetKit::Alive(shake))
        return;
    const bool idle = CameraShake_IsActive(nullptr, nullptr) == 0 && self->busy == 0;
    GUI_set_enabled(nullptr, !idle && CameraShake_IsEasingOut(nullptr, nullptr) == 0 ? 1 : 0, nullptr);
    GUILayout_Space(nullptr, 10.0f, nullptr);
    GUILayout_BeginHorizontal(nullptr, Options(), nullptr);
    GUILayout_Space(nullptr, 10.0f, nullptr);
    if (Button(kStopText))
        CameraShakeDemoPanel_Stop(self, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
    GUI_set_enabled(nullptr, 1, nullptr);

    const bool inShakeArea = self->shakeGui != 0;
    if (inShakeArea)
        CameraShake_BeginGuiArea(nullptr, nullptr);
    else
        GUILayout_BeginArea(nullptr, Rect{0.0f, 0.0f, float(VEXEL_ICALL(Screen_get_width)()), float(VEXEL_ICALL(Screen_get_height)())}, nullptr);
    GUILayout_BeginVertical(nullptr, Options(), nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    GUILayout_Space(nullptr, 100.0f, nullptr);
    GUI_set_enabled(nullptr, CameraShake_IsActive(nullptr, nullptr) == 0 && self->busy == 0 ? 1 : 0, nullptr);
    GUILayout_BeginHorizontal(nullptr, Options(), nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    self->continuousToggle = GUILayout_Toggle(nullptr, self->continuousToggle, Game::Text(kContinuousText), Width(kToggleWidth), nullptr);
    self->onceToggle = GUILayout_Toggle(nullptr, self->onceToggle, Game::Text(kOnceText), Width(kToggleWidth), nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);

    GUILayout_BeginHorizontal(nullptr, Options(), nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    GUILayout_BeginVertical(nullptr, Width(kColumnWidth), nullptr);
    Label(kShakeCountText + std::to_string(shake->shakeCount));
    CameraShakeDemoPanel_SetShakeCount(self, Slider(float(shake->shakeCount), 1.0f, 10.0f), nullptr);
    Label(kShakeAmountText + VectorText(shake->shakeAmount));
    VectorSliders(shake->shakeAmount, 2.0f);
    Label(kRotationAmountText + VectorText(shake->rotationAmount));
    VectorSliders(shake->rotationAmount, 10.0f);
    Label(kDistanceText + Number(shake->distance, kValueFormat));
    shake->distance = Slider(shake->distance, 0.0f, 0.1f);
    Label(kSpeedText + Number(shake->speed, kValueFormat));
    shake->speed = Slider(shake->speed, 1.0f, 100.0f);
    Label(kDecayText + Number(shake->decay, kDecayFormat));
    shake->decay = Slider(shake->decay, 0.0f, 1.0f);
    GUILayout_Space(nullptr, 5.0f, nullptr);
    Label(kSequencesText);
    GUILayout_BeginHorizontal(nullptr, Options(), nullptr);
    if (Button(kSingleText))
        CameraShakeDemoPanel_PlaySingleSequence(self, nullptr);
    if (Button(kRisingText))
        CameraShakeDemoPanel_PlayRisingSequence(self, nullptr);
    if (Button(kBurstText))
        CameraShakeDemoPanel_PlayBurstSequence(self, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
    if (Button(kReloadText))
        Application_LoadLevel_Index(nullptr, Application_get_loadedLevel(nullptr, nullptr), nullptr);
    GUILayout_EndVertical(nullptr, nullptr);
    GUILayout_FlexibleSpace(nullptr, nullptr);
    GUILayout_EndHorizontal(nullptr, nullptr);
    GUILayout_EndVertical(nullptr, nullptr);
    GUI_set_enabled(nullptr, 1, nullptr);
    if (inShakeArea)
        CameraShake_EndGuiArea(nullptr, nullptr);
    else
        GUILayout_EndArea(nullptr, nullptr);
}

void CameraShakeDemoPanel_PlaySingleSequence(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    self->busy = 1;
    self->shakeGui = 1;
    CameraShake_StartShake_ParamsCallback(nullptr, 5, kUnitAmount, Vector3{2.0f, 0.5f, 10.0f}, 0.25f, kSequenceSpeed, 0.2f, kSequenceGuiFactor, 1,
                                          ClearsBusy(self), nullptr);
}

void CameraShakeDemoPanel_PlayRisingSequence(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    self->busy = 1;
    self->shakeGui = 1;
    StartSequence(self, kSequenceRising);
}

void CameraShakeDemoPanel_PlayBurstSequence(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    self->busy = 1;
    self->shakeGui = 1;
    StartSequence(self, kSequenceBurst);
    StartSequence(self, kSequenceVertical);
}

void CameraShakeDemoPanel_Stop(Panel* self, const MethodRecord*)
{
    NullCheck(self);
    MonoBehaviour_StopAllCoroutines(self, nullptr);
    CameraShake_EaseOutShake(nullptr, kDemoPanelEaseOutSeconds, nullptr);
    self->continuousToggle = 0;
    self->onceToggle = 0;
    self->busy = 0;
}

void DefineCameraShakeDemoPanelClass(ManagedImage* image)
{
    using R = SequenceRoutine;
    ManagedClassBuilder(image, s_Sequence_Class, "", "CameraShakeDemoPanel/<Sequence>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("panel", offsetof(R, panel), kTypeClass, &CameraShakeDemoPanel_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_SequenceMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_SequenceCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_SequenceReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
    using T = CameraShakeDemoPanel_Instance;
    ManagedClassBuilder builder(image, CameraShakeDemoPanel_Class, "", "CameraShakeDemoPanel", &MonoBehaviour_Class, sizeof(T));
    builder.Field("shake", offsetof(T, shake), kTypeClass, &CameraShake_Class)
        .Field("shakeGui", offsetof(T, shakeGui), kTypeBoolean, &::Boolean_Class)
        .Field("continuousToggle", offsetof(T, continuousToggle), kTypeBoolean, &::Boolean_Class)
        .Field("onceToggle", offsetof(T, onceToggle), kTypeBoolean, &::Boolean_Class)
        .Field("busy", offsetof(T, busy), kTypeBoolean, &::Boolean_Class, kFieldAttrPrivate);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
