// The stand-in of the script class "VexelEngine.CullingGroup" in the test image: its first field is
// the native group, and its static SendEvents records every batch the engine hands it.
#pragma once
#include <functional>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"
#include "Runtime/Camera/Culling/CullingGroupManager.h"

struct ManagedImage;

extern ManagedClassRecord CullingGroup_Class;

struct CullingGroupBatch
{
    ManagedObjectHeader* group;
    std::vector<CullingGroupEvent> events;
};

// Every batch since the last clear, in delivery order.
std::vector<CullingGroupBatch>& CullingGroupBatches();
// Runs inside SendEvents after the batch is recorded (a script answering its events); empty: none.
std::function<void(ManagedObjectHeader* group)>& CullingGroupEventHandler();

// Called from the test image's define function.
void DefineCullingGroupTestClass(ManagedImage* image);
