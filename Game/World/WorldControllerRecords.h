// The world controller's records: a block slot (one 960 x 960 block of the course and the copies
// spawned on it), a stage's state (its weighted pattern candidates and whether their pools are
// filled) and one candidate.
#pragma once
#include "Game/World/WorldControllerPools.h"

constexpr int32_t kBlockSlotUnset = -100;     // a new slot's block coordinates
constexpr int32_t kBlockSlotReleased = -1000;  // a released slot's block coordinates
constexpr int32_t kStageCandidatesPerStage = 8;

struct BlockSlot_Instance : ManagedObjectHeader
{
    int32_t blockX;
    int32_t blockZ;
    int32_t rowsSpawned;
    ManagedBool active;
    PiecePool_Instance* pieces;  // the copies spawned for this block (capacity 175)
    int32_t region;
    int32_t pattern;  // -1: none
    int32_t sequence;
};

struct StageCandidate_Instance : ManagedObjectHeader
{
    int32_t pattern;
    float weight;
};

struct StageState_Instance : ManagedObjectHeader
{
    ManagedBool ready;     // the pools for the candidates are filled
    ManagedList* candidates;  // List<StageCandidate>
};

struct StageState_Statics
{
    int32_t CandidatesPerStage;  // 8
};

extern ManagedClassRecord BlockSlot_Class;
extern ManagedClassRecord StageCandidate_Class;
extern ManagedClassRecord StageState_Class;

// Block (-100, -100), no pattern, region -1, inactive, an empty pieces list of capacity 175.
BlockSlot_Instance* NewBlockSlot();
StageCandidate_Instance* NewStageCandidate(int32_t pattern, float weight);
// Not ready, no candidates.
StageState_Instance* NewStageState();
ManagedClassRecord* StageCandidateListClass();
StageState_Statics* StageStateStatics();

void DefineWorldControllerRecordClasses(ManagedImage* image);
