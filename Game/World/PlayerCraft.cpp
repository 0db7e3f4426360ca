#include "Game/World/PlayerCraft.h"
#include "Game/Core/StandInCalls.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberFormatting.h"

using namespace VexelEngine;

ManagedClassRecord PlayerCraft_Class;

namespace
{
    std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    ManagedClassRecord* const s_Float[] = {&::Single_Class};
    MethodRecord s_SetTargetPower = WithParameterClasses(MakeMethod<&PlayerCraft_SetTargetPower>("SetTargetPower"), s_Float);
    MethodRecord s_IsFrozen = MakeMethod<&PlayerCraft_IsFrozen>("IsFrozen", 0, &::Boolean_Class);
    MethodRecord s_IsPowerOut = MakeMethod<&PlayerCraft_IsPowerOut>("IsPowerOut", 0, &::Boolean_Class);
    MethodRecord s_GetRegionIndex = MakeMethod<&PlayerCraft_GetRegionIndex>("GetRegionIndex", 0, &::Int32_Class);
    MethodRecord s_ScaleTimeScale = WithParameterClasses(MakeMethod<&PlayerCraft_ScaleTimeScale>("ScaleTimeScale"), s_Float);
    ManagedClassRecord* const s_Settings[] = {&CraftSettings_Class};
    MethodRecord s_GetMaxForwardSpeed = MakeMethod<&PlayerCraft_GetMaxForwardSpeed>("GetMaxForwardSpeed", 0, &::Single_Class);
    MethodRecord s_Reset = WithParameterClasses(MakeMethod<&PlayerCraft_Reset>("Reset"), s_Settings);
    MethodRecord s_OnRegionReached = MakeMethod<&PlayerCraft_OnRegionReached>("OnRegionReached");
    MethodRecord s_GetScoreKeeperValue = MakeMethod<&PlayerCraft_GetScoreKeeperValue>("GetScoreKeeperValue", 0, &::Int64_Class);
    MethodRecord s_GetScoreRate = MakeMethod<&PlayerCraft_GetScoreRate>("GetScoreRate", 0, &::Single_Class);
    MethodRecord s_GetScoreKeeperFactor = MakeMethod<&PlayerCraft_GetScoreKeeperFactor>("GetScoreKeeperFactor", 0, &::Int32_Class);

    void PlayerCraft_ctor(PlayerCraft_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->scoreRate = 1.0f;
        self->scoreKeeperFactor = 1;
    }
    MethodRecord s_Ctor = MakeMethod<&PlayerCraft_ctor>(".ctor");
}

void PlayerCraft_SetTargetPower(PlayerCraft_Instance* self, float exposure, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.SetTargetPower " + Number(exposure));
}

ManagedBool PlayerCraft_IsFrozen(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->frozen;
}

ManagedBool PlayerCraft_IsPowerOut(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->powerOut;
}

int32_t PlayerCraft_GetRegionIndex(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->regionIndex;
}

void PlayerCraft_ScaleTimeScale(PlayerCraft_Instance* self, float factor, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.ScaleTimeScale " + Number(factor));
}

float PlayerCraft_GetMaxForwardSpeed(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->maxForwardSpeed;
}

void PlayerCraft_Reset(PlayerCraft_Instance* self, CraftSettings_Instance*, const MethodRecord*)
{
    NullCheck(self);
    RecordStandInCall("PlayerCraft.Reset");
}

void PlayerCraft_OnRegionReached(PlayerCraft_Instance* self, int32_t region, const MethodRecord*)
{
    NullCheck(self);
    self->regionIndex = region;
    RecordStandInCall("PlayerCraft.OnRegionReached " + std::to_string(region));
}

int64_t PlayerCraft_GetScoreKeeperValue(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->scoreValue;
}

float PlayerCraft_GetScoreRate(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->scoreRate;
}

int32_t PlayerCraft_GetScoreKeeperFactor(PlayerCraft_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->scoreKeeperFactor;
}

void DefinePlayerCraftClass(ManagedImage* image)
{
    using T = PlayerCraft_Instance;
    ManagedClassBuilder(image, PlayerCraft_Class, "", "PlayerCraft", &MonoBehaviour_Class, sizeof(T))
        .Field("sunRay", offsetof(T, sunRay), kTypeValueType, &Ray_Class)
        .Field("frozen", offsetof(T, frozen), kTypeBoolean, &::Boolean_Class)
        .Field("powerOut", offsetof(T, powerOut), kTypeBoolean, &::Boolean_Class)
        .Field("regionIndex", offsetof(T, regionIndex), kTypeI4, &::Int32_Class)
        .Field("maxForwardSpeed", offsetof(T, maxForwardSpeed), kTypeR4, &::Single_Class)
        .Field("velocity", offsetof(T, velocity), kTypeValueType, &Vector3_Class)
        .Field("frameDistance", offsetof(T, frameDistance), kTypeR4, &::Single_Class)
        .Field("scoreValue", offsetof(T, scoreValue), kTypeI8, &::Int64_Class)
        .Field("scoreRate", offsetof(T, scoreRate), kTypeR4, &::Single_Class)
        .Field("scoreKeeperFactor", offsetof(T, scoreKeeperFactor), kTypeI4, &::Int32_Class)
        .Method(s_Ctor)
        .Method(s_SetTargetPower)
        .Method(s_IsFrozen)
        .Method(s_IsPowerOut)
        .Method(s_GetRegionIndex)
        .Method(s_ScaleTimeScale)
        .Method(s_GetMaxForwardSpeed)
        .Method(s_Reset)
        .Method(s_OnRegionReached)
        .Method(s_GetScoreKeeperValue)
        .Method(s_GetScoreRate)
        .Method(s_GetScoreKeeperFactor);
}
