#include "Game/World/Craft/RunStats.h"

ManagedClassRecord RunStats_Class;

RunStats_Instance* NewRunStats() { return static_cast<RunStats_Instance*>(NewManagedObject(&RunStats_Class)); }

void DefineRunStatsClass(ManagedImage* image)
{
    using T = RunStats_Instance;
    ManagedClassBuilder(image, RunStats_Class, "", "RunStats", &::Object_Class, sizeof(T))
        .Field("score", offsetof(T, score), kTypeI8, &::Int64_Class)
        .Field("regionScore", offsetof(T, regionScore), kTypeI8, &::Int64_Class)
        .Field("scoreFraction", offsetof(T, scoreFraction), kTypeR4, &::Single_Class)
        .Field("multiplier", offsetof(T, multiplier), kTypeI4, &::Int32_Class)
        .Field("coins", offsetof(T, coins), kTypeI4, &::Int32_Class)
        .Field("regionCoins", offsetof(T, regionCoins), kTypeI4, &::Int32_Class)
        .Field("regionRolls", offsetof(T, regionRolls), kTypeI4, &::Int32_Class)
        .Field("airborneCoins", offsetof(T, airborneCoins), kTypeI4, &::Int32_Class)
        .Field("streak", offsetof(T, streak), kTypeI4, &::Int32_Class)
        .Field("distance", offsetof(T, distance), kTypeR8, &::Double_Class)
        .Field("wholeDistance", offsetof(T, wholeDistance), kTypeI4, &::Int32_Class)
        .Field("wholeAirDistance", offsetof(T, wholeAirDistance), kTypeI4, &::Int32_Class)
        .Field("regionBoosts", offsetof(T, regionBoosts), kTypeI4, &::Int32_Class)
        .Field("airDistance", offsetof(T, airDistance), kTypeR4, &::Single_Class)
        .Field("bestMultiplier", offsetof(T, bestMultiplier), kTypeI4, &::Int32_Class)
        .Field("bonusPoints", offsetof(T, bonusPoints), kTypeI4, &::Int32_Class)
        .Field("lastX", offsetof(T, lastX), kTypeR4, &::Single_Class)
        .Field("frameDistance", offsetof(T, frameDistance), kTypeR8, &::Double_Class)
        .Field("steeredLeft", offsetof(T, steeredLeft), kTypeBoolean, &::Boolean_Class)
        .Field("steeredRight", offsetof(T, steeredRight), kTypeBoolean, &::Boolean_Class)
        .Field("startTime", offsetof(T, startTime), kTypeR4, &::Single_Class)
        .Field("jumps", offsetof(T, jumps), kTypeI4, &::Int32_Class)
        .Field("shields", offsetof(T, shields), kTypeI4, &::Int32_Class)
        .Field("titleShown", offsetof(T, titleShown), kTypeI4, &::Int32_Class);
}
