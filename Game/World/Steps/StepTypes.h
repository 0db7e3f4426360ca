// StepTypes: a world's step collection, its root event whose children are the world's named
// events; and the one array of the 18 record types the XML reader and writer know for the step
// tree (also the editor's menu of new steps, in this order).
#pragma once
#include <vector>
#include "Game/World/Steps/StepEvent.h"

constexpr int32_t kStepTypeCount = 18;

struct StepTypes_Instance : ManagedObjectHeader
{
    StepEvent_Instance* root;
};

struct StepTypes_Statics
{
    ManagedArray* all;  // Type[18], built on first use
};

extern ManagedClassRecord StepTypes_Class;

StepTypes_Statics* StepTypesStatics();
StepTypes_Instance* StepTypes_Create(void*, const MethodRecord* method);
ManagedArray* StepTypes_GetAll(void*, const MethodRecord* method);
// The same types as class records, for the serializer's extra types.
const std::vector<ManagedClassRecord*>& StepTypeClasses();

void DefineStepTypesClass(ManagedImage* image);
