#include "Game/Core/FloatingScorePopup.h"
#include <algorithm>
#include <cmath>
#include "Game/Core/ScoreFormat.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/Steps/GameCallbacks.h"
#include "Game/World/Steps/Step.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord FloatingScoreData_Class;
ManagedClassRecord FloatingScorePopup_Class;

namespace
{
    using Popup = FloatingScorePopup_Instance;

    // The score multiplier the progression reports for a run: always 1 in this game.

    struct FloatingScoreDataBox : ManagedObjectHeader
    {
        FloatingScoreData value;
    };

    void DoNothing(void*, const MethodRecord*) {}
    MethodRecord s_DoNothing = MakeMethod<&DoNothing>("DoNothing", kMethodStatic);

    void FloatingScorePopup_cctor(void*, const MethodRecord*)
    {
        auto* statics = WidgetKit::StaticsOf<FloatingScorePopup_Statics>(FloatingScorePopup_Class);
        statics->doNothing = NewDelegate(&UiCallback_Class, nullptr, &s_DoNothing);
    }

    FloatingScorePopup_Statics* Statics()
    {
        StaticConstructorGuard(&FloatingScorePopup_Class);
        return WidgetKit::StaticsOf<FloatingScorePopup_Statics>(FloatingScorePopup_Class);
    }

    Transform_Instance* TransformOf(Component_Instance* component) { return static_cast<Transform_Instance*>(Component_get_transform(component, nullptr)); }

    // The run's craft: the PlayerCraft on the session's craft object, or null.
    PlayerCraft_Instance* RunCraft()
    {
        GameObject_Instance* object = StepCraftObject();
        if (object == nullptr)
            return nullptr;
        auto* craft = static_cast<PlayerCraft_Instance*>(GameObject_GetComponent(object, TypeFromHandle(&PlayerCraft_Class), nullptr));
        // A craft between runs keeps no score yet.
        return WidgetKit::Alive(craft) && craft->stats != nullptr ? craft : nullptr;
    }

    ManagedClassRecord* const s_Data[] = {&FloatingScoreData_Class};
    ManagedClassRecord* const s_Long[] = {&::Int64_Class};
    ManagedClassRecord* const s_Craft[] = {&PlayerCraft_Class};
    ManagedClassRecord* const s_Bool[] = {&::Boolean_Class};
    MethodRecord s_Cctor = MakeMethod<&FloatingScorePopup_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Methods[] = {
        MakeMethod<&FloatingScorePopup_ctor>(".ctor"),
        MakeMethod<&FloatingScorePopup_Awake>("Awake"),
        MakeMethod<&FloatingScorePopup_Update>("Update"),
        WithParameterClasses(MakeMethod<&FloatingScorePopup_Setup>("Setup"), s_Data),
        WithParameterClasses(MakeMethod<&FloatingScorePopup_SetValue>("SetValue"), s_Long),
        WithParameterClasses(MakeMethod<&FloatingScorePopup_GetDistanceAhead>("GetDistanceAhead", 0, &::Single_Class), s_Craft),
        MakeMethod<&FloatingScorePopup_get_OwnEntry>("get_OwnEntry", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&FloatingScorePopup_set_OwnEntry>("set_OwnEntry"), s_Bool),
        MakeMethod<&FloatingScorePopup_get_ExtraFlag>("get_ExtraFlag", 0, &::Boolean_Class),
        WithParameterClasses(MakeMethod<&FloatingScorePopup_set_ExtraFlag>("set_ExtraFlag"), s_Bool),
        s_DoNothing,
    };
}

void FloatingScorePopup_ctor(Popup* self, const MethodRecord*)
{
    NullCheck(self);
    self->followSpeed = kScorePopupFollowSpeed;
    self->passCallback = Statics()->doNothing;
}

void FloatingScorePopup_Awake(Popup* self, const MethodRecord*)
{
    NullCheck(self);
    self->textMesh = static_cast<TextMesh_Instance*>(Component_GetComponentInChildren(self, TypeFromHandle(&TextMesh_Class), nullptr));
    self->renderer = static_cast<Renderer_Instance*>(Component_GetComponent(self, TypeFromHandle(&Renderer_Class), nullptr));
    Transform_set_localScale(TransformOf(self), Vector3{kScorePopupScale, kScorePopupScale, kScorePopupScale}, nullptr);
}

void FloatingScorePopup_Setup(Popup* self, FloatingScoreData entry, const MethodRecord*)
{
    NullCheck(self);
    self->value = entry.value;
    ManagedString* number = Int64_ToString_Format(&entry.value, Game::Text(kScoreNumberFormat), nullptr);
    // A label prefab without a TextMesh is a content fault: said, and the rest still applies.
    if (WidgetKit::Alive(self->textMesh))
        TextMesh_set_text(self->textMesh, String_Concat(nullptr, entry.label, number, nullptr), nullptr);
    else
        Game::LogError(kScorePopupNoTextMeshMessage + Game::Utf8(Object_get_name(self, nullptr)));
    if (entry.onPass != nullptr)
        self->passCallback = entry.onPass;
    Transform_set_rotation(TransformOf(self), Quaternion_Euler(nullptr, 0.0f, kScorePopupYaw, 0.0f, nullptr), nullptr);
    self->ownEntry = entry.ownEntry;
    self->data = entry;
}

void FloatingScorePopup_SetValue(Popup* self, int64_t value, const MethodRecord*)
{
    NullCheck(self);
    self->data.value = value;
    FloatingScorePopup_Setup(self, self->data, nullptr);
}

float FloatingScorePopup_GetDistanceAhead(Popup* self, PlayerCraft_Instance* craft, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(craft);
    const float remaining = float(self->value - PlayerCraft_GetScoreKeeperValue(craft, nullptr));
    // Points per unit of forward distance: the craft's distance rate, the progression's scale and
    // the run's multiplier.
    const float perUnit = craft->distanceScoreFactor * PlayerCraft_GetScoreScale(craft, nullptr) * float(PlayerCraft_GetMultiplier(craft, nullptr));
    return remaining / perUnit;
}

void FloatingScorePopup_Update(Popup* self, const MethodRecord*)
{
    NullCheck(self);
    PlayerCraft_Instance* craft = RunCraft();
    if (craft == nullptr)
        return;
    const float d = FloatingScorePopup_GetDistanceAhead(self, craft, nullptr);
    // A craft scoring nothing per unit gives no place to stand at: the popup waits as without a craft.
    if (!std::isfinite(d))
        return;
    if (self->previousDistanceAhead >= 0.0f && d < 0.0f)
        UiCallback_Invoke(self->passCallback, nullptr);
    Transform_Instance* transform = TransformOf(self);
    const Vector3 position = Transform_get_position(transform, nullptr);
    const Vector3 craftPosition = Transform_get_position(TransformOf(craft), nullptr);
    const float dt = VEXEL_ICALL(Time_get_deltaTime)();
    const bool near = std::fabs(position.x - craftPosition.x) < kScorePopupNearDistance;
    if (near)
        self->fadeTime += dt;
    if (WidgetKit::Alive(self->renderer))
        Renderer_set_enabled(self->renderer, near ? 1 : 0, nullptr);
    if (WidgetKit::Alive(self->textMesh))
    {
        const float fade = std::clamp(self->fadeTime / kScorePopupFadeSeconds, 0.0f, 1.0f);
        TextMesh_set_color(self->textMesh, Color_Lerp(nullptr, Color_get_clear(nullptr, nullptr), Color_get_white(nullptr, nullptr), fade, nullptr), nullptr);
    }
    const Vector3 target{craftPosition.x + d, kScorePopupHeight, craftPosition.z};
    const float follow = std::clamp(self->followSpeed * dt, 0.0f, 1.0f);
    Transform_set_position(transform, Vector3_Lerp(nullptr, position, target, follow, nullptr), nullptr);
    self->previousDistanceAhead = d;
}

ManagedBool FloatingScorePopup_get_OwnEntry(Popup* self, const MethodRecord*)
{
    NullCheck(self);
    return self->ownEntry;
}
void FloatingScorePopup_set_OwnEntry(Popup* self, ManagedBool value, const MethodRecord*)
{
    NullCheck(self);
    self->ownEntry = value;
}
ManagedBool FloatingScorePopup_get_ExtraFlag(Popup* self, const MethodRecord*)
{
    NullCheck(self);
    return self->extraFlag;
}
void FloatingScorePopup_set_ExtraFlag(Popup* self, ManagedBool value, const MethodRecord*)
{
    NullCheck(self);
    self->extraFlag = value;
}

void DefineFloatingScorePopupClasses(ManagedImage* image)
{
    using D = FloatingScoreDataBox;
    ManagedClassBuilder(image, FloatingScoreData_Class, "", "FloatingScoreData", &::ValueType_Class, 0, kTypeValueType)
        .ValueType(sizeof(FloatingScoreData))
        .Field("label", offsetof(D, value.label), kTypeString, &::String_Class)
        .Field("value", offsetof(D, value.value), kTypeI8, &::Int64_Class)
        .Field("onPass", offsetof(D, value.onPass), kTypeClass, &UiCallback_Class)
        .Field("ownEntry", offsetof(D, value.ownEntry), kTypeBoolean, &::Boolean_Class)
        .Field("platformEntry", offsetof(D, value.platformEntry), kTypeBoolean, &::Boolean_Class)
        .Field("leaderboardEntry", offsetof(D, value.leaderboardEntry), kTypeBoolean, &::Boolean_Class);
    using T = FloatingScorePopup_Instance;
    using S = FloatingScorePopup_Statics;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, FloatingScorePopup_Class, "", "FloatingScorePopup", &MonoBehaviour_Class, sizeof(T));
    builder.Field("followSpeed", offsetof(T, followSpeed), kTypeR4, &::Single_Class)
        .Field("value", offsetof(T, value), kTypeI8, &::Int64_Class, kPrivate)
        .Field("textMesh", offsetof(T, textMesh), kTypeClass, &TextMesh_Class, kPrivate)
        .Field("renderer", offsetof(T, renderer), kTypeClass, &Renderer_Class, kPrivate)
        .Field("previousDistanceAhead", offsetof(T, previousDistanceAhead), kTypeR4, &::Single_Class, kPrivate)
        .Field("fadeTime", offsetof(T, fadeTime), kTypeR4, &::Single_Class, kPrivate)
        .Field("data", offsetof(T, data), kTypeValueType, &FloatingScoreData_Class, kPrivate)
        .Field("passCallback", offsetof(T, passCallback), kTypeClass, &UiCallback_Class, kPrivate)
        .Field("ownEntry", offsetof(T, ownEntry), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Field("extraFlag", offsetof(T, extraFlag), kTypeBoolean, &::Boolean_Class, kPrivate)
        .StaticField("doNothing", offsetof(S, doNothing), kTypeClass, &UiCallback_Class, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
