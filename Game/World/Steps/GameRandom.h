// GameRandom: the game's one seeded random source (world generation, progression, random step
// events), over the class library's System.Random: one seed always gives one sequence, and every
// draw is counted since the last seeding.
#pragma once
#include "Game/GameScript.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"

struct GameRandom_Statics
{
    ManagedRandom* generator;  // time-seeded until the first Seed
    int32_t callCount;
    int32_t seed;
};

extern ManagedClassRecord GameRandom_Class;

GameRandom_Statics* GameRandomStatics();

// A new generator with the seed; the count starts again at 0.
void GameRandom_Seed(void*, int32_t seed, const MethodRecord* method);
// min + (max - min) times the generator's next double in [0, 1); counted.
float GameRandom_Range(void*, float min, float max, const MethodRecord* method);
// The generator's next int in [min, max), min when they are equal; counted. min above max raises
// the class library's ArgumentOutOfRangeException (and is not counted).
int32_t GameRandom_RangeInt(void*, int32_t min, int32_t max, const MethodRecord* method);
int32_t GameRandom_get_CallCount(void*, const MethodRecord* method);
void GameRandom_set_CallCount(void*, int32_t value, const MethodRecord* method);
int32_t GameRandom_get_SeedValue(void*, const MethodRecord* method);
void GameRandom_set_SeedValue(void*, int32_t value, const MethodRecord* method);

// A fresh run's statics: a new time-seeded generator, count and seed 0.
void ResetGameRandomStatics();

void DefineGameRandomClass(ManagedImage* image);
