// Pickup: a collectable world object. It sizes its trigger collider by the loadout's spawn density
// (WorldController::SpawnDensity), is collected once when the craft's collider enters it with a
// clear line of sight on the world layer, can be drawn toward the craft by a short attraction
// routine, hands its kind and payload to the craft, shows a pooled collect effect of its kind from
// the world controller's popup pools and goes back to its spawner's pool (or the world's). The
// registry holds the pickups the density change re-sizes. Main thread only.
#pragma once
#include "Game/Core/SpawnedObject.h"

struct PickupSpawner_Instance;
struct PlayerCraft_Instance;
struct WorldController_Instance;

// Kinds with behaviour here: 0 late-day, 2 free of spacing, 4 warp (keeps its authored radius).
constexpr int32_t kPickupLateDayKind = 0;
constexpr int32_t kPickupUnspacedKind = 2;
constexpr int32_t kPickupWarpKind = 4;
// The pickup kinds the popup pools are made for (0 boost to 5 shield).
constexpr int32_t kPickupKindCount = 6;
constexpr float kPickupRadiusScale = 20.0f;
// With either item equipped the craft plays its collect burst first.
constexpr int32_t kPickupBurstItemA = 5;
constexpr int32_t kPickupBurstItemB = 17;
// The collect effect shows this far ahead of the pickup.
constexpr float kPickupEffectLeadX = 50.0f;
// Attraction: its length, the point ahead of the craft it aims at, the share of the craft's motion
// added, and the squared distance at which it arrives.
constexpr float kPickupAttractionSeconds = 0.25f;
constexpr float kPickupAttractionLeadX = 10.0f;
constexpr float kPickupAttractionMotionShare = 0.05f;
constexpr float kPickupAttractionArrivedSquared = 25.0f;
constexpr int32_t kPickupEditorState = 3;
constexpr const char* kPickupRadiusTwiceMessage = "Pickup: the radius was applied before the pickup started.";
constexpr const char* kPickupNoWorldPoolMessage = "Pickup: spawned without a world pool index.";
constexpr const char* kPickupStrandedMessage = "Pickup: despawned without spawner or world pool: ";

struct Pickup_Instance : SpawnedObject_Instance
{
    int32_t kind;
    VexelEngine::Object_Instance* payload;        // handed to the craft with the kind (its pickup sound)
    VexelEngine::GameObject_Instance* collectEffect;  // the effect prefab the popup pools copy, or null
    ManagedBool radiusApplied;
    float radiusScale;  // 20
    PickupSpawner_Instance* spawner;
    int32_t definitionIndex;  // -1
    ManagedBool collected;
};

struct Pickup_Statics
{
    WorldController_Instance* controller;  // set by PickupSpawner::Setup
    ManagedList* registry;                 // List<Pickup>
};

extern ManagedClassRecord Pickup_Class;

Pickup_Statics* PickupStatics();
void ResetPickupStatics();

void Pickup_ctor(Pickup_Instance* self, const MethodRecord* method);
void Pickup_ApplyRadius(Pickup_Instance* self, const MethodRecord* method);
void Pickup_Collect(Pickup_Instance* self, PlayerCraft_Instance* craft, const MethodRecord* method);
void Pickup_Despawn(Pickup_Instance* self, const MethodRecord* method);
void Pickup_Bind(Pickup_Instance* self, PickupSpawner_Instance* spawner, int32_t index, const MethodRecord* method);
// The attraction routine (an IEnumerator) for the owner to start.
ManagedObjectHeader* Pickup_StartAttraction(Pickup_Instance* self, PlayerCraft_Instance* craft, const MethodRecord* method);
// Adds the pickup once (a pickup spawned again is not listed twice); dead entries are dropped.
void Pickup_Register(void*, Pickup_Instance* pickup, const MethodRecord* method);
void Pickup_ClearRegistry(void*, const MethodRecord* method);
// Every registered pickup re-sized (the density changed); answers how many were.
int32_t Pickup_ApplyRadiusToRegistered(void*, const MethodRecord* method);
// The engine's start message (the spawned-object start), the world pool's spawn (OnBuilt) and the
// trigger message.
void Pickup_Start(Pickup_Instance* self, const MethodRecord* method);
void Pickup_OnSpawned(Pickup_Instance* self, const MethodRecord* method);
void Pickup_OnTriggerEnter(Pickup_Instance* self, VexelEngine::Component_Instance* other, const MethodRecord* method);

void DefinePickupClasses(ManagedImage* image);
