// WorldController: turns a prepared world into the endless course the craft flies over. The
// ground is cut into 960 x 960 blocks, each showing one stage pattern of 64 x 64 cells of 15 units;
// the controller keeps the block under the craft and up to two ahead (three wide) assigned to
// patterns drawn by seeded weighted choice, advances the stage (region) after a number of blocks
// that follows from the craft's speed, spawns the blocks' rows from per-definition pools and takes
// the copies back, and keeps the ambient objects, pooled sounds, popups and distance markers.
// One instance exists during a run; the game session makes it from a prefab and calls Setup.
// Stages and blocks: WorldController.cpp; rows and pools: WorldControllerRows.cpp; ambient objects,
// sounds, popups and unloading: WorldControllerAmbient.cpp. Main thread only.
#pragma once
#include "Game/World/Craft/PlayerCraft.h"
#include "Game/World/WorldControllerRecords.h"
#include "Game/World/WorldData.h"
#include "ScriptApi/Coroutines/YieldInstruction.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Plane.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Material.h"

constexpr int32_t kWorldCellsPerRow = 64;
constexpr int32_t kWorldSlotCount = 12;
constexpr float kWorldBlockSize = 960.0f;
// The builder's tags: one text each for templates and copies, and for pieces merged away.
constexpr const char* kWorldTemplateTag = kTemplateTag;
constexpr const char* kWorldMergedAwayTag = kMergedAwayTag;
constexpr int32_t kWorldChainGuardCapacity = 30;
constexpr int32_t kWorldLooseObjectCapacity = 30;
constexpr int32_t kWorldReleaseQueueCapacity = 300;
constexpr int32_t kWorldAmbientQueueCapacity = 20;
// Score entries at or below this value get no distance marker.
constexpr int64_t kMarkerMinimumScore = 5000;
constexpr int32_t kWorldPiecesPerFrame = 7;
constexpr int32_t kWorldReleasesPerTick = 4;
constexpr float kWorldVisibleMargin = 100.0f;
constexpr float kWorldParkingX = -10000.0f;
constexpr float kWorldParkingZ = -10000.0f;
// Stages: the gap before the first stage, before a start stage, the forced block that makes the
// first update a full one, the gap counter at which the origin is shifted.
constexpr int32_t kWorldFirstGapBlocks = 3;
constexpr int32_t kWorldStartStageGapBlocks = 7;
constexpr int32_t kWorldForcedBlockX = -30;
constexpr int32_t kWorldShiftCounter = -4;
constexpr int32_t kWorldMaxStageBlocks = 1000000;  // a stage length past this is held here
constexpr int32_t kWorldSeedRows = 21;              // block z wraps into 0..20 for the draw
constexpr int32_t kWorldRunState = 1;               // the session's game states the controller reads
constexpr int32_t kWorldEditorState = 3;
constexpr const char* kWorldFollowerName = "WorldFollower";
constexpr const char* kWorldSetupMessage = "WorldController: setting up ";
constexpr const char* kWorldSetupNoWorldMessage = "WorldController: Setup without a world.";
constexpr const char* kWorldStartStageMessage = "WorldController: starting at stage ";
constexpr const char* kWorldPieceWithoutDefinitionMessage = "WorldController: a released piece has no definition: ";
constexpr const char* kWorldNoSuchPatternMessage = "WorldController: no pattern ";
constexpr const char* kWorldBlockLabel = " for block ";
constexpr const char* kWorldUnlistedPatternMessage = "WorldController: drew a pattern without stages: ";
constexpr const char* kWorldWeightLabel = ", weight ";
constexpr const char* kWorldStageNotReadyMessage = "WorldController: the pools are not ready for stage ";
constexpr const char* kWorldZeroWeightMessage = "WorldController: drew a candidate of weight 0: ";
constexpr const char* kWorldNoCandidatesMessage = "WorldController: no pattern can be drawn for stage ";
constexpr const char* kWorldEqualWeightsMessage = "WorldController: the candidates have no frequency, equal weights for stage ";
constexpr const char* kWorldShiftMessage = "WorldController: origin shifted, transforms moved: ";

// Rows and pools: the pool sizes a stage's filling aims at (a reserve for the spawn steps, copies per
// cell of the most demanding candidate), where the copies wait while it fills, and its budget of
// spawn cost per frame when spread.
constexpr int32_t kWorldStepSpawnReserve = 20;
constexpr int32_t kWorldCopiesPerCell = 12;
constexpr float kWorldPoolStackStep = 300.0f;
constexpr float kWorldPoolRowStep = 1000.0f;
constexpr float kWorldFillBudgetPerFrame = 3.0f;
constexpr const char* kWorldCraftObjectName = "PlayerCraft";
constexpr const char* kWorldNoCraftMessage = "WorldController: no craft could be made for the world.";
constexpr const char* kWorldSpawnStepUnknownMessage = "WorldController: a spawn step names no definition: ";
constexpr const char* kWorldNoPatternCountsMessage = "WorldController: a candidate pattern has no definition counts: ";
constexpr const char* kWorldCopyFailedMessage = "WorldController: no copy could be made of definition ";
constexpr const char* kWorldCopyCostMessage = "WorldController: a copy costs ";
constexpr const char* kWorldCopyCostMiddle = " but its definition ";
constexpr const char* kWorldCopyCostName = ": ";
constexpr const char* kWorldBadPatternMessage = "WorldController: no pattern ";
constexpr const char* kWorldSpawnFailedMessage = "WorldController: nothing to spawn for ";
constexpr const char* kWorldNoPoolMessage = "WorldController: no pool for definition ";
constexpr const char* kWorldPooledGoneMessage = "WorldController: a pooled copy is gone: ";
constexpr const char* kWorldPooledGoneIndexMessage = "WorldController: a pooled copy is gone of definition ";
constexpr const char* kWorldAddedBodyMessage = "WorldController: a kinematic body is added to ";
constexpr const char* kWorldNoTemplateMessage = "WorldController: no template for definition ";
constexpr const char* kWorldNoTemplateId = ", id ";
constexpr const char* kWorldCopyWithoutPieceMessage = "WorldController: a copy carries no SpawnedObject: ";
constexpr const char* kWorldRecycleIndexMessage = "WorldController: recycled with no definition: ";
constexpr const char* kWorldRecycleIndexMiddle = ", index ";
constexpr const char* kWorldNoSlotsMessage = "WorldController: no slots to release.";
constexpr const char* kWorldNoPoolsMessage = "WorldController: no pools to destroy.";

// Ambient objects, sounds and popups.
constexpr float kWorldAmbientSpacing = 600.0f;
constexpr float kWorldAmbientSunLimit = 0.6f;
constexpr float kWorldAmbientAhead = 16000.0f;
constexpr int32_t kWorldAmbientMinHeight = 250;
constexpr int32_t kWorldAmbientMaxHeight = 1000;
constexpr int32_t kWorldAmbientSideRange = 16000;
constexpr int32_t kWorldAmbientPrecreated = 32;
constexpr float kWorldAmbientMinScale = 3.0f;
constexpr float kWorldAmbientMaxScale = 5.0f;
constexpr float kWorldAmbientFadeSeconds = 1.0f;
constexpr float kWorldAmbientFogShare = 0.95f;
constexpr int32_t kWorldFullShaderLevel = 30;
constexpr int32_t kWorldSoundPoolSize = 10;
constexpr float kWorldSoundLead = 0.1f;
constexpr int32_t kWorldPopupCopies = 2;
constexpr const char* kWorldPopupRestName = "PopupHidden";
constexpr float kWorldPassedCheckSeconds = 0.1f;
constexpr int32_t kWorldDoubleDensityItem = 5;
constexpr int32_t kWorldQuadDensityItem = 17;
constexpr const char* kWorldNoAmbientPrefabMessage = "WorldController: no ambient prefab to make an ambient object from.";
constexpr const char* kWorldAmbientMadeMessage = "WorldController: the ambient pool is empty; one more is made.";
constexpr const char* kWorldNoPopupMessage = "WorldController: no popup of kind ";
constexpr const char* kWorldPopupWithoutComponentMessage = "WorldController: a popup copy has no popup component: ";
constexpr const char* kWorldDensityChangedMessage = "WorldController: the spawn density changed; active collectables: ";

// What a collectable prefab tells the popup pools: the number of popup kinds, a prefab's popup kind
// and popup prefab (false: it names none), and a popup copy's popup component. The collectables
// install it; until then no popup pool is made.
struct WorldPopupSource
{
    int32_t kindCount;
    bool (*read)(VexelEngine::GameObject_Instance* collectablePrefab, int32_t* kind, VexelEngine::GameObject_Instance** popupPrefab);
    VexelEngine::MonoBehaviour_Instance* (*popupOf)(VexelEngine::GameObject_Instance* popupCopy);
};
// Null removes it.
void SetWorldPopupSource(const WorldPopupSource* source);

struct WorldController_Statics
{
    int32_t CellsPerRow;                  // 64; cell index = row x 64 + column
    VexelEngine::Vector3 ParkingPosition;  // (-10000, 0, -10000): where pooled and new objects wait
    ManagedArray* popupPools;             // Queue[] per popup kind
    ManagedString* TemplateTag;           // tag of templates and spawned copies
    ManagedString* MergedAwayTag;         // tag of pieces consumed by mesh merging
    int32_t SlotCount;                    // 12
    ManagedDictionary* chainGuard;        // Dictionary<int, int> used as a set (capacity 30)
    float SpawnDensity;                   // 1.0: density factor of collectable spawns
    struct WorldController_Instance* current;  // the controller of the running world, for the seams it installs
};

struct WorldController_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedQueue* releaseQueue;  // Queue of SpawnedObject, capacity 300
    int32_t releaseRemaining;
    float spawnAhead;  // scene: rows spawn when they lie at most this far ahead of the craft
    WorldData_Instance* world;
    ManagedArray* definitionPools;  // PiecePool[] per definition
    ManagedList* looseObjects;      // List<GameObject>, capacity 30
    float cellSize;                 // 15
    ManagedDictionary* stepSpawnCounts;  // Dictionary<int, int>: definition -> spawn steps placing it
    ManagedArray* popupPrefabs;          // scene: GameObject[] of collectable prefabs
    VexelEngine::GameObject_Instance* alternateBasePrefab;  // scene
    VexelEngine::GameObject_Instance* alternateBase;
    int32_t shaderLevel;
    ManagedDictionary* lastSpawnDistance;  // Dictionary<GameObject, float>
    ManagedBool resetupPending;            // re-create the craft at the next Setup
    ManagedList* ambientPrefabs;           // scene: List<GameObject>
    VexelEngine::Object_Instance* fadeMaterial;    // scene: Material
    VexelEngine::Object_Instance* normalMaterial;  // scene: Material
    VexelEngine::Color fadeTargetColor;               // white
    ManagedBool ambientEnabled;
    float ambientChance;         // 1.0
    ManagedQueue* ambientPool;   // Queue of SpawnedObject, capacity 20
    ManagedQueue* activeAmbient;  // Queue of SpawnedObject, capacity 20
    VexelEngine::GameObject_Instance* soundPrefab;  // scene
    ManagedList* soundPool;                         // Stack of GameObject
    double originOffset;  // total of the origin shifts
    PlayerCraft_Instance* craft;
    VexelEngine::Plane cullPlaneA;
    VexelEngine::Plane cullPlaneB;
    float introSeconds;  // scene: the gap before a stage, in seconds at full speed
    float stageSeconds;  // scene: a stage, in seconds at full speed
    int32_t craftBlockX;  // -100
    int32_t craftBlockZ;  // -100
    ManagedArray* slots;  // BlockSlot[SlotCount]
    int32_t slotCursor;
    int32_t blockSequence;
    int32_t region;             // -1: no world is running
    int32_t stageBlocks;        // -1: endless
    int32_t blocksLeft;         // blocks until the next stage
    int32_t stageBlockCounter;  // negative during the gap before the stage
    float visibleMargin;        // 100
    VexelEngine::Rect visibleArea;
    VexelEngine::WaitForSeconds_Instance* waitHalf;           // 0.5 s
    VexelEngine::WaitForSeconds_Instance* waitThreeQuarters;  // 0.75 s
    int32_t piecesThisFrame;
    ManagedArray* stageStates;  // StageState[1]
    int32_t stageStateIndex;
    ManagedList* markers;  // List<MonoBehaviour>: the distance markers' components
    VexelEngine::GameObject_Instance* follower;
    ManagedBool activatingBlocks;
    float distanceSinceAmbient;
    float distanceRun;
    ManagedArray* pickupDefinitions;  // scene: PickupDefinition[], the pickups the spawners choose from
};

extern ManagedClassRecord WorldController_Class;

WorldController_Statics* WorldControllerStatics();
// The controller's statics as its static constructor leaves them.
void ResetWorldControllerStatics();

// ---- Stages and blocks (WorldController.cpp) ----
float WorldController_GetPatternWidth(void*, const MethodRecord* method);
void WorldController_Setup(WorldController_Instance* self, WorldData_Instance* world, const MethodRecord* method);
// Steps 4 to 12 of Setup: the stage, the craft's reset, the first blocks (after the world's
// containers exist).
void WorldController_StartStages(WorldController_Instance* self, const MethodRecord* method);
void WorldController_Update(WorldController_Instance* self, const MethodRecord* method);
void WorldController_Tick(WorldController_Instance* self, const MethodRecord* method);
int32_t WorldController_get_RegionIndex(WorldController_Instance* self, const MethodRecord* method);
void WorldController_set_RegionIndex(WorldController_Instance* self, int32_t value, const MethodRecord* method);
PlayerCraft_Instance* WorldController_get_Craft(WorldController_Instance* self, const MethodRecord* method);
void WorldController_set_Craft(WorldController_Instance* self, PlayerCraft_Instance* value, const MethodRecord* method);
int32_t WorldController_get_BlocksLeft(WorldController_Instance* self, const MethodRecord* method);
int32_t WorldController_get_StageBlockCounter(WorldController_Instance* self, const MethodRecord* method);
float WorldController_get_CellSize(WorldController_Instance* self, const MethodRecord* method);
void WorldController_AdvanceStage(WorldController_Instance* self, ManagedBool immediate, const MethodRecord* method);
int32_t WorldController_StageBlockCount(WorldController_Instance* self, float seconds, const MethodRecord* method);
void WorldController_OnStartupStep(WorldController_Instance* self, const MethodRecord* method);
int32_t WorldController_FindSlot(WorldController_Instance* self, int32_t blockX, int32_t blockZ, const MethodRecord* method);
ManagedBool WorldController_FindSlotAt(WorldController_Instance* self, VexelEngine::Vector3 position, int32_t* slot, const MethodRecord* method);
VexelEngine::Vector3 WorldController_SlotGridPoint(WorldController_Instance* self, int32_t slot, VexelEngine::Vector3 position, const MethodRecord* method);
int32_t WorldController_SlotValue(WorldController_Instance* self, int32_t slot, const MethodRecord* method);
void WorldController_UpdateBlocks(WorldController_Instance* self, const MethodRecord* method);
void WorldController_ReleaseFarBlocks(WorldController_Instance* self, const MethodRecord* method);
void WorldController_ActivateBlocksAround(WorldController_Instance* self, const MethodRecord* method);
void WorldController_ActivateBlock(WorldController_Instance* self, int32_t blockX, int32_t blockZ, int32_t region, const MethodRecord* method);
StageCandidate_Instance* WorldController_ChooseCandidate(WorldController_Instance* self, int32_t blockX, int32_t blockZ, const MethodRecord* method);
// A new List<StageCandidate> for the region from the patterns, avoiding the previous list's.
ManagedList* WorldController_BuildStageCandidates(WorldController_Instance* self, int32_t region, PatternSet_Instance* patterns, ManagedList* previous,
                                                  const MethodRecord* method);
void WorldController_ShiftOrigin(WorldController_Instance* self, const MethodRecord* method);
// The slots made for a new world: SlotCount new BlockSlots.
void WorldController_MakeSlots(WorldController_Instance* self, const MethodRecord* method);
// The current StageState (stageStates[stageStateIndex]).
StageState_Instance* WorldController_CurrentStage(WorldController_Instance* self, const MethodRecord* method);

// ---- Rows, pools and recycling (WorldControllerRows.cpp) ----
void WorldController_NewWorld(WorldController_Instance* self, WorldData_Instance* world, const MethodRecord* method);
void WorldController_CreateCraft(WorldController_Instance* self, WorldData_Instance* world, const MethodRecord* method);
void WorldController_PrepareStage(WorldController_Instance* self, int32_t region, ManagedBool spread, const MethodRecord* method);
// The pool-filling coroutine of PrepareStage (an IEnumerator).
ManagedObjectHeader* WorldController_FillPools(WorldController_Instance* self, ManagedBool spread, int32_t region, ManagedList* candidates,
                                               const MethodRecord* method);
void WorldController_SpawnRows(WorldController_Instance* self, const MethodRecord* method);
void WorldController_SpawnPatternRow(WorldController_Instance* self, int32_t blockX, int32_t blockZ, int32_t row, int32_t slot, const MethodRecord* method);
SpawnedObject_Instance* WorldController_SpawnFromPool(WorldController_Instance* self, int32_t index, ManagedBool startEvent, VexelEngine::Vector3 position,
                                                      VexelEngine::Quaternion rotation, const MethodRecord* method);
SpawnedObject_Instance* WorldController_CreatePieceCopy(WorldController_Instance* self, int32_t index, VexelEngine::Vector3 position,
                                                        VexelEngine::Quaternion rotation, const MethodRecord* method);
void WorldController_Recycle(WorldController_Instance* self, SpawnedObject_Instance* piece, int32_t index, ManagedBool deactivate, ManagedBool defer,
                             const MethodRecord* method);
void WorldController_ProcessReleaseQueue(WorldController_Instance* self, int32_t count, const MethodRecord* method);
void WorldController_ReleaseSlots(WorldController_Instance* self, ManagedBool destroy, const MethodRecord* method);
void WorldController_DestroyPools(WorldController_Instance* self, StageState_Instance* state, const MethodRecord* method);
ManagedBool WorldController_IsPooled(WorldController_Instance* self, SpawnedObject_Instance* piece, const MethodRecord* method);
WorldObjectDef_Instance* WorldController_FindDefinitionOf(WorldController_Instance* self, VexelEngine::GameObject_Instance* object, const MethodRecord* method);
ManagedBool WorldController_IsInView(WorldController_Instance* self, VexelEngine::Vector3 point, float margin, const MethodRecord* method);
void WorldController_AddLooseObject(WorldController_Instance* self, VexelEngine::GameObject_Instance* object, const MethodRecord* method);
PatternSet_Instance* WorldController_get_Patterns(WorldController_Instance* self, const MethodRecord* method);
void WorldController_set_Patterns(WorldController_Instance* self, PatternSet_Instance* value, const MethodRecord* method);
PatternData_Instance* WorldController_GetPattern(WorldController_Instance* self, int32_t index, const MethodRecord* method);
void WorldController_InsertPattern(WorldController_Instance* self, int32_t index, PatternData_Instance* pattern, const MethodRecord* method);
void WorldController_ShowPiece(void*, SpawnedObject_Instance* piece, ManagedBool active, const MethodRecord* method);
void WorldController_EnablePieceColliders(void*, SpawnedObject_Instance* piece, const MethodRecord* method);
// The containers NewWorld needs that do not exist yet, made empty.
void WorldController_MakeContainers(WorldController_Instance* self, const MethodRecord* method);
// The coroutine classes: the pool filling (WorldControllerRows.cpp), then the ambient, sound, popup
// and block routines (WorldControllerAmbient.cpp).
void DefineWorldControllerFillPoolsClass(ManagedImage* image);
void DefineWorldControllerRoutineClasses(ManagedImage* image);

// ---- Ambient objects, sounds, popups, markers and unloading (WorldControllerAmbient.cpp) ----
void WorldController_UpdateAmbient(WorldController_Instance* self, const MethodRecord* method);
void WorldController_PrecreateAmbient(WorldController_Instance* self, const MethodRecord* method);
SpawnedObject_Instance* WorldController_CreateAmbientObject(WorldController_Instance* self, const MethodRecord* method);
SpawnedObject_Instance* WorldController_TakeAmbientObject(WorldController_Instance* self, const MethodRecord* method);
void WorldController_ReturnAmbientObject(WorldController_Instance* self, SpawnedObject_Instance* piece, const MethodRecord* method);
void WorldController_ReturnAllAmbient(WorldController_Instance* self, const MethodRecord* method);
// behaviour: the ambient behaviour; target: a GameObject or null.
void WorldController_ConfigureAmbient(WorldController_Instance* self, VexelEngine::MonoBehaviour_Instance* behaviour, VexelEngine::GameObject_Instance* target,
                                      const MethodRecord* method);
// Coroutine (an IEnumerator).
ManagedObjectHeader* WorldController_FadeInAmbient(WorldController_Instance* self, SpawnedObject_Instance* piece, const MethodRecord* method);
void WorldController_ResetSoundPool(WorldController_Instance* self, const MethodRecord* method);
void WorldController_PlaySoundAt(WorldController_Instance* self, VexelEngine::Vector3 position, float delay, const MethodRecord* method);
void WorldController_PreparePopupPools(WorldController_Instance* self, const MethodRecord* method);
VexelEngine::MonoBehaviour_Instance* WorldController_ShowPopup(WorldController_Instance* self, int32_t kind, int32_t value, const MethodRecord* method);
// Coroutine (an IEnumerator).
ManagedObjectHeader* WorldController_HidePopupLater(WorldController_Instance* self, VexelEngine::MonoBehaviour_Instance* popup, int32_t value,
                                                    const MethodRecord* method);
void WorldController_DestroyPopupPools(void*, const MethodRecord* method);
void WorldController_RequestMarkers(WorldController_Instance* self, const MethodRecord* method);
// entries: the world's score entries (a list).
void WorldController_ShowDistanceMarkers(WorldController_Instance* self, ManagedList* entries, const MethodRecord* method);
void WorldController_DestroyMarkers(WorldController_Instance* self, const MethodRecord* method);
void WorldController_UnloadUnused(WorldController_Instance* self, ManagedBool full, const MethodRecord* method);
float WorldController_SetSpawnDensity(void*, const MethodRecord* method);
void WorldController_OnProgressChanged(WorldController_Instance* self, const MethodRecord* method);
void WorldController_SkipToStageEnd(WorldController_Instance* self, const MethodRecord* method);
// Coroutines (IEnumerators).
ManagedObjectHeader* WorldController_ScheduleBlockActivation(WorldController_Instance* self, int32_t frames, int32_t blockX, int32_t blockZ, int32_t region,
                                                             ManagedBool clearBusy, const MethodRecord* method);
ManagedObjectHeader* WorldController_DestroyWhenPassed(WorldController_Instance* self, VexelEngine::GameObject_Instance* object, float distance,
                                                       const MethodRecord* method);
// entry: a spawn entry (prefab, minimum and maximum region, required item, minimum distance).
ManagedBool WorldController_MaySpawnEntry(WorldController_Instance* self, ManagedObjectHeader* entry, int32_t region, const MethodRecord* method);

void DefineWorldControllerClass(ManagedImage* image);
