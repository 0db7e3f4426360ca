// DailyChallengeInfo: today's daily challenge as the platform services deliver it (the time left
// until the next UTC day, the day number that identifies the challenge and seeds the day, the
// weekday index and the cycle length).
#pragma once
#include "Game/GameScript.h"

struct DailyChallengeInfo_Instance : ManagedObjectHeader
{
    ManagedObjectHeader* source;    // left null by this build's implementation
    int64_t msUntilNextDay;         // fraction dropped
    int64_t dayNumber;              // whole days since 1970-01-01 00:00 UTC
    int32_t weekdayIndex;           // (dayNumber - 3) % 7 with the dividend's sign: 0 is a Sunday
    int32_t cycleLength;            // 7
    ManagedDateTime utcNow;
    ManagedObjectHeader* challenge;  // when an implementation sets it, the session takes it over
};

extern ManagedClassRecord DailyChallengeInfo_Class;

// The record of the UTC instant (ticks since 0001-01-01).
DailyChallengeInfo_Instance* NewDailyChallengeInfo(int64_t utcTicks);

void DefineDailyChallengeInfoClass(ManagedImage* image);
