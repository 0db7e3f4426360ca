// MoveStep: starts the mover's motion towards the destination through the step mover with the
// step's MoveSettings, waits the settings' time (never less than 0; the wait object is made once
// per record and kept), then frame by frame while that motion is still the piece's active one.
#pragma once
#include "Game/World/Steps/StepRecords.h"

constexpr const char* kMoveMoverMissingMessage = "MoveStep: no object to move (target ";
constexpr const char* kMoveMoverMissingClose = ")";
constexpr const char* kMoveNoPieceMessage = "MoveStep: the object to move is no world object: ";

struct MoveStep_Instance : Step_Instance
{
    StepTarget_Instance* mover;        // Owner
    StepTarget_Instance* destination;  // Owner
    MoveSettings_Instance* motion;
    ManagedObjectHeader* cachedWait;  // not stored: the WaitForSeconds every run of the record uses
};

extern ManagedClassRecord MoveStep_Class;

void DefineMoveStepClass(ManagedImage* image);
