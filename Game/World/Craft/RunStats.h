// RunStats: the counters of one run of the craft, a plain record made when a run starts and handed
// to the craft by its reset. The flight reads the distance, the steered sides, the rolls, the jumps
// and the shields.
#pragma once
#include "Game/GameScript.h"

struct RunStats_Instance : ManagedObjectHeader
{
    int64_t score;
    int64_t regionScore;
    float scoreFraction;
    int32_t multiplier;
    int32_t coins;
    int32_t regionCoins;
    int32_t regionRolls;
    int32_t airborneCoins;
    int32_t streak;
    double distance;
    int32_t wholeDistance;
    int32_t wholeAirDistance;
    int32_t regionBoosts;
    float airDistance;
    int32_t bestMultiplier;
    int32_t bonusPoints;
    float lastX;
    double frameDistance;
    ManagedBool steeredLeft;
    ManagedBool steeredRight;
    float startTime;
    int32_t jumps;
    int32_t shields;
    int32_t titleShown;
};

extern ManagedClassRecord RunStats_Class;

RunStats_Instance* NewRunStats();

void DefineRunStatsClass(ManagedImage* image);
