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

struct StepRunner_Instance : VexelEngine::MonoBehaviour_Instance
{
    int32_t nextContextId;
    WorldData_Instance* libraryWorld;
    WorldData_Instance* currentWorld;
    ManagedDictionary* eventCache;  // Dictionary<string, Step>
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
void StepRunner_StartEventForPiece(StepRunner_Instance* self, SpawnedObject_Instance* piece, WorldObjectDef_Instance* definition, float delay,
                                   const MethodRecord* method);

void DefineStepRunnerClass(ManagedImage* image);
