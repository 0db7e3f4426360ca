// Step: the base record of every step of a world's events: a name (attribute "eventID"), the
// conditions that gate it, the virtual operations of its list entry and editor section, and
// Execute, the coroutine that performs it on an owner component with a context id. The statics
// resolve a step's target, ease values and measure the craft's lead.
#pragma once
#include "Game/World/Steps/StepConditionSet.h"
#include "Game/World/Steps/StepTarget.h"
#include "ScriptApi/Math/Color.h"

// Fixed texts of labels and messages.
constexpr const char* kStepTitleSeparator = " : ";
constexpr const char* kStepTargetUnknownMessage = "Step: unknown target kind ";
constexpr const char* kStepTargetMissingMessage = "Step: the target was not found: ";

enum StepSlots
{
    kSlotStepGetListLabel = kObjectVirtualSlotCount,
    kSlotStepGetChildren,
    kSlotStepGetTitle,
    kSlotStepGetColor,
    kSlotStepFindChild,
    kSlotStepAddStep,
    kSlotStepGetSelectedChild,
    kSlotStepClearSelection,
    kSlotStepDrawFields,
    kSlotStepExecute,
    kStepSlotCount
};

struct Step_Instance : ManagedObjectHeader
{
    ManagedString* name;                    // "eventID", empty
    StepConditionSet_Instance* conditions;  // null
};

extern ManagedClassRecord Step_Class;

void Step_ctor(Step_Instance* self, const MethodRecord* method);
// The type's name (the record class name).
std::string StepTypeName(Step_Instance* step);

// Through the slots.
ManagedString* Step_GetListLabel(Step_Instance* self);
ManagedList* Step_GetChildren(Step_Instance* self);
ManagedString* Step_GetTitle(Step_Instance* self);
Step_Instance* Step_FindChild(Step_Instance* self, ManagedString* name);
// The routine of the step on the owner (a SpawnedObject) with the context id.
ManagedObjectHeader* Step_Execute(Step_Instance* self, VexelEngine::MonoBehaviour_Instance* owner, int32_t contextId);
// With the run log on, every run of a leaf step (one without children: each concrete step type,
// not the events) logs one line as it starts,
//   Step run: <type> <name> context <id>
// so a test can follow a world's events step by step. Off by default: the line's text is made for
// each run, which a steady frame of running events must not pay for.
constexpr const char* kStepRunLogPrefix = "Step run: ";
void SetStepRunLog(bool on);

// True when the conditions are null or empty, else their evaluation.
ManagedBool Step_ConditionsMet(Step_Instance* self, const MethodRecord* method);
// The object the target names (Owner: ownerObject; NamedObject: the base name followed by the
// context id's digits); an unknown kind or a missing object logs, None never does.
VexelEngine::GameObject_Instance* Step_ResolveTarget(void*, StepTarget_Instance* target, VexelEngine::GameObject_Instance* ownerObject,
                                                     int32_t contextId, const MethodRecord* method);
float Step_EaseInSine(void*, float t, const MethodRecord* method);
float Step_EaseInQuad(void*, float t, const MethodRecord* method);
// The craft's x ahead by one frame of its controller's velocity; 0 without a live craft.
float Step_CraftLeadX(void*, const MethodRecord* method);
// The session's craft object, or null.
VexelEngine::GameObject_Instance* StepCraftObject();
// The routine that waits one frame and ends (the base Execute).
ManagedObjectHeader* NewOneFrameRoutine();

void DefineStepClass(ManagedImage* image);
