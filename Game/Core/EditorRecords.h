// Three plain records of the editors: StepEditorKey (a value type keying the step editor panel's
// editing state by owner and name), WeightedIndex (the world builder's placement choice) and
// LabelledObject (an entry of the world editor's lists). Their constructors store their arguments.
#pragma once
#include "Game/GameScript.h"

struct StepEditorKey
{
    ManagedObjectHeader* owner;
    ManagedString* name;
};

struct WeightedIndex_Instance : ManagedObjectHeader
{
    int32_t index;
    float weight;
};

struct LabelledObject_Instance : ManagedObjectHeader
{
    ManagedString* label;
    ManagedObjectHeader* value;
};

extern ManagedClassRecord StepEditorKey_Class;
extern ManagedClassRecord WeightedIndex_Class;
extern ManagedClassRecord LabelledObject_Class;

void StepEditorKey_ctor(StepEditorKey* self, ManagedObjectHeader* owner, ManagedString* name, const MethodRecord* method);
void WeightedIndex_ctor(WeightedIndex_Instance* self, int32_t index, float weight, const MethodRecord* method);
void LabelledObject_ctor(LabelledObject_Instance* self, ManagedString* label, ManagedObjectHeader* value, const MethodRecord* method);

void DefineEditorRecordClasses(ManagedImage* image);
