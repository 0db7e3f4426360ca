// StepRunner: the one component that knows the running world's events: binds to a world, resolves
// its definitions' event names, finds events by dotted path (the bound world first, then the
// library world loaded at start-up), caches what it found, and starts events on owners with
// context ids, directly or after a placed piece's delay.
#pragma once
#include "Game/Core/SpawnedObject.h"
#include "Game/World/WorldData.h"
#include "Game/World/WorldXmlNames.h"

constexpr const char* kStepRunnerObjectName = "StepRunner";
constexpr const char* kLibraryWorldName = WorldXml::kBuiltInWorldIds[WorldXml::kSharedStepWorldEntry - 1];
constexpr int32_t kStepRunnerCacheCapacity = 150;
constexpr const char* kStepRunnerNotAliveMessage = "StepRunner: the runner could not be made.";
constexpr const char* kStepRunnerNoLibraryMessage = "StepRunner: no library world is loaded.";
constexpr const char* kStepRunnerNullDefinitionMessage = "StepRunner: the world has no definition at index ";
constexpr const char* kStepRunnerUnknownEventMessage = "StepRunner: no event named ";
constexpr const char* kStepRunnerPathMissingMessage = "StepRunner: no event at the path ";
constexpr const char* kStepRunnerChildCountMessage = "StepRunner: the piece's children and the definition's differ: ";
constexpr const char* kStepRunnerNoChildDefinitionMessage = "StepRunner: a child placement has no definition in ";
constexpr const char* kStepRunnerInactivePieceMessage = "StepRunner: events start on an inactive piece: ";
constexpr const char* kStepRunnerTooDeepMessage = "StepRunner: an event started from its own run nests too deep; refused: ";
// How many starts may nest inside one another: a context started by a step of another one level
// deeper, and starts inside a start within one frame.
constexpr int32_t kStepRunnerNestingLimit = 32;

struct StepRunner_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t nextContextId;
    WorldData_Instance* libraryWorld;
    WorldData_Instance* currentWorld;
    ManagedDictionary* eventCache;  // Dictionary<string, Step>
    // Beyond the runner's own data: the nesting of the contexts started by steps (context id to
    // depth, 1 for a context a step started from a top-level one; absent is 0), the paths already
    // warned about as too deep, and the starts running inside one another now.
    ManagedDictionary* contextDepths;  // Dictionary<int, int>
    ManagedDictionary* tooDeepPaths;   // Dictionary<string, int>
    int32_t startNesting;
};

struct StepRunner_Statics
{
    StepRunner_Instance* instance;
};

extern ManagedClassRecord StepRunner_Class;

StepRunner_Statics* StepRunnerStatics();
StepRunner_Instance* StepRunner_GetInstance(void*, const MethodRecord* method);
void StepRunner_LoadLibraryEvents(void*, const MethodRecord* method);
void StepRunner_SetWorld(StepRunner_Instance* self, WorldData_Instance* world, const MethodRecord* method);
Step_Instance* StepRunner_FindEvent(StepRunner_Instance* self, ManagedString* path, const MethodRecord* method);
void StepRunner_StartEvent(StepRunner_Instance* self, Step_Instance* event, SpawnedObject_Instance* owner, int32_t contextId, const MethodRecord* method);
ManagedBool StepRunner_TriggerEvent(StepRunner_Instance* self, ManagedString* path, SpawnedObject_Instance* owner, int32_t contextId, ManagedBool warn,
                                    const MethodRecord* method);
// A start made by a step running in the parent context: in that context when shared, else in a
// new one, one level deeper. Refused (false, one warning per path and binding) when it would nest
// deeper than kStepRunnerNestingLimit; otherwise as TriggerEvent.
ManagedBool StepRunner_TriggerNestedEvent(StepRunner_Instance* self, ManagedString* path, SpawnedObject_Instance* owner, int32_t parentContextId,
                                          ManagedBool shareContext, ManagedBool warn, const MethodRecord* method);
// The nesting depth of a context id (0 for one no step started).
int32_t StepRunner_ContextDepth(StepRunner_Instance* self, int32_t contextId);
void StepRunner_StartEventForPiece(StepRunner_Instance* self, SpawnedObject_Instance* piece, WorldObjectDef_Instance* definition, float delay,
                                   const MethodRecord* method);

void DefineStepRunnerClass(ManagedImage* image);
