// PickupSpawner: a pooled world object marking a place where a pickup may appear. Placed during a
// run it chooses one PickupDefinition of the world controller's list by day-seeded weighted rules
// (the same day and place always give the same choice) and takes an instance of that pickup from
// the definition's pool; released, it gives the pickup back. The pools, the record of the last
// spawn of each prefab and the time of the last warp pickup (kind 4, written by the craft) are
// class-wide. PickupDefinition: one pickup type of the controller's list. Main thread only.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "ScriptApi/Math/Vector3.h"

struct WorldController_Instance;
struct PlayerCraft_Instance;

constexpr int32_t kPickupPoolSize = 10;
constexpr float kPickupParkX = -10000.0f;
constexpr float kPickupParkZ = -10000.0f;
// The late-day offer: after this much of the sun's course, with item 1 unlocked, at this chance.
constexpr float kPickupLateDaySun = 0.8f;
constexpr int32_t kPickupLateDayItem = 1;
constexpr float kPickupLateDayChance = 0.25f;
// A late-day (kind 0) pickup never appears before this much of the sun's course.
constexpr float kPickupEarliestLateDaySun = 0.15f;
// A warp pickup (kind 4) needs this many blocks left in the stage and this many behind, and this
// long since the last one was taken.
constexpr int32_t kPickupWarpMinBlocksLeft = 3;
constexpr int32_t kPickupWarpMinStageBlocks = 2;
constexpr float kPickupWarpSpacingSeconds = 20.0f;
// The seed of a place: the x coordinate's weight, and the rows the height wraps into.
constexpr int32_t kPickupSeedXFactor = 20;
constexpr int32_t kPickupSeedRows = 21;
constexpr int32_t kPickupRunState = 1;
// The tags: a pickup placed by a spawner, and one waiting in its pool.
constexpr const char* kPickupTag = "Pickup";
constexpr const char* kPickupParkedTag = "PickupParked";
constexpr const char* kPickupPooledNameSuffix = " (pooled)";
constexpr const char* kPickupNoChoiceMessage = "PickupSpawner: no pickup could be chosen here.";
constexpr const char* kPickupNoCandidatesMessage = "PickupSpawner: no pickup definition can spawn here.";
constexpr const char* kPickupNoPrefabMessage = "PickupSpawner: a pickup definition has no prefab.";
constexpr const char* kPickupDefinitionLabel = " Definition ";
constexpr const char* kPickupBadPoolMessage = "PickupSpawner: no pool for definition ";

struct PickupDefinition_Instance : ManagedObjectHeader
{
    VexelEngine::GameObject_Instance* prefab;  // carries a Pickup
    float weight;                              // relative chance among one spawn's candidates
    int32_t firstRegion;                       // the lowest stage it appears in
    int32_t lastRegion;                        // the highest, or -1 for no limit
    int32_t item;                              // progression item that must be unlocked; 0 none
    float spacing;                             // the least distance along x since the last of its prefab
};

struct PickupSpawner_Instance : SpawnedObject_Instance
{
    VexelEngine::GameObject_Instance* spawnedPickup;
    int32_t definitionIndex;
};

struct PickupSpawner_Statics
{
    VexelEngine::Vector3 parkPosition;  // (-10000, 0, -10000): where fresh instances are made
    WorldController_Instance* controller;
    ManagedDictionary* lastSpawnX;  // Dictionary<GameObject, float>: prefab -> x of its last spawn
    float lastWarpPickupTime;       // game time the craft last took a kind-4 pickup; 0 none
    int32_t lateDayDefinition;      // the first definition of kind 0, -1 none or not looked for
    ManagedArray* pools;            // Stack[] per definition, of inactive pickup objects
    ManagedList* candidates;        // List<int>, reused by every choice
};

extern ManagedClassRecord PickupDefinition_Class;
extern ManagedClassRecord PickupSpawner_Class;

PickupSpawner_Statics* PickupSpawnerStatics();
// The statics as the static constructor leaves them (a fresh process).
void ResetPickupSpawnerStatics();

// The definitions of the world controller (its pickupDefinitions), or null.
ManagedArray* PickupSpawner_Definitions();
PickupDefinition_Instance* PickupSpawner_Definition(int32_t index);

void PickupSpawner_Setup(void*, WorldController_Instance* controller, const MethodRecord* method);
void PickupSpawner_ClearPools(void*, const MethodRecord* method);
VexelEngine::GameObject_Instance* PickupSpawner_SpawnFromPool(void*, int32_t index, float x, float y, float z, const MethodRecord* method);
VexelEngine::GameObject_Instance* PickupSpawner_InstantiatePickup(void*, VexelEngine::GameObject_Instance* prefab, float x, float y, float z,
                                                                  const MethodRecord* method);
void PickupSpawner_ReturnToPool(void*, int32_t index, VexelEngine::GameObject_Instance* pickup, const MethodRecord* method);
// Steps 1 to 6 of the choice: seeds the game's random source by the day and the place and answers
// the chosen definition, or -1 (logged) when none can spawn.
int32_t PickupSpawner_ChooseDefinition(PickupSpawner_Instance* self, int32_t region, float trackX, float x, float y, const MethodRecord* method);
VexelEngine::GameObject_Instance* PickupSpawner_ChooseAndSpawn(PickupSpawner_Instance* self, int32_t region, int32_t* index, float trackX, float x,
                                                               float y, float z, const MethodRecord* method);
ManagedBool PickupSpawner_CanSpawn(PickupSpawner_Instance* self, PickupDefinition_Instance* definition, int32_t region, float trackX,
                                   const MethodRecord* method);
// The session's craft, or null.
PlayerCraft_Instance* PickupSpawner_GetCraft(void*, const MethodRecord* method);
// The spawned-object hooks: placed (OnBuilt), released (ReleaseAttached), and its data query.
// The pooled object's construction.
void PickupSpawner_ctor(PickupSpawner_Instance* self, const MethodRecord* method);
void PickupSpawner_OnSpawned(PickupSpawner_Instance* self, const MethodRecord* method);
void PickupSpawner_Release(PickupSpawner_Instance* self, const MethodRecord* method);

// The record comes before the world controller, whose list it types; the spawner after it.
void DefinePickupDefinitionClass(ManagedImage* image);
void DefinePickupSpawnerClasses(ManagedImage* image);
