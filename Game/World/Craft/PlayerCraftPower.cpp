// PlayerCraft's power and effects: the power step with its gauge, glow and warning routine, the
// drain scale of the power items, the ground effect and roll visual of the flight step, the model
// and renderer-group switches, the sky's screen-colour overrides, floating texts in the world with
// their fade and watcher, the world title and delayed message routines, the pickup burst, the item
// textures and the end of a run.
#include <algorithm>
#include "Game/World/Craft/PlayerCraftRunParts.h"
#include <cmath>
#include <limits>
#include "Game/Core/AnalyticsTracker.h"
#include "Game/Core/GameSession.h"
#include "Game/Core/PlanarShadow.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/Core/ProgressionRecords.h"
#include "Game/Core/SkyController.h"
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/TextTable.h"
#include "Game/Services/PlatformServices.h"
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/AmbientBehaviour.h"
#include "Game/World/Craft/RunStats.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Text/TextClasses.h"

using namespace VexelEngine;

namespace
{
    using Craft = PlayerCraft_Instance;

    ManagedClassRecord s_Routine_Class;

    enum PowerRoutineKind : int32_t
    {
        kPowerWarning = 0,
        kWorldTitle = 1,
        kDelayedMessage = 2,
        kColourFade = 3,
        kTextWatcher = 4,
    };

    // One routine of this side; the kind picks its steps.
    struct PowerRoutine : ManagedObjectHeader
    {
        Craft* craft;
        int32_t kind;
        int32_t state;
        GameObject_Instance* object;  // the floating text a fade or watcher serves
        Color from;
        Color to;
        float elapsed;
        ManagedObjectHeader* current;
    };

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }
    float FrameTime() { return VEXEL_ICALL(Time_get_deltaTime)(); }
    float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

    WaitForSeconds_Instance* Seconds(float seconds)
    {
        auto* wait = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        wait->m_WaitSeconds = seconds;
        return wait;
    }

    PowerRoutine* NewRoutine(Craft* craft, int32_t kind)
    {
        auto* routine = static_cast<PowerRoutine*>(NewManagedObject(&s_Routine_Class));
        routine->craft = craft;
        routine->kind = kind;
        return routine;
    }

    SkyController_Instance* Sky()
    {
        GameSession_Instance* session = Session();
        return session != nullptr ? IsInst<SkyController_Instance>(session->sky, &SkyController_Class) : nullptr;
    }

    ManagedBool ItemOn(int32_t item)
    {
        GameSession_Instance* session = Session();
        if (session == nullptr || !WidgetKit::Alive(session->progression) || session->progress == nullptr)
            return 0;
        return ProgressionCatalog_IsUnlocked(session->progression, session->progress, item, nullptr) != 0 &&
                       ProgressionCatalog_IsItemEquipped(session->progression, session->progress, item, nullptr) != 0
                   ? 1
                   : 0;
    }

    void ReportGoal(int32_t stat, int32_t amount)
    {
        GameSession_Instance* session = Session();
        if (session != nullptr && WidgetKit::Alive(session->progression))
            ProgressionCatalog_ReportGoalEvent(session->progression, session->progress, stat, amount, nullptr);
    }

    void StartNamed(Craft* self, const char* name)
    {
        MonoBehaviour_StopCoroutine_Name(self, Game::Text(name), nullptr);
        MonoBehaviour_StartCoroutine_Name(self, Game::Text(name), nullptr);
    }

    AudioSource_Instance* MainCameraSource()
    {
        Camera_Instance* camera = Camera_get_main(nullptr, nullptr);
        return WidgetKit::Alive(camera) ? WidgetKit::FindComponent<AudioSource_Instance>(WidgetKit::GameObjectOf(camera), &AudioSource_Class) : nullptr;
    }

    // Each channel through its byte, as a colour of 8-bit channels holds it.
    Color Through8Bit(Color c) { return Color32_op_Implicit_ToColor(nullptr, Color32_op_Implicit_FromColor(nullptr, c, nullptr), nullptr); }

    Color Scaled(Color c, float s) { return Color{c.r * s, c.g * s, c.b * s, c.a * s}; }

    ManagedBool WarningStep(PowerRoutine* self)
    {
        Craft* craft = self->craft;
        if (!WidgetKit::Alive(craft))
            return 0;
        if (self->state == 0)
        {
            if (WidgetKit::Alive(craft->powerWarningClip) && WidgetKit::Alive(craft->soundPlayer))
                SoundPlayer_PlayOneShotScaled(craft->soundPlayer, static_cast<AudioClip_Instance*>(craft->powerWarningClip), MainCameraSource(), 1.0f,
                                              nullptr);
            craft->powerOutColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
            self->state = 1;
        }
        else
        {
            craft->powerOutColor = Color{0.0f, 0.0f, 0.0f, 0.0f};
            self->state = 0;
        }
        self->current = Seconds(0.5f);
        return 1;
    }

    ManagedBool WorldTitleStep(PowerRoutine* self)
    {
        if (self->state++ == 0)
        {
            self->current = Seconds(1.0f);
            return 1;
        }
        Craft* craft = self->craft;
        self->current = nullptr;
        if (!WidgetKit::Alive(craft) || !WidgetKit::Alive(craft->worldTitleSource))
            return 0;
        // A list without keys has no title to pick.
        ManagedArray* keys = craft->worldTitleSource->keys;
        if (keys == nullptr || keys->GetLength() == 0)
            return 0;
        ManagedString* text = RandomTextPicker_PickText(craft->worldTitleSource, nullptr);
        PlayerCraft_SpawnFloatingText(craft, text, 1, Vector3{kCraftWorldTitleX, kCraftWorldTitleY, kCraftWorldTitleZ}, craft->worldTitlePrefab, 7.0f, 0.0f,
                                      0.5f, nullptr);
        return 0;
    }

    ManagedBool DelayedMessageStep(PowerRoutine* self)
    {
        if (self->state++ == 0)
        {
            self->current = Seconds(1.5f);
            return 1;
        }
        self->current = nullptr;
        if (!WidgetKit::Alive(self->craft))
            return 0;
        MenuHub_SendMessageToObject(nullptr, Game::Text(kCraftDelayedMessageTarget), nullptr);
        self->craft->delayedMessageSent = 1;
        return 0;
    }

    ManagedBool FadeStep(PowerRoutine* self)
    {
        Renderer_Instance* renderer = WidgetKit::FindComponent<Renderer_Instance>(self->object, &Renderer_Class);
        if (renderer == nullptr)
            return 0;
        if (self->state++ != 0)
            self->elapsed += FrameTime();
        const float t = Clamp(self->elapsed / 1.0f, 0.0f, 1.0f);
        Object_Instance* material = Renderer_get_material(renderer, nullptr);
        NullCheck(material);
        Material_SetColor_Name(material, CraftName(&PlayerCraft_Statics::mainColorPropertyName, kCraftMainColorProperty), Color_Lerp(nullptr, self->from, self->to, t, nullptr), nullptr);
        return t < 1.0f ? 1 : 0;
    }

    ManagedBool WatcherStep(PowerRoutine* self)
    {
        // The first look comes a second after the spawn, then once a second.
        self->current = Seconds(1.0f);
        if (self->state++ == 0)
            return 1;
        if (!WidgetKit::Alive(self->object))
            return 0;
        GameSession_Instance* session = Session();
        const bool over = session != nullptr && session->state == 2;
        const bool passed = WidgetKit::Alive(self->craft) && Transform_get_position(self->craft->craftTransform, nullptr).x >
                                                                   Transform_get_position(WidgetKit::TransformOf(self->object), nullptr).x;
        if (!over && !passed)
            return 1;
        Object_Destroy(nullptr, self->object, nullptr);
        self->current = nullptr;
        return 0;
    }

    ManagedBool Routine_MoveNext(PowerRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        switch (self->kind)
        {
            case kPowerWarning: return WarningStep(self);
            case kWorldTitle: return WorldTitleStep(self);
            case kDelayedMessage: return DelayedMessageStep(self);
            case kColourFade: return FadeStep(self);
            default: return WatcherStep(self);
        }
    }
    ManagedObjectHeader* Routine_get_Current(PowerRoutine* self, const MethodRecord*)
    {
        NullCheck(self);
        return self->current;
    }
    void Routine_Reset(PowerRoutine*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    MethodRecord s_MoveNext = MakeMethod<&Routine_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_Current = MakeMethod<&Routine_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_Reset = MakeMethod<&Routine_Reset>("Reset", kMethodVirtual);

    void SetGroupEnabled(ManagedArray* group, ManagedBool enabled)
    {
        NullCheck(group);
        for (int32_t i = 0; i < group->GetLength(); ++i)
        {
            Renderer_Instance* renderer = ArrayElement<Renderer_Instance*>(group, i);
            if (WidgetKit::Alive(renderer))
                Renderer_set_enabled(renderer, enabled, nullptr);
        }
    }
}

void PlayerCraft_SetTargetPower(Craft* self, float value, const MethodRecord*)
{
    NullCheck(self);
    self->targetPower = value;
}

float PlayerCraft_GetTargetPower(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->targetPower;
}

float PlayerCraft_GetPowerDrainScale(void*, const MethodRecord*)
{
    float scale = 1.0f;
    if (ItemOn(kCraftPowerDrainItemA) != 0)
        scale = 3.0f;
    if (ItemOn(kCraftPowerDrainItemB) != 0)
        scale += 2.0f;
    return scale;
}

void PlayerCraft_UpdatePower(Craft* self, float dt, const MethodRecord*)
{
    NullCheck(self);
    Color glow{0.19f, 0.19f, 0.19f, 1.0f};
    if (self->boostTimer > 0.0f)
    {
        glow.r = glow.g = glow.b = 0.51f;
        self->targetPower = 1.0f;
    }
    const float before = self->power;
    if (self->targetPower != self->power)
    {
        self->lowPowerTime = self->targetPower < 0.99f ? self->lowPowerTime + dt : 0.0f;
        SkyController_Instance* sky = Sky();
        if (sky != nullptr && self->nightReported == 0 && SkyController_IsSunDown(sky, nullptr) != 0)
        {
            self->nightReported = 1;
            ReportGoal(5, 1);
        }
        ManagedArray* steps = self->speedSteps;
        NullCheck(steps);
        const int32_t count = steps->GetLength();
        if (self->targetPower < 1.0f || self->targetPower > self->power)
        {
            if (self->targetPower > self->power || dt == 0.0f)
                self->power = self->targetPower;
            else
                self->power = PlayerCraft_MoveTowards(nullptr, self->power, self->targetPower, dt / PlayerCraft_GetPowerDrainScale(nullptr, nullptr), nullptr);
            self->speedStepIndex = int32_t(self->power * float(count - 1));
        }
        else
            self->speedStepIndex = count - 1;
        NullCheck(self->powerGauge);
        Object_Instance* gauge = Renderer_get_material(self->powerGauge, nullptr);
        NullCheck(gauge);
        Material_SetTextureOffset(gauge, CraftName(&PlayerCraft_Statics::gaugePropertyName, kCraftGaugeProperty), Vector2{0.1f + 0.4f * self->power, 0.0f}, nullptr);
    }

    Color gaugeColor{1.0f, 1.0f, 1.0f, 1.0f};
    if (self->power <= kCraftPowerOutLevel)
    {
        glow = Color{0.0f, 0.0f, 0.0f, 1.0f};
        gaugeColor = self->powerOutColor;
        if (before > kCraftPowerOutLevel && WidgetKit::Alive(self->powerWarningClip))
        {
            // Blinking with no expiry: it stays until replaced or cleared.
            PlayerCraft_ShowMessage(self, TextTable_Get(nullptr, Game::Text(kCraftPowerOutTextKey), 1, nullptr), 10, 1, -1.0f, nullptr);
            StartNamed(self, kCraftPowerWarningRoutine);
        }
    }
    else if (before <= kCraftPowerOutLevel)
    {
        PlayerCraft_ShowMessage(self, nullptr, 0, 0, -1.0f, nullptr);
        MonoBehaviour_StopCoroutine_Name(self, Game::Text(kCraftPowerWarningRoutine), nullptr);
    }

    NullCheck(self->powerGauge);
    Object_Instance* gauge = Renderer_get_material(self->powerGauge, nullptr);
    NullCheck(gauge);
    Material_SetColor_Name(gauge, CraftName(&PlayerCraft_Statics::mainColorPropertyName, kCraftMainColorProperty), gaugeColor, nullptr);
    if (WidgetKit::Alive(self->bodyMaterial))
        Material_SetColor_Name(self->bodyMaterial, CraftName(&PlayerCraft_Statics::glowPropertyName, kCraftGlowProperty), glow, nullptr);
    NullCheck(self->rollMaterial);
    Material_SetColor_Name(self->rollMaterial, CraftName(&PlayerCraft_Statics::glowPropertyName, kCraftGlowProperty), glow, nullptr);
}

ManagedObjectHeader* PlayerCraft_PowerWarningRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kPowerWarning);
}

void PlayerCraft_UpdateGroundEffect(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    GameObject_Instance* effect = self->groundEffect;
    if (!WidgetKit::Alive(effect))
        return;
    const Vector3 flat{self->velocity.x, 0.0f, self->velocity.z};
    const float speed = std::sqrt(flat.x * flat.x + flat.z * flat.z);
    const float most = PlayerCraft_GetMaxForwardSpeed(self, nullptr) * self->boostSpeedFactor;
    // A craft without a boost factor has no top speed to compare with: the effect is then full.
    const float t = most > 0.0f ? Clamp(speed / most, 0.0f, 1.0f) : 1.0f;
    Renderer_Instance* renderer = WidgetKit::FindComponent<Renderer_Instance>(effect, &Renderer_Class);
    if (renderer != nullptr)
    {
        Object_Instance* material = Renderer_get_material(renderer, nullptr);
        NullCheck(material);
        ManagedString* colorName = CraftName(&PlayerCraft_Statics::groundColorPropertyName, kCraftGroundColorProperty);
        Color color = Material_GetColor_Name(material, colorName, nullptr);
        color.a = t * t;
        Material_SetColor_Name(material, colorName, color, nullptr);
        ManagedString* textureName = CraftName(&PlayerCraft_Statics::groundTexturePropertyName, kCraftGroundTextureProperty);
        Vector2 offset = Material_GetTextureOffset(material, textureName, nullptr);
        offset.y += -0.02f * speed * FrameTime();
        Material_SetTextureOffset(material, textureName, offset, nullptr);
    }
    if (speed > 1.0f)
    {
        Transform_Instance* at = WidgetKit::TransformOf(effect);
        Transform_set_rotation(at, Quaternion_LookRotation_Forward(nullptr, flat, nullptr), nullptr);
        const Vector3 own = Transform_get_position(self->craftTransform, nullptr);
        Transform_set_position(at, Vector3{own.x, 0.1f, own.z}, nullptr);
    }
}

void PlayerCraft_UpdateRollVisual(Craft* self, float rate, const MethodRecord*)
{
    NullCheck(self);
    const float v = Clamp(rate * (self->rolling != 0 ? -0.15f : -0.25f), -150.0f, 150.0f);
    self->smoothedRoll = 0.5f * v + 0.5f * self->smoothedRoll;
    // The receiver shows the roll as its own turn about its forward axis.
    if (WidgetKit::Alive(self->rollReceiver))
    {
        Transform_Instance* receiver = WidgetKit::TransformOf(self->rollReceiver);
        const Vector3 euler = Transform_get_localEulerAngles(receiver, nullptr);
        Transform_set_localEulerAngles(receiver, Vector3{euler.x, euler.y, self->smoothedRoll}, nullptr);
    }
    if (WidgetKit::Alive(self->rollMaterial))
        Material_SetFloat_Name(self->rollMaterial, CraftName(&PlayerCraft_Statics::rollPropertyName, kCraftRollProperty), self->smoothedRoll * -0.017453292f, nullptr);
}

void PlayerCraft_SetModelVisible(Craft* self, ManagedBool visible, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(self->model);
    GameObject_SetActive(WidgetKit::GameObjectOf(self->model), visible, nullptr);
    // The craft's planar shadow shows with the model, once its copy is built.
    auto* shadow = WidgetKit::FindComponent<PlanarShadow_Instance>(WidgetKit::GameObjectOf(self), &PlanarShadow_Class);
    if (shadow != nullptr && PlanarShadow_get_hasShadow(shadow, nullptr) != 0)
        PlanarShadow_SetVisible(shadow, visible, nullptr);
    // The craft's ambient behaviour, once pointed at a target, shows and hides with the model.
    auto* ambient = WidgetKit::FindComponent<AmbientBehaviour_Instance>(WidgetKit::GameObjectOf(self), &AmbientBehaviour_Class);
    if (ambient != nullptr && ambient->target != nullptr)
        Behaviour_set_enabled(ambient, visible, nullptr);
}

void PlayerCraft_SetRendererGroupAEnabled(Craft* self, ManagedBool enabled, const MethodRecord*)
{
    NullCheck(self);
    SetGroupEnabled(self->rendererGroupA, enabled);
}

void PlayerCraft_SetRendererGroupBEnabled(Craft* self, ManagedBool enabled, const MethodRecord*)
{
    NullCheck(self);
    SetGroupEnabled(self->rendererGroupB, enabled);
}

void PlayerCraft_RequestColorOverride(void*, ManagedString* tag, float r, float g, float b, float a, float blendIn, float duration, float blendOut,
                                      const MethodRecord*)
{
    SkyController_Instance* sky = Sky();
    if (sky == nullptr)
        return;
    ColorOverride_Instance* request = NewColorOverride();
    request->override_screencolor = 1;
    request->screencolor = NewColorData(int32_t(r * 255.0f), int32_t(g * 255.0f), int32_t(b * 255.0f), int32_t(a * 255.0f));
    request->duration = duration;
    request->blendweight = 1.0f;
    request->blendintime = blendIn;
    request->blendouttime = blendOut;
    request->tag = tag;
    SkyController_PushOverride(sky, request, nullptr);
    SkyController_Blend(sky, 0.01f, nullptr);
}

void PlayerCraft_ShowRegionText(Craft* self, float lead, const MethodRecord*)
{
    NullCheck(self);
    const int32_t region = PlayerCraft_GetRegionIndex(self, nullptr);
    if (region <= 0)
        return;
    ManagedString* format = TextTable_Get(nullptr, Game::Text(kCraftRegionTextKey), 0, nullptr);
    const std::string number = std::to_string(region + 1);
    const std::string text = format != nullptr ? Game::Utf8(format) + " " + number : number;
    PlayerCraft_SpawnFloatingText(self, Game::Text(text.c_str()), 0, Vector3{}, nullptr, lead + 0.5f, 0.5f, 1.0f, nullptr);
}

GameObject_Instance* PlayerCraft_SpawnFloatingText(Craft* self, ManagedString* text, ManagedBool hasPosition, Vector3 position, GameObject_Instance* prefab,
                                                   float lead, float angle, float colorWeight, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(prefab))
        prefab = self->floatingTextPrefab;
    if (!WidgetKit::Alive(prefab))
        return nullptr;
    Transform_Instance* own = self->craftTransform != nullptr ? self->craftTransform : WidgetKit::TransformOf(self);
    const Vector3 at = Transform_get_position(own, nullptr);
    if (hasPosition == 0)
        position = Vector3{at.x + self->velocity.x * lead, 200.0f + std::max(0.0f, (lead - 4.0f) * 100.0f), at.z};
    const Quaternion rotation = Transform_get_rotation(WidgetKit::TransformOf(prefab), nullptr);
    auto* object = IsInst<GameObject_Instance>(Object_Instantiate_PositionRotation(nullptr, prefab, position, rotation, nullptr), &GameObject_Class);
    if (object == nullptr)
        return nullptr;
    Transform_RotateAround(WidgetKit::TransformOf(object), at, Vector3{0.0f, 1.0f, 0.0f}, angle, nullptr);
    if (TextMesh_Instance* mesh = WidgetKit::FindComponent<TextMesh_Instance>(object, &TextMesh_Class))
        TextMesh_set_text(mesh, text, nullptr);

    if (Renderer_Instance* renderer = WidgetKit::FindComponent<Renderer_Instance>(object, &Renderer_Class))
    {
        const Color fog = Scaled(RenderSettings_get_fogColor(nullptr, nullptr), 0.8f);
        Object_Instance* shared = Renderer_get_sharedMaterial(renderer, nullptr);
        NullCheck(shared);
        PowerRoutine* fade = NewRoutine(self, kColourFade);
        fade->object = object;
        fade->from = fog;
        fade->to = Through8Bit(Color_Lerp(nullptr, fog, Material_get_color(shared, nullptr), colorWeight, nullptr));
        MonoBehaviour_StartCoroutine(self, fade, nullptr);
    }

    // The world controller keeps it among its loose objects once it joins the craft, so that
    // unloading the world removes it.
    CraftAddLooseObject(object);
    PowerRoutine* watcher = NewRoutine(self, kTextWatcher);
    watcher->object = object;
    MonoBehaviour_StartCoroutine(self, watcher, nullptr);
    return object;
}

ManagedObjectHeader* PlayerCraft_WorldTitleRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kWorldTitle);
}

ManagedObjectHeader* PlayerCraft_DelayedMessageRoutine(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return NewRoutine(self, kDelayedMessage);
}

void PlayerCraft_SpawnPickupEffect(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->pickupEffectPrefab))
        return;
    NullCheck(self->model);
    Transform_Instance* own = WidgetKit::TransformOf(self);
    Object_Instance* spawned = Object_Instantiate_PositionRotation(nullptr, self->pickupEffectPrefab, Transform_get_position(self->model, nullptr),
                                                                   Transform_get_rotation(own, nullptr), nullptr);
    auto* effect = IsInst<GameObject_Instance>(spawned, &GameObject_Class);
    if (effect == nullptr)
        return;
    Transform_set_parent(WidgetKit::TransformOf(effect), own, nullptr);
    Object_Destroy_Delay(nullptr, effect, 0.75f, nullptr);
}

Object_Instance* PlayerCraft_GetItemTexture(Craft* self, int32_t item, const MethodRecord*)
{
    NullCheck(self);
    if (item == -1)
        return self->defaultItemTexture;
    GameSession_Instance* session = Session();
    if (session == nullptr || !WidgetKit::Alive(session->progression))
        return nullptr;
    ItemDefinition_Instance* definition = ProgressionCatalog_GetItemDefinition(session->progression, item, nullptr);
    return definition != nullptr ? IsInst<Object_Instance>(definition->asset, &Texture_Class) : nullptr;
}

void PlayerCraft_OnRunEnded(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    self->controlsEnabled = 0;
    RunStats_Instance* stats = self->stats;
    const float start = stats != nullptr ? stats->startTime : 0.0f;
    self->runDuration = int32_t(VEXEL_ICALL(Time_get_time)() - start);
    if (stats != nullptr)
    {
        ManagedString* category = Game::Text(kCraftRunAnalyticsCategory);
        const int64_t most = std::numeric_limits<int32_t>::max();
        AnalyticsTracker_LogEvent(nullptr, category, Game::Text("Distance"), nullptr, stats->wholeDistance, nullptr);
        AnalyticsTracker_LogEvent(nullptr, category, Game::Text("Duration"), nullptr, self->runDuration, nullptr);
        AnalyticsTracker_LogEvent(nullptr, category, Game::Text("Region"), nullptr, PlayerCraft_GetRegionIndex(self, nullptr), nullptr);
        AnalyticsTracker_LogEvent(nullptr, category, Game::Text("Score"), nullptr, int32_t(std::clamp<int64_t>(stats->score, 0, most)), nullptr);
        AnalyticsTracker_LogEvent(nullptr, category, Game::Text("Bonus"), nullptr, stats->bonusPoints, nullptr);
    }
    StartNamed(self, kCraftFinishCameraRoutine);
    if (PlatformServicesStatics()->implementation != nullptr)
        PlatformServices_MarkRunBoundary(nullptr, nullptr);
}

void DefinePlayerCraftPowerRoutines(ManagedImage* image)
{
    using R = PowerRoutine;
    ManagedClassBuilder(image, s_Routine_Class, "", "PlayerCraft/<PowerRoutine>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("craft", offsetof(R, craft), kTypeClass, &PlayerCraft_Class, kFieldAttrPrivate)
        .Field("kind", offsetof(R, kind), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kFieldAttrPrivate)
        .Field("object", offsetof(R, object), kTypeClass, &GameObject_Class, kFieldAttrPrivate)
        .Field("from", offsetof(R, from), kTypeValueType, &Color_Class, kFieldAttrPrivate)
        .Field("to", offsetof(R, to), kTypeValueType, &Color_Class, kFieldAttrPrivate)
        .Field("elapsed", offsetof(R, elapsed), kTypeR4, &::Single_Class, kFieldAttrPrivate)
        .Field("current", offsetof(R, current), kTypeObject, &::Object_Class, kFieldAttrPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_MoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_Current)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_Reset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
