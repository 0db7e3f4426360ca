// StepEvent: a named, ordered list of child steps run one after another on the owner, repeated by
// RepeatCondition (Always 0, Count 1, Time 2, ArrivalTime 3, Distance 4) while repeat is set; and
// the list operations the editor and the runner's path walk use.
#pragma once
#include "Game/World/Steps/Step.h"

constexpr const char* kStepEventOwnerGoneMessage = "StepEvent: the owner component is gone; the event stops.";
constexpr const char* kStepEventLabelOpen = " (";
constexpr const char* kStepEventLabelClose = ")";
constexpr const char* kStepEventTextPrefix = "Event[";
constexpr const char* kStepEventTextSuffix = "]{";
constexpr const char* kStepEventTextSeparator = "; ";
constexpr const char* kStepEventTextClose = "}";

enum RepeatCondition : int32_t
{
    kRepeatAlways = 0,
    kRepeatCount = 1,
    kRepeatTime = 2,
    kRepeatArrivalTime = 3,
    kRepeatDistance = 4
};

struct StepEvent_Instance : Step_Instance
{
    int32_t selectedIndex;  // -1; not stored
    float scrollX;          // not stored
    float scrollY;
    ManagedList* children;  // List<Step>
    int32_t repeat_condition;
    ManagedBool repeat;
    float repeat_value;
};

extern ManagedClassRecord StepEvent_Class;
extern ManagedClassRecord RepeatCondition_Class;

void StepEvent_ctor(StepEvent_Instance* self, const MethodRecord* method);
StepEvent_Instance* NewStepEvent(const char* name);
ManagedClassRecord* StepListClass();
int32_t StepEvent_GetChildCount(StepEvent_Instance* self, const MethodRecord* method);
void StepEvent_AddChild(StepEvent_Instance* self, Step_Instance* child);
// Whether another round follows the one just finished (rounds = rounds finished before it).
ManagedBool StepEvent_RepeatAgain(StepEvent_Instance* self, VexelEngine::GameObject_Instance* ownerObject, int32_t rounds, float startTime,
                                  const MethodRecord* method);
// The routine of an event or a random event on the owner: picks one child per round when random.
ManagedObjectHeader* NewStepEventRoutine(StepEvent_Instance* event, VexelEngine::MonoBehaviour_Instance* owner, int32_t contextId, bool random);
// The base's slots for derived events.
void StepEventVirtuals(ManagedClassBuilder& builder);

void DefineStepEventClass(ManagedImage* image);
