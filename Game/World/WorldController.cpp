#include "Game/World/WorldController.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/GameObjects/Component.h"
#include <array>

using namespace VexelEngine;

ManagedClassRecord WorldController_Class;

namespace
{
    ManagedClassRecord* s_IntMapClass;         // Dictionary<int, int>
    ManagedClassRecord* s_DistanceMapClass;    // Dictionary<GameObject, float>
    ManagedClassRecord* s_GameObjectListClass;  // List<GameObject>
    ManagedClassRecord* s_BehaviourListClass;   // List<MonoBehaviour>

    void WorldController_cctor(void*, const MethodRecord*)
    {
        WorldController_Statics* statics = WorldControllerStatics();
        statics->CellsPerRow = kWorldCellsPerRow;
        statics->ParkingPosition = Vector3{kWorldParkingX, 0.0f, kWorldParkingZ};
        statics->popupPools = nullptr;
        statics->TemplateTag = Game::Text(kWorldTemplateTag);
        statics->MergedAwayTag = Game::Text(kWorldMergedAwayTag);
        statics->SlotCount = kWorldSlotCount;
        statics->chainGuard = static_cast<ManagedDictionary*>(CreateInstanceOfClass(s_IntMapClass));
        statics->SpawnDensity = 1.0f;
    }

    void WorldController_ctor(WorldController_Instance* self, const MethodRecord*)
    {
        NullCheck(self);
        self->cellSize = kWorldBlockSize / float(kWorldCellsPerRow);
        self->fadeTargetColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
        self->ambientChance = 1.0f;
        self->craftBlockX = kBlockSlotUnset;
        self->craftBlockZ = kBlockSlotUnset;
        self->region = -1;
        self->visibleMargin = kWorldVisibleMargin;
    }

    constexpr uint32_t kStatic = kMethodStatic;
    ManagedClassRecord* const s_World[] = {&WorldData_Class};
    ManagedClassRecord* const s_Craft[] = {&PlayerCraft_Class};
    ManagedClassRecord* const s_Vector[] = {&Vector3_Class};
    ManagedClassRecord* const s_SlotVector[] = {&::Int32_Class, &Vector3_Class};
    ManagedClassRecord* const s_Candidates[] = {&::Int32_Class, &PatternSet_Class, &::Object_Class};
    ManagedClassRecord* const s_Stage[] = {&StageState_Class};
    ManagedClassRecord* const s_FillArgs[] = {&::Boolean_Class, &::Int32_Class, &::Object_Class};
    ManagedClassRecord* const s_Spawn[] = {&::Int32_Class, &::Boolean_Class, &Vector3_Class, &Quaternion_Class};
    ManagedClassRecord* const s_Copy[] = {&::Int32_Class, &Vector3_Class, &Quaternion_Class};
    ManagedClassRecord* const s_Piece[] = {&SpawnedObject_Class};
    ManagedClassRecord* const s_PieceFlag[] = {&SpawnedObject_Class, &::Boolean_Class};
    ManagedClassRecord* const s_RecycleArgs[] = {&SpawnedObject_Class, &::Int32_Class, &::Boolean_Class, &::Boolean_Class};
    ManagedClassRecord* const s_Object[] = {&GameObject_Class};
    ManagedClassRecord* const s_PointMargin[] = {&Vector3_Class, &::Single_Class};
    ManagedClassRecord* const s_Patterns[] = {&PatternSet_Class};
    ManagedClassRecord* const s_InsertArgs[] = {&::Int32_Class, &PatternData_Class};
    ManagedClassRecord* const s_Configure[] = {&MonoBehaviour_Class, &GameObject_Class};
    ManagedClassRecord* const s_SoundArgs[] = {&Vector3_Class, &::Single_Class};
    ManagedClassRecord* const s_HideArgs[] = {&MonoBehaviour_Class, &::Int32_Class};
    ManagedClassRecord* const s_Entries[] = {&::Object_Class};
    ManagedClassRecord* const s_ObjectDistance[] = {&GameObject_Class, &::Single_Class};
    ManagedClassRecord* const s_EntryRegion[] = {&::Object_Class, &::Int32_Class};

    MethodRecord s_Cctor = MakeMethod<&WorldController_cctor>(".cctor", kStatic);
    MethodRecord s_Ctor = MakeMethod<&WorldController_ctor>(".ctor");
    MethodRecord s_Methods[] = {
        MakeMethod<&WorldController_GetPatternWidth>("GetPatternWidth", kStatic, &::Single_Class),
        WithParameterClasses(MakeMethod<&WorldController_Setup>("Setup"), s_World),
        MakeMethod<&WorldController_StartStages>("StartStages"),
        MakeMethod<&WorldController_Update>("Update"),
        MakeMethod<&WorldController_Tick>("Tick"),
        MakeMethod<&WorldController_get_RegionIndex>("get_RegionIndex", 0, &::Int32_Class),
        MakeMethod<&WorldController_set_RegionIndex>("set_RegionIndex"),
        MakeMethod<&WorldController_get_Craft>("get_Craft", 0, &PlayerCraft_Class),
        WithParameterClasses(MakeMethod<&WorldController_set_Craft>("set_Craft"), s_Craft),
        MakeMethod<&WorldController_get_BlocksLeft>("get_BlocksLeft", 0, &::Int32_Class),
        MakeMethod<&WorldController_get_StageBlockCounter>("get_StageBlockCounter", 0, &::Int32_Class),
        MakeMethod<&WorldController_get_CellSize>("get_CellSize", 0, &::Single_Class),
        MakeMethod<&WorldController_AdvanceStage>("AdvanceStage"),
        MakeMethod<&WorldController_StageBlockCount>("StageBlockCount", 0, &::Int32_Class),
        MakeMethod<&WorldController_OnStartupStep>("OnStartupStep"),
        MakeMethod<&WorldController_FindSlot>("FindSlot", 0, &::Int32_Class),
        WithParameterClasses(MakeMethod<&WorldController_FindSlotAt>("FindSlotAt", 0, &::Boolean_Class), s_Vector),
        WithParameterClasses(MakeMethod<&WorldController_SlotGridPoint>("SlotGridPoint", 0, &Vector3_Class), s_SlotVector),
        MakeMethod<&WorldController_SlotValue>("SlotValue", 0, &::Int32_Class),
        MakeMethod<&WorldController_UpdateBlocks>("UpdateBlocks"),
        MakeMethod<&WorldController_ReleaseFarBlocks>("ReleaseFarBlocks"),
        MakeMethod<&WorldController_ActivateBlocksAround>("ActivateBlocksAround"),
        MakeMethod<&WorldController_ActivateBlock>("ActivateBlock"),
        MakeMethod<&WorldController_ChooseCandidate>("ChooseCandidate", 0, &StageCandidate_Class),
        WithParameterClasses(MakeMethod<&WorldController_BuildStageCandidates>("BuildStageCandidates", 0, &::Object_Class), s_Candidates),
        MakeMethod<&WorldController_ShiftOrigin>("ShiftOrigin"),
        MakeMethod<&WorldController_MakeSlots>("MakeSlots"),
        MakeMethod<&WorldController_CurrentStage>("CurrentStage", 0, &StageState_Class),
        WithParameterClasses(MakeMethod<&WorldController_NewWorld>("NewWorld"), s_World),
        WithParameterClasses(MakeMethod<&WorldController_CreateCraft>("CreateCraft"), s_World),
        MakeMethod<&WorldController_PrepareStage>("PrepareStage"),
        WithParameterClasses(MakeMethod<&WorldController_FillPools>("FillPools", 0, &::Object_Class), s_FillArgs),
        MakeMethod<&WorldController_SpawnRows>("SpawnRows"),
        MakeMethod<&WorldController_SpawnPatternRow>("SpawnPatternRow"),
        WithParameterClasses(MakeMethod<&WorldController_SpawnFromPool>("SpawnFromPool", 0, &SpawnedObject_Class), s_Spawn),
        WithParameterClasses(MakeMethod<&WorldController_CreatePieceCopy>("CreatePieceCopy", 0, &SpawnedObject_Class), s_Copy),
        WithParameterClasses(MakeMethod<&WorldController_Recycle>("Recycle"), s_RecycleArgs),
        MakeMethod<&WorldController_ProcessReleaseQueue>("ProcessReleaseQueue"),
        MakeMethod<&WorldController_ReleaseSlots>("ReleaseSlots"),
        WithParameterClasses(MakeMethod<&WorldController_DestroyPools>("DestroyPools"), s_Stage),
        WithParameterClasses(MakeMethod<&WorldController_IsPooled>("IsPooled", 0, &::Boolean_Class), s_Piece),
        WithParameterClasses(MakeMethod<&WorldController_FindDefinitionOf>("FindDefinitionOf", 0, &WorldObjectDef_Class), s_Object),
        WithParameterClasses(MakeMethod<&WorldController_IsInView>("IsInView", 0, &::Boolean_Class), s_PointMargin),
        WithParameterClasses(MakeMethod<&WorldController_AddLooseObject>("AddLooseObject"), s_Object),
        MakeMethod<&WorldController_get_Patterns>("get_Patterns", 0, &PatternSet_Class),
        WithParameterClasses(MakeMethod<&WorldController_set_Patterns>("set_Patterns"), s_Patterns),
        MakeMethod<&WorldController_GetPattern>("GetPattern", 0, &PatternData_Class),
        WithParameterClasses(MakeMethod<&WorldController_InsertPattern>("InsertPattern"), s_InsertArgs),
        WithParameterClasses(MakeMethod<&WorldController_ShowPiece>("ShowPiece", kStatic), s_PieceFlag),
        WithParameterClasses(MakeMethod<&WorldController_EnablePieceColliders>("EnablePieceColliders", kStatic), s_Piece),
        MakeMethod<&WorldController_UpdateAmbient>("UpdateAmbient"),
        MakeMethod<&WorldController_PrecreateAmbient>("PrecreateAmbient"),
        MakeMethod<&WorldController_CreateAmbientObject>("CreateAmbientObject", 0, &SpawnedObject_Class),
        MakeMethod<&WorldController_TakeAmbientObject>("TakeAmbientObject", 0, &SpawnedObject_Class),
        WithParameterClasses(MakeMethod<&WorldController_ReturnAmbientObject>("ReturnAmbientObject"), s_Piece),
        MakeMethod<&WorldController_ReturnAllAmbient>("ReturnAllAmbient"),
        WithParameterClasses(MakeMethod<&WorldController_ConfigureAmbient>("ConfigureAmbient"), s_Configure),
        WithParameterClasses(MakeMethod<&WorldController_FadeInAmbient>("FadeInAmbient", 0, &::Object_Class), s_Piece),
        MakeMethod<&WorldController_ResetSoundPool>("ResetSoundPool"),
        WithParameterClasses(MakeMethod<&WorldController_PlaySoundAt>("PlaySoundAt"), s_SoundArgs),
        MakeMethod<&WorldController_PreparePopupPools>("PreparePopupPools"),
        MakeMethod<&WorldController_ShowPopup>("ShowPopup", 0, &MonoBehaviour_Class),
        WithParameterClasses(MakeMethod<&WorldController_HidePopupLater>("HidePopupLater", 0, &::Object_Class), s_HideArgs),
        MakeMethod<&WorldController_DestroyPopupPools>("DestroyPopupPools", kStatic),
        MakeMethod<&WorldController_RequestMarkers>("RequestMarkers"),
        WithParameterClasses(MakeMethod<&WorldController_ShowDistanceMarkers>("ShowDistanceMarkers"), s_Entries),
        MakeMethod<&WorldController_DestroyMarkers>("DestroyMarkers"),
        MakeMethod<&WorldController_UnloadUnused>("UnloadUnused"),
        MakeMethod<&WorldController_SetSpawnDensity>("SetSpawnDensity", kStatic, &::Single_Class),
        MakeMethod<&WorldController_OnProgressChanged>("OnProgressChanged"),
        MakeMethod<&WorldController_SkipToStageEnd>("SkipToStageEnd"),
        MakeMethod<&WorldController_ScheduleBlockActivation>("ScheduleBlockActivation", 0, &::Object_Class),
        WithParameterClasses(MakeMethod<&WorldController_DestroyWhenPassed>("DestroyWhenPassed", 0, &::Object_Class), s_ObjectDistance),
        WithParameterClasses(MakeMethod<&WorldController_MaySpawnEntry>("MaySpawnEntry", 0, &::Boolean_Class), s_EntryRegion),
    };
}

WorldController_Statics* WorldControllerStatics() { return WidgetKit::StaticsOf<WorldController_Statics>(WorldController_Class); }

void ResetWorldControllerStatics()
{
    StaticConstructorGuard(&WorldController_Class);
    WorldController_cctor(nullptr, nullptr);
}

// ---- stages and blocks: bodies follow ----
float WorldController_GetPatternWidth(void*, const MethodRecord*) { return 0.0f; }
void WorldController_Setup(WorldController_Instance*, WorldData_Instance*, const MethodRecord*) {}
void WorldController_StartStages(WorldController_Instance*, const MethodRecord*) {}
void WorldController_Update(WorldController_Instance*, const MethodRecord*) {}
void WorldController_Tick(WorldController_Instance*, const MethodRecord*) {}
void WorldController_set_RegionIndex(WorldController_Instance*, int32_t, const MethodRecord*) {}
PlayerCraft_Instance* WorldController_get_Craft(WorldController_Instance*, const MethodRecord*) { return nullptr; }
void WorldController_set_Craft(WorldController_Instance*, PlayerCraft_Instance*, const MethodRecord*) {}
float WorldController_get_CellSize(WorldController_Instance*, const MethodRecord*) { return 0.0f; }
void WorldController_AdvanceStage(WorldController_Instance*, ManagedBool, const MethodRecord*) {}
void WorldController_OnStartupStep(WorldController_Instance*, const MethodRecord*) {}
ManagedBool WorldController_FindSlotAt(WorldController_Instance*, Vector3, int32_t*, const MethodRecord*) { return 0; }
void WorldController_UpdateBlocks(WorldController_Instance*, const MethodRecord*) {}
void WorldController_ReleaseFarBlocks(WorldController_Instance*, const MethodRecord*) {}
void WorldController_ActivateBlocksAround(WorldController_Instance*, const MethodRecord*) {}
void WorldController_ActivateBlock(WorldController_Instance*, int32_t, int32_t, int32_t, const MethodRecord*) {}
StageCandidate_Instance* WorldController_ChooseCandidate(WorldController_Instance*, int32_t, int32_t, const MethodRecord*) { return nullptr; }
ManagedList* WorldController_BuildStageCandidates(WorldController_Instance*, int32_t, PatternSet_Instance*, ManagedList*, const MethodRecord*) { return nullptr; }
void WorldController_ShiftOrigin(WorldController_Instance*, const MethodRecord*) {}
void WorldController_MakeSlots(WorldController_Instance*, const MethodRecord*) {}
StageState_Instance* WorldController_CurrentStage(WorldController_Instance*, const MethodRecord*) { return nullptr; }
int32_t WorldController_get_RegionIndex(WorldController_Instance*, const MethodRecord*) { return 0; }
int32_t WorldController_get_BlocksLeft(WorldController_Instance*, const MethodRecord*) { return 0; }
int32_t WorldController_get_StageBlockCounter(WorldController_Instance*, const MethodRecord*) { return 0; }
int32_t WorldController_StageBlockCount(WorldController_Instance*, float, const MethodRecord*) { return 0; }
int32_t WorldController_FindSlot(WorldController_Instance*, int32_t, int32_t, const MethodRecord*) { return -1; }
Vector3 WorldController_SlotGridPoint(WorldController_Instance*, int32_t, Vector3, const MethodRecord*) { return {}; }
int32_t WorldController_SlotValue(WorldController_Instance*, int32_t, const MethodRecord*) { return 0; }

void DefineWorldControllerClass(ManagedImage* image)
{
    s_IntMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&::Int32_Class, &::Int32_Class}.data(), 2);
    s_DistanceMapClass = MakeGenericClass(&Dictionary_Class, std::array<ManagedClassRecord*, 2>{&GameObject_Class, &::Single_Class}.data(), 2);
    s_GameObjectListClass = WidgetKit::ListClassOf(&GameObject_Class);
    s_BehaviourListClass = WidgetKit::ListClassOf(&MonoBehaviour_Class);
    using T = WorldController_Instance;
    using S = WorldController_Statics;
    ManagedClassRecord* flag = &::Boolean_Class;
    ManagedClassRecord* number = &::Int32_Class;
    ManagedClassRecord* real = &::Single_Class;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder builder(image, WorldController_Class, "", "WorldController", &MonoBehaviour_Class, sizeof(T));
    builder.Field("releaseQueue", offsetof(T, releaseQueue), kTypeClass, &Queue_Class, kPrivate)
        .Field("releaseRemaining", offsetof(T, releaseRemaining), kTypeI4, number, kPrivate)
        .Field("spawnAhead", offsetof(T, spawnAhead), kTypeR4, real)
        .Field("world", offsetof(T, world), kTypeClass, &WorldData_Class, kPrivate)
        .Field("definitionPools", offsetof(T, definitionPools), kTypeSzArray, ArrayClassOf(&PiecePool_Class), kPrivate)
        .Field("looseObjects", offsetof(T, looseObjects), kTypeGenericInst, s_GameObjectListClass, kPrivate)
        .Field("cellSize", offsetof(T, cellSize), kTypeR4, real, kPrivate)
        .Field("stepSpawnCounts", offsetof(T, stepSpawnCounts), kTypeGenericInst, s_IntMapClass, kPrivate)
        .Field("popupPrefabs", offsetof(T, popupPrefabs), kTypeSzArray, ArrayClassOf(&GameObject_Class))
        .Field("alternateBasePrefab", offsetof(T, alternateBasePrefab), kTypeClass, &GameObject_Class)
        .Field("alternateBase", offsetof(T, alternateBase), kTypeClass, &GameObject_Class, kPrivate)
        .Field("shaderLevel", offsetof(T, shaderLevel), kTypeI4, number, kPrivate)
        .Field("lastSpawnDistance", offsetof(T, lastSpawnDistance), kTypeGenericInst, s_DistanceMapClass, kPrivate)
        .Field("resetupPending", offsetof(T, resetupPending), kTypeBoolean, flag, kPrivate)
        .Field("ambientPrefabs", offsetof(T, ambientPrefabs), kTypeGenericInst, s_GameObjectListClass)
        .Field("fadeMaterial", offsetof(T, fadeMaterial), kTypeClass, &Material_Class)
        .Field("normalMaterial", offsetof(T, normalMaterial), kTypeClass, &Material_Class)
        .Field("fadeTargetColor", offsetof(T, fadeTargetColor), kTypeValueType, &Color_Class, kPrivate)
        .Field("ambientEnabled", offsetof(T, ambientEnabled), kTypeBoolean, flag, kPrivate)
        .Field("ambientChance", offsetof(T, ambientChance), kTypeR4, real, kPrivate)
        .Field("ambientPool", offsetof(T, ambientPool), kTypeClass, &Queue_Class, kPrivate)
        .Field("activeAmbient", offsetof(T, activeAmbient), kTypeClass, &Queue_Class, kPrivate)
        .Field("soundPrefab", offsetof(T, soundPrefab), kTypeClass, &GameObject_Class)
        .Field("soundPool", offsetof(T, soundPool), kTypeClass, &Stack_Class, kPrivate)
        .Field("originOffset", offsetof(T, originOffset), kTypeR8, &::Double_Class, kPrivate)
        .Field("craft", offsetof(T, craft), kTypeClass, &PlayerCraft_Class, kPrivate)
        .Field("cullPlaneA", offsetof(T, cullPlaneA), kTypeValueType, &Plane_Class, kPrivate)
        .Field("cullPlaneB", offsetof(T, cullPlaneB), kTypeValueType, &Plane_Class, kPrivate)
        .Field("introSeconds", offsetof(T, introSeconds), kTypeR4, real)
        .Field("stageSeconds", offsetof(T, stageSeconds), kTypeR4, real)
        .Field("craftBlockX", offsetof(T, craftBlockX), kTypeI4, number, kPrivate)
        .Field("craftBlockZ", offsetof(T, craftBlockZ), kTypeI4, number, kPrivate)
        .Field("slots", offsetof(T, slots), kTypeSzArray, ArrayClassOf(&BlockSlot_Class), kPrivate)
        .Field("slotCursor", offsetof(T, slotCursor), kTypeI4, number, kPrivate)
        .Field("blockSequence", offsetof(T, blockSequence), kTypeI4, number, kPrivate)
        .Field("region", offsetof(T, region), kTypeI4, number, kPrivate)
        .Field("stageBlocks", offsetof(T, stageBlocks), kTypeI4, number, kPrivate)
        .Field("blocksLeft", offsetof(T, blocksLeft), kTypeI4, number, kPrivate)
        .Field("stageBlockCounter", offsetof(T, stageBlockCounter), kTypeI4, number, kPrivate)
        .Field("visibleMargin", offsetof(T, visibleMargin), kTypeR4, real, kPrivate)
        .Field("visibleArea", offsetof(T, visibleArea), kTypeValueType, &Rect_Class, kPrivate)
        .Field("waitHalf", offsetof(T, waitHalf), kTypeClass, &WaitForSeconds_Class, kPrivate)
        .Field("waitThreeQuarters", offsetof(T, waitThreeQuarters), kTypeClass, &WaitForSeconds_Class, kPrivate)
        .Field("piecesThisFrame", offsetof(T, piecesThisFrame), kTypeI4, number, kPrivate)
        .Field("stageStates", offsetof(T, stageStates), kTypeSzArray, ArrayClassOf(&StageState_Class), kPrivate)
        .Field("stageStateIndex", offsetof(T, stageStateIndex), kTypeI4, number, kPrivate)
        .Field("markers", offsetof(T, markers), kTypeGenericInst, s_BehaviourListClass, kPrivate)
        .Field("follower", offsetof(T, follower), kTypeClass, &GameObject_Class, kPrivate)
        .Field("activatingBlocks", offsetof(T, activatingBlocks), kTypeBoolean, flag, kPrivate)
        .Field("distanceSinceAmbient", offsetof(T, distanceSinceAmbient), kTypeR4, real, kPrivate)
        .Field("distanceRun", offsetof(T, distanceRun), kTypeR4, real, kPrivate)
        .StaticField("CellsPerRow", offsetof(S, CellsPerRow), kTypeI4, number)
        .StaticField("ParkingPosition", offsetof(S, ParkingPosition), kTypeValueType, &Vector3_Class)
        .StaticField("popupPools", offsetof(S, popupPools), kTypeSzArray, ArrayClassOf(&Queue_Class), kPrivate)
        .StaticField("TemplateTag", offsetof(S, TemplateTag), kTypeString, &::String_Class)
        .StaticField("MergedAwayTag", offsetof(S, MergedAwayTag), kTypeString, &::String_Class)
        .StaticField("SlotCount", offsetof(S, SlotCount), kTypeI4, number)
        .StaticField("chainGuard", offsetof(S, chainGuard), kTypeGenericInst, s_IntMapClass, kPrivate)
        .StaticField("SpawnDensity", offsetof(S, SpawnDensity), kTypeR4, real)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
