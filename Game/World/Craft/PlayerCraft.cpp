#include "Game/World/Craft/PlayerCraft.h"
#include <cmath>
#include "Game/Core/SoundPlayer.h"
#include "Game/Core/SpawnedObject.h"
#include "Game/Core/StandInCalls.h"
#include "Game/Core/TextTable.h"
#include "Game/Menus/RunHudScreen.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Texture.h"

using namespace VexelEngine;

ManagedClassRecord PlayerCraft_Class;
ManagedClassRecord SpeedStep_Class;

namespace
{
    using Craft = PlayerCraft_Instance;

    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    void PlayerCraft_cctor(void*, const MethodRecord*) { PlayerCraftStatics()->streakLength = 5; }

    void PlayerCraft_ctor(Craft* self, const MethodRecord*)
    {
        NullCheck(self);
        self->counterSteerFactor = 1.0f;
        self->bankEffects = NewManagedArray(ArrayClassOf(&GameObject_Class), 2);
        self->bankEffectOn = NewManagedArray(ArrayClassOf(&::Boolean_Class), 2);
        self->jumpSpeed = 100.0f;
        self->handlingSteerFactor = 1.25f;
        self->debugStepEvent = Game::Text("");
        self->power = 1.0f;
        self->targetPower = 1.0f;
        self->hoverStiffness = 50.0f;
        self->deathCause = Game::Text("");
    }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_Cctor = MakeMethod<&PlayerCraft_cctor>(".cctor", kMethodStatic);
    MethodRecord s_Ctor = MakeMethod<&PlayerCraft_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        WithParameterClasses(MakeMethod<&PlayerCraft_SetTargetPower>("SetTargetPower"), s_Float),
        MakeMethod<&PlayerCraft_IsFrozen>("IsFrozen", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_IsPowerOut>("IsPowerOut", 0, &::Boolean_Class),
        MakeMethod<&PlayerCraft_GetRegionIndex>("GetRegionIndex", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&PlayerCraft_ScaleTimeScale>("ScaleTimeScale"), s_Float),
    };
}

PlayerCraft_Statics* PlayerCraftStatics() { return WidgetKit::StaticsOf<PlayerCraft_Statics>(PlayerCraft_Class); }

void PlayerCraft_SetTargetPower(Craft* self, float exposure, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.SetTargetPower " + Number(exposure));
}

ManagedBool PlayerCraft_IsFrozen(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->stopped != 0 || self->frozenByShield != 0 || self->frozenByWarp != 0 ? 1 : 0;
}

ManagedBool PlayerCraft_IsPowerOut(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->power <= 0.01f ? 1 : 0;
}

int32_t PlayerCraft_GetRegionIndex(Craft* self, const MethodRecord*)
{
    NullCheck(self);
    return self->regionIndex;
}

void PlayerCraft_ScaleTimeScale(Craft* self, float factor, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.ScaleTimeScale " + Number(factor));
}

void DefinePlayerCraftClass(ManagedImage* image)
{
    ManagedClassBuilder(image, SpeedStep_Class, "", "SpeedStep", &::Object_Class, sizeof(SpeedStep_Instance))
        .TypeAttributes(kTypeAttrSerializable)
        .Field("speedFactor", offsetof(SpeedStep_Instance, speedFactor), kTypeR4, &::Single_Class);
    using T = PlayerCraft_Instance;
    using S = PlayerCraft_Statics;
    ManagedClassBuilder builder(image, PlayerCraft_Class, "", "PlayerCraft", &MonoBehaviour_Class, sizeof(T));
    builder
        .Field("forwardAcceleration", offsetof(T, forwardAcceleration), kTypeR4, &::Single_Class)
        .Field("hoverHeight", offsetof(T, hoverHeight), kTypeR4, &::Single_Class)
        .Field("airborne", offsetof(T, airborne), kTypeBoolean, &::Boolean_Class)
        .Field("speedCap", offsetof(T, speedCap), kTypeR4, &::Single_Class)
        .Field("cruiseSpeed", offsetof(T, cruiseSpeed), kTypeR4, &::Single_Class)
        .Field("targetSpeed", offsetof(T, targetSpeed), kTypeR4, &::Single_Class)
        .Field("distanceScoreFactor", offsetof(T, distanceScoreFactor), kTypeR4, &::Single_Class)
        .Field("counterSteerFactor", offsetof(T, counterSteerFactor), kTypeR4, &::Single_Class)
        .Field("model", offsetof(T, model), kTypeClass, &Transform_Class)
        .Field("effectTarget", offsetof(T, effectTarget), kTypeClass, &::Object_Class)
        .Field("powerGauge", offsetof(T, powerGauge), kTypeClass, &Renderer_Class)
        .Field("bodyRenderer", offsetof(T, bodyRenderer), kTypeClass, &Renderer_Class)
        .Field("handlingVisual", offsetof(T, handlingVisual), kTypeClass, &GameObject_Class)
        .Field("bodyMaterial", offsetof(T, bodyMaterial), kTypeClass, &Material_Class)
        .Field("powerWarningClip", offsetof(T, powerWarningClip), kTypeClass, &AudioClip_Class)
        .Field("shieldClip", offsetof(T, shieldClip), kTypeClass, &AudioClip_Class)
        .Field("streakBonusClip", offsetof(T, streakBonusClip), kTypeClass, &AudioClip_Class)
        .Field("pickupClipA", offsetof(T, pickupClipA), kTypeClass, &AudioClip_Class)
        .Field("pickupClipB", offsetof(T, pickupClipB), kTypeClass, &AudioClip_Class)
        .Field("pickupClipIndex", offsetof(T, pickupClipIndex), kTypeI4, &::Int32_Class)
        .Field("engineSource", offsetof(T, engineSource), kTypeClass, &AudioSource_Class)
        .Field("powerOutColor", offsetof(T, powerOutColor), kTypeValueType, &Color_Class)
        .Field("rollReceiver", offsetof(T, rollReceiver), kTypeClass, &Component_Class)
        .Field("rollRenderer", offsetof(T, rollRenderer), kTypeClass, &Renderer_Class)
        .Field("rollMaterial", offsetof(T, rollMaterial), kTypeClass, &Material_Class)
        .Field("smoothedRoll", offsetof(T, smoothedRoll), kTypeR4, &::Single_Class)
        .Field("craftTransform", offsetof(T, craftTransform), kTypeClass, &Transform_Class)
        .Field("cameraTransform", offsetof(T, cameraTransform), kTypeClass, &Transform_Class)
        .Field("cameraAnchor", offsetof(T, cameraAnchor), kTypeClass, &Transform_Class)
        .Field("hitSparkPrefab", offsetof(T, hitSparkPrefab), kTypeClass, &GameObject_Class)
        .Field("pickupEffectPrefab", offsetof(T, pickupEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("hud", offsetof(T, hud), kTypeClass, &RunHudScreen_Class)
        .Field("groundEffectPrefab", offsetof(T, groundEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("groundEffect", offsetof(T, groundEffect), kTypeClass, &GameObject_Class)
        .Field("bankEffectsA", offsetof(T, bankEffectsA), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffectsB", offsetof(T, bankEffectsB), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffects", offsetof(T, bankEffects), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("bankEffectOn", offsetof(T, bankEffectOn), kTypeSzArray, ArrayClassOf(&::Boolean_Class))
        .Field("settings", offsetof(T, settings), kTypeClass, &CraftSettings_Class)
        .Field("controllerGrowth", offsetof(T, controllerGrowth), kTypeR4, &::Single_Class)
        .Field("impactHeat", offsetof(T, impactHeat), kTypeR4, &::Single_Class)
        .Field("rendererGroupA", offsetof(T, rendererGroupA), kTypeSzArray, ArrayClassOf(&Renderer_Class))
        .Field("rendererGroupB", offsetof(T, rendererGroupB), kTypeSzArray, ArrayClassOf(&Renderer_Class))
        .Field("jumpIndicator", offsetof(T, jumpIndicator), kTypeClass, &Renderer_Class)
        .Field("shieldIndicator", offsetof(T, shieldIndicator), kTypeClass, &Renderer_Class)
        .Field("shieldEffectPrefab", offsetof(T, shieldEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("frozenByShield", offsetof(T, frozenByShield), kTypeBoolean, &::Boolean_Class)
        .Field("frozenByWarp", offsetof(T, frozenByWarp), kTypeBoolean, &::Boolean_Class)
        .Field("warpEffectPrefab", offsetof(T, warpEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("boostDuration", offsetof(T, boostDuration), kTypeR4, &::Single_Class)
        .Field("boostSpeedFactor", offsetof(T, boostSpeedFactor), kTypeR4, &::Single_Class)
        .Field("boostAccelFactor", offsetof(T, boostAccelFactor), kTypeR4, &::Single_Class)
        .Field("boostTimer", offsetof(T, boostTimer), kTypeR4, &::Single_Class)
        .Field("jumpSpeed", offsetof(T, jumpSpeed), kTypeR4, &::Single_Class)
        .Field("floatingTextPrefab", offsetof(T, floatingTextPrefab), kTypeClass, &GameObject_Class)
        .Field("worldTitlePrefab", offsetof(T, worldTitlePrefab), kTypeClass, &GameObject_Class)
        .Field("crashEffectPrefab", offsetof(T, crashEffectPrefab), kTypeClass, &GameObject_Class)
        .Field("crashSmokePrefab", offsetof(T, crashSmokePrefab), kTypeClass, &GameObject_Class)
        .Field("crashEffect", offsetof(T, crashEffect), kTypeClass, &GameObject_Class)
        .Field("invulnerable", offsetof(T, invulnerable), kTypeBoolean, &::Boolean_Class)
        .Field("worldTitleSource", offsetof(T, worldTitleSource), kTypeClass, &RandomTextPicker_Class)
        .Field("cameraRestPosition", offsetof(T, cameraRestPosition), kTypeValueType, &Vector3_Class)
        .Field("cameraRestRotation", offsetof(T, cameraRestRotation), kTypeValueType, &Quaternion_Class)
        .Field("handlingSteerFactor", offsetof(T, handlingSteerFactor), kTypeR4, &::Single_Class)
        .Field("rollProgress", offsetof(T, rollProgress), kTypeR4, &::Single_Class)
        .Field("rolling", offsetof(T, rolling), kTypeBoolean, &::Boolean_Class)
        .Field("rollDirection", offsetof(T, rollDirection), kTypeR4, &::Single_Class)
        .Field("lastModelRoll", offsetof(T, lastModelRoll), kTypeR4, &::Single_Class)
        .Field("baseFieldOfView", offsetof(T, baseFieldOfView), kTypeR4, &::Single_Class)
        .Field("baseAspect", offsetof(T, baseAspect), kTypeR4, &::Single_Class)
        .Field("debugStepEvent", offsetof(T, debugStepEvent), kTypeString, &::String_Class)
        .Field("stats", offsetof(T, stats), kTypeClass, &::Object_Class)
        .Field("soundPlayer", offsetof(T, soundPlayer), kTypeClass, &SoundPlayer_Class)
        .Field("hitClip", offsetof(T, hitClip), kTypeClass, &AudioClip_Class)
        .Field("crashClip", offsetof(T, crashClip), kTypeClass, &AudioClip_Class)
        .Field("jumpClip", offsetof(T, jumpClip), kTypeClass, &AudioClip_Class)
        .Field("pickupSource", offsetof(T, pickupSource), kTypeClass, &AudioSource_Class)
        .Field("controller", offsetof(T, controller), kTypeClass, &CharacterController_Class)
        .Field("velocity", offsetof(T, velocity), kTypeValueType, &Vector3_Class)
        .Field("nightReported", offsetof(T, nightReported), kTypeBoolean, &::Boolean_Class)
        .Field("speedSteps", offsetof(T, speedSteps), kTypeSzArray, ArrayClassOf(&SpeedStep_Class))
        .Field("power", offsetof(T, power), kTypeR4, &::Single_Class)
        .Field("speedStepIndex", offsetof(T, speedStepIndex), kTypeI4, &::Int32_Class)
        .Field("targetPower", offsetof(T, targetPower), kTypeR4, &::Single_Class)
        .Field("lowPowerTime", offsetof(T, lowPowerTime), kTypeR4, &::Single_Class)
        .Field("jumpRequested", offsetof(T, jumpRequested), kTypeBoolean, &::Boolean_Class)
        .Field("messageSerial", offsetof(T, messageSerial), kTypeI4, &::Int32_Class)
        .Field("controlsEnabled", offsetof(T, controlsEnabled), kTypeBoolean, &::Boolean_Class)
        .Field("delayedMessageSent", offsetof(T, delayedMessageSent), kTypeBoolean, &::Boolean_Class)
        .Field("destroyed", offsetof(T, destroyed), kTypeBoolean, &::Boolean_Class)
        .Field("stopped", offsetof(T, stopped), kTypeBoolean, &::Boolean_Class)
        .Field("jumpBlockedUntil", offsetof(T, jumpBlockedUntil), kTypeR4, &::Single_Class)
        .Field("introActive", offsetof(T, introActive), kTypeBoolean, &::Boolean_Class)
        .Field("hintSent", offsetof(T, hintSent), kTypeBoolean, &::Boolean_Class)
        .Field("cameraRollOffset", offsetof(T, cameraRollOffset), kTypeR4, &::Single_Class)
        .Field("steer", offsetof(T, steer), kTypeR4, &::Single_Class)
        .Field("currentMessage", offsetof(T, currentMessage), kTypeString, &::String_Class)
        .Field("messagePriority", offsetof(T, messagePriority), kTypeI4, &::Int32_Class)
        .Field("lastHitTime", offsetof(T, lastHitTime), kTypeR4, &::Single_Class)
        .Field("analogSteerLogged", offsetof(T, analogSteerLogged), kTypeBoolean, &::Boolean_Class)
        .Field("itemProjectorA", offsetof(T, itemProjectorA), kTypeClass, &Projector_Class)
        .Field("itemProjectorB", offsetof(T, itemProjectorB), kTypeClass, &Projector_Class)
        .Field("itemProjectorMaterialA", offsetof(T, itemProjectorMaterialA), kTypeClass, &Material_Class)
        .Field("itemProjectorMaterialB", offsetof(T, itemProjectorMaterialB), kTypeClass, &Material_Class)
        .Field("defaultItemTexture", offsetof(T, defaultItemTexture), kTypeClass, &Texture_Class)
        .Field("stepEventOwner", offsetof(T, stepEventOwner), kTypeClass, &SpawnedObject_Class)
        .Field("runDuration", offsetof(T, runDuration), kTypeI4, &::Int32_Class)
        .Field("hoverStiffness", offsetof(T, hoverStiffness), kTypeR4, &::Single_Class)
        .Field("screenshot", offsetof(T, screenshot), kTypeClass, &Texture2D_Class)
        .Field("deathCause", offsetof(T, deathCause), kTypeString, &::String_Class)
        .Field("sunRay", offsetof(T, sunRay), kTypeValueType, &Ray_Class)
        .Field("regionIndex", offsetof(T, regionIndex), kTypeI4, &::Int32_Class)
        .Field("fallReported", offsetof(T, fallReported), kTypeBoolean, &::Boolean_Class)
        .StaticField("streakLength", offsetof(S, streakLength), kTypeI4, &::Int32_Class)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
