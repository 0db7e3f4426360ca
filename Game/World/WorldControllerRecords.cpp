#include "Game/World/WorldControllerRecords.h"

ManagedClassRecord BlockSlot_Class;
ManagedClassRecord StageCandidate_Class;
ManagedClassRecord StageState_Class;

namespace
{
    ManagedClassRecord* s_CandidateListClass;

    void StageState_cctor(void*, const MethodRecord*) { StageStateStatics()->CandidatesPerStage = kStageCandidatesPerStage; }

    MethodRecord s_StageStateCctor = MakeMethod<&StageState_cctor>(".cctor", kMethodStatic);
}

BlockSlot_Instance* NewBlockSlot()
{
    auto* slot = static_cast<BlockSlot_Instance*>(NewManagedObject(&BlockSlot_Class));
    slot->blockX = kBlockSlotUnset;
    slot->blockZ = kBlockSlotUnset;
    slot->region = -1;
    slot->pattern = -1;
    slot->pieces = NewPiecePool(kPiecePoolSlotCapacity);
    return slot;
}

StageCandidate_Instance* NewStageCandidate(int32_t pattern, float weight)
{
    auto* candidate = static_cast<StageCandidate_Instance*>(NewManagedObject(&StageCandidate_Class));
    candidate->pattern = pattern;
    candidate->weight = weight;
    return candidate;
}

StageState_Instance* NewStageState()
{
    auto* state = static_cast<StageState_Instance*>(NewManagedObject(&StageState_Class));
    state->candidates = static_cast<ManagedList*>(CreateInstanceOfClass(s_CandidateListClass));
    return state;
}

ManagedClassRecord* StageCandidateListClass() { return s_CandidateListClass; }

StageState_Statics* StageStateStatics() { return WidgetKit::StaticsOf<StageState_Statics>(StageState_Class); }

void DefineWorldControllerRecordClasses(ManagedImage* image)
{
    using B = BlockSlot_Instance;
    ManagedClassBuilder(image, BlockSlot_Class, "", "BlockSlot", &::Object_Class, sizeof(B))
        .Field("blockX", offsetof(B, blockX), kTypeI4, &::Int32_Class)
        .Field("blockZ", offsetof(B, blockZ), kTypeI4, &::Int32_Class)
        .Field("rowsSpawned", offsetof(B, rowsSpawned), kTypeI4, &::Int32_Class)
        .Field("active", offsetof(B, active), kTypeBoolean, &::Boolean_Class)
        .Field("pieces", offsetof(B, pieces), kTypeClass, &PiecePool_Class)
        .Field("region", offsetof(B, region), kTypeI4, &::Int32_Class)
        .Field("pattern", offsetof(B, pattern), kTypeI4, &::Int32_Class)
        .Field("sequence", offsetof(B, sequence), kTypeI4, &::Int32_Class);

    using C = StageCandidate_Instance;
    ManagedClassBuilder(image, StageCandidate_Class, "", "StageCandidate", &::Object_Class, sizeof(C))
        .Field("pattern", offsetof(C, pattern), kTypeI4, &::Int32_Class)
        .Field("weight", offsetof(C, weight), kTypeR4, &::Single_Class);

    s_CandidateListClass = WidgetKit::ListClassOf(&StageCandidate_Class);
    using S = StageState_Instance;
    ManagedClassBuilder(image, StageState_Class, "", "StageState", &::Object_Class, sizeof(S))
        .Field("ready", offsetof(S, ready), kTypeBoolean, &::Boolean_Class)
        .Field("candidates", offsetof(S, candidates), kTypeGenericInst, s_CandidateListClass)
        .StaticField("CandidatesPerStage", offsetof(StageState_Statics, CandidatesPerStage), kTypeI4, &::Int32_Class)
        .StaticSize(sizeof(StageState_Statics))
        .StaticConstructor(s_StageStateCctor);
}
