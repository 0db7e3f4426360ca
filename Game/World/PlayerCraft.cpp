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

void DefinePlayerCraftClass(ManagedImage* image)
{
    using T = PlayerCraft_Instance;
    ManagedClassBuilder(image, PlayerCraft_Class, "", "PlayerCraft", &MonoBehaviour_Class, sizeof(T))
        .Field("sunRay", offsetof(T, sunRay), kTypeValueType, &Ray_Class)
        .Field("frozen", offsetof(T, frozen), kTypeBoolean, &::Boolean_Class)
        .Field("powerOut", offsetof(T, powerOut), kTypeBoolean, &::Boolean_Class)
        .Field("regionIndex", offsetof(T, regionIndex), kTypeI4, &::Int32_Class)
        .Method(s_SetTargetPower)
        .Method(s_IsFrozen)
        .Method(s_IsPowerOut)
        .Method(s_GetRegionIndex)
        .Method(s_ScaleTimeScale);
}
