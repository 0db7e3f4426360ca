// ChanceWorldObject: a pooled world object that shows itself now and then. When placed it decides
// by the region, the run distance since the last one showed and a draw of the game's random
// source; its extra part shows only with progression item 19 unlocked; the craft touching it
// stops the craft and sends the session on its detour (the object is the world's portal).
#pragma once
#include "Game/Core/SpawnedObject.h"

constexpr int32_t kChanceExtraItem = 19;
constexpr const char* kChanceNoRunMessage = "ChanceWorldObject: no run to decide by, shown.";
constexpr const char* kChanceDecisionLabel = "ChanceWorldObject: appears ";

struct ChanceWorldObject_Instance : SpawnedObject_Instance
{
    VexelEngine::GameObject_Instance* visual;       // scene
    VexelEngine::GameObject_Instance* extraVisual;  // scene
    float chance;                                   // scene: shown when a draw in [0, 1) is at most this
    float minDistanceGap;                           // scene
    int32_t minRegion;                              // scene
    VexelEngine::Component_Instance* extraCollider;  // scene: a Collider
};

struct ChanceWorldObject_Statics
{
    double lastShownDistance;  // the run distance at the latest showing
};

// What the decision reads of the run. The world controller installs the source at its set-up
// (region index, the craft's run distance, the editor, item 19 through the progression catalog;
// the session names no suppression flags); before any world is set up no run is known and every
// object shows.
struct ChanceRunState
{
    bool running = false;  // the session, its craft and its world controller exist
    bool editorOpen = false;
    bool suppressed = false;
    int32_t regionIndex = 0;
    double runDistance = 0.0;
    bool extraUnlocked = false;
};
using ChanceRunStateSource = void (*)(ChanceRunState* state);
void SetChanceRunStateSource(ChanceRunStateSource source);
extern ManagedClassRecord ChanceWorldObject_Class;

// The pooled object's construction.
void ChanceWorldObject_ctor(ChanceWorldObject_Instance* self, const MethodRecord* method);
ChanceWorldObject_Statics* ChanceWorldObjectStatics();
void ChanceWorldObject_ResetDistance(void*, const MethodRecord* method);
ManagedBool ChanceWorldObject_ShouldAppear(ChanceWorldObject_Instance* self, VexelEngine::MonoBehaviour_Instance* session, const MethodRecord* method);
// The activation (the base's OnBuilt slot), then the base's.
void ChanceWorldObject_OnSpawned(ChanceWorldObject_Instance* self, const MethodRecord* method);
// The base's release (ReleaseAttached slot), then the visual hidden.
void ChanceWorldObject_Release(ChanceWorldObject_Instance* self, const MethodRecord* method);
// The session's craft's collider only: PlayerCraft::Stop, then GameSession::StartDetour.
void ChanceWorldObject_OnTriggerEnter(ChanceWorldObject_Instance* self, VexelEngine::Component_Instance* other, const MethodRecord* method);

void DefineChanceWorldObjectClass(ManagedImage* image);
