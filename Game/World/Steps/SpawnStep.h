// SpawnStep: places a copy of a world object definition from the world controller's pools at an
// offset from the relative object (turning with it), marks it as made by a step, names it base
// name + context id when a name is given, optionally parents and attaches it to the relative
// object, starts its fire event with a new context id, and hands it back to its pool after its
// lifetime (0 or less: it stays). Ends at once.
#pragma once
#include "Game/World/Steps/StepRecords.h"

constexpr const char* kSpawnNoObjectIdMessage = "SpawnStep: no object to spawn is named.";
constexpr const char* kSpawnUnknownObjectMessage = "SpawnStep: the world has no object ";
constexpr const char* kSpawnNoTemplateMessage = "SpawnStep: the object has no template: ";
constexpr const char* kSpawnFailedMessage = "SpawnStep: no copy could be placed of ";
// The debug-build name of an unnamed copy: definition name, separator, id, closing text.
constexpr const char* kSpawnDebugNameSeparator = " [";
constexpr const char* kSpawnDebugNameClose = "] (step)";

// The editor's texts: the object button without a definition, and the log line of a step without
// its relative target, whose rows are then left out.
constexpr const char* kSpawnStepNoObjectText = "(no object)";
constexpr const char* kSpawnStepObjectLabel = "Object: ";
constexpr const char* kSpawnStepNoRelativeRowsMessage = "SpawnStep: no relative target; its rows are not shown.";

struct SpawnStep_Instance : Step_Instance
{
    Vector3Data_Instance* offset;      // (0, 0, 0)
    ObjectRef_Instance* objectRef;     // objectID null
    StepTarget_Instance* relativeTo;   // Owner
    ManagedBool attachToRelativeObj;   // true
    ManagedString* spawnedObjectName;  // empty
    float lifetime;                    // 30
    ManagedString* spawnFireEvent;     // empty
};

extern ManagedClassRecord SpawnStep_Class;

void DefineSpawnStepClass(ManagedImage* image);
