#include "Game/World/WorldController.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>
#include "Game/Core/GameSession.h"
#include "Game/Core/StepMover.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/PickupSpawner.h"
#include "Game/Core/ProgressionCatalog.h"
#include "Game/World/ChanceWorldObject.h"
#include "Game/World/Craft/RunStats.h"
#include "Game/World/Steps/GameRandom.h"
#include "Game/World/WorldEntry.h"
#include "Runtime/Mono/ScriptingAPI/InternalCall.h"
#include "ScriptApi/GameObjects/Component.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Transforms/Transform.h"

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
        statics->current = nullptr;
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
        // The queues, lists and waits start empty, as every member table gives them.
        WorldController_MakeContainers(self, nullptr);
    }

    GameSession_Instance* Session() { return GameSession_GetInstance(nullptr, nullptr); }

    // The run's seed: the session's daily seed (0 without a session).
    int32_t RunSeed(GameSession_Instance* session) { return session != nullptr ? GameSession_GetDailySeed(session, nullptr) : 0; }

    Vector3 CraftPosition(WorldController_Instance* self)
    {
        return Transform_get_position(WidgetKit::TransformOf(static_cast<Component_Instance*>(self->craft)), nullptr);
    }

    // The block index of a coordinate; far beyond any course it is held at the int range.
    int32_t BlockOf(float coordinate)
    {
        const float block = std::floor(coordinate / kWorldBlockSize);
        if (!(block > -2147483520.0f))
            return block != block ? 0 : std::numeric_limits<int32_t>::min();
        return block < 2147483520.0f ? int32_t(block) : std::numeric_limits<int32_t>::max();
    }

    BlockSlot_Instance* SlotAt(WorldController_Instance* self, int32_t index)
    {
        if (self->slots == nullptr || index < 0 || index >= self->slots->GetLength())
            return nullptr;
        return ArrayElement<BlockSlot_Instance*>(self->slots, index);
    }

    std::string FloatText(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    WorldController_Instance* Current()
    {
        WorldController_Instance* current = WorldControllerStatics()->current;
        return WidgetKit::Alive(current) ? current : nullptr;
    }

    // What the chance-gated objects decide by: the region, the craft's run distance (its run
    // statistics'), the editor, item 19. The session's fields name no suppression flags, so nothing
    // is suppressed.
    void ChanceStateOfCurrent(ChanceRunState* state)
    {
        WorldController_Instance* current = Current();
        GameSession_Instance* session = Session();
        if (current == nullptr || session == nullptr || !WidgetKit::Alive(current->craft))
            return;
        state->running = true;
        state->editorOpen = session->state == kWorldEditorState;
        state->regionIndex = current->region;
        state->runDistance = current->craft->stats != nullptr ? current->craft->stats->distance : double(current->distanceRun);
        state->extraUnlocked = session->progression != nullptr && session->progress != nullptr &&
                               ProgressionCatalog_IsUnlocked(session->progression, session->progress, kChanceExtraItem, nullptr) != 0;
    }

    // Whether the run's events count for progress: the session's current world entry is a built-in
    // world's (its folder is the built-in worlds') and keeps scores (its leaderboard flag). A user
    // world, or a run without an entry, counts nothing.
    bool ProgressCountsInCurrentEntry()
    {
        GameSession_Instance* session = Session();
        WorldEntry_Instance* entry = session != nullptr ? session->currentEntry : nullptr;
        return entry != nullptr && entry->hasLeaderboard != 0 && WorldEntry_IsMainCategory(nullptr, entry, nullptr) != 0;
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

float WorldController_GetPatternWidth(void*, const MethodRecord*) { return kPatternWidth; }

void WorldController_Setup(WorldController_Instance* self, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(self);
    if (world == nullptr)
    {
        Game::LogError(kWorldSetupNoWorldMessage);
        return;
    }
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(std::string(kWorldSetupMessage) + Game::Utf8(world->world_name));
    WorldData_Instance* previous = self->world;
    self->world = world;
    self->slotCursor = 0;
    self->shaderLevel = VEXEL_ICALL(SystemInfo_get_graphicsShaderLevel)();
    self->cellSize = kWorldBlockSize / float(kWorldCellsPerRow);
    self->fadeTargetColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Every Setup makes a follower; the one of an earlier run would otherwise stay in the scene.
    if (WidgetKit::Alive(self->follower))
        Object_Destroy(nullptr, self->follower, nullptr);
    self->follower = static_cast<GameObject_Instance*>(NewManagedObject(&GameObject_Class));
    GameObject_ctor_Name(self->follower, Game::Text(kWorldFollowerName), nullptr);
    self->stageStates = NewManagedArray(ArrayClassOf(&StageState_Class), 1);
    ArrayElement<StageState_Instance*>(self->stageStates, 0) = NewStageState();
    self->stageStateIndex = 0;
    if (world == previous)
    {
        WorldController_UnloadUnused(self, 0, nullptr);
        if (self->resetupPending != 0)
        {
            WorldController_CreateCraft(self, world, nullptr);
            self->resetupPending = 0;
        }
    }
    else
        WorldController_NewWorld(self, world, nullptr);
    WorldControllerStatics()->current = self;
    SetChanceRunStateSource(&ChanceStateOfCurrent);
    SetProgressWorldCounts(&ProgressCountsInCurrentEntry);
    WorldController_StartStages(self, nullptr);
}

void WorldController_StartStages(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    self->region = -1;
    int32_t gap = kWorldFirstGapBlocks;
    const int32_t startStage = session != nullptr && session->pendingRequest != nullptr ? session->pendingRequest->stage : -1;
    if (startStage >= 0)
    {
        if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
            Game::Log(std::string(kWorldStartStageMessage) + std::to_string(startStage));
        self->region = startStage - 1;
        // A run that continues into a follow-up world (the return from a detour) keeps the intro gap.
        gap = session->returningFromDetour != 0 ? WorldController_StageBlockCount(self, self->introSeconds, nullptr) : kWorldStartStageGapBlocks;
    }
    if (WidgetKit::Alive(self->craft) && self->world != nullptr)
        PlayerCraft_Reset(self->craft, session != nullptr ? session->runRecord : nullptr, self->world->craft, nullptr);
    GameRandom_Seed(nullptr, RunSeed(session), nullptr);
    WorldController_PrepareStage(self, self->region + 1, 0, nullptr);
    WorldController_AdvanceStage(self, 1, nullptr);
    self->blocksLeft = gap + self->stageBlocks;
    self->stageBlockCounter = -gap;
    self->craftBlockX = kWorldForcedBlockX;
    self->craftBlockZ = 0;
    // The pickup pools are bound before the first blocks, whose spawners choose from them.
    PickupSpawner_Setup(nullptr, self, nullptr);
    WorldController_UpdateBlocks(self, nullptr);
    self->distanceSinceAmbient = 0.0f;
    self->distanceRun = 0.0f;
    ChanceWorldObject_ResetDistance(nullptr, nullptr);
    StepMover_ReleaseAll(nullptr, nullptr);
}

void WorldController_Update(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->region >= 0 && VEXEL_ICALL(Time_get_deltaTime)() > 0.0f)
        WorldController_Tick(self, nullptr);
}

void WorldController_Tick(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    if (session != nullptr && session->state == kWorldEditorState)
        return;
    if (!WidgetKit::Alive(self->craft))
        return;
    const Vector3 p = CraftPosition(self);
    if (WidgetKit::Alive(self->follower))
        Transform_set_position(WidgetKit::TransformOf(self->follower), Vector3{p.x, 0.0f, p.z}, nullptr);
    if (self->activatingBlocks == 0)
        WorldController_UpdateBlocks(self, nullptr);
    // Four a tick spreads the switching-off, but a dense world releases whole blocks faster than
    // that: beyond its capacity the queue is worked down to it, so it cannot grow without bound.
    const int32_t queued = self->releaseQueue != nullptr ? Queue_get_Count(self->releaseQueue, nullptr) : 0;
    WorldController_ProcessReleaseQueue(self, std::max(kWorldReleasesPerTick, queued - kWorldReleaseQueueCapacity), nullptr);
    const Vector3 velocity = self->craft->velocity;
    const Vector3 q{p.x + velocity.x * 0.1f, p.y + velocity.y * 0.1f, p.z + velocity.z * 0.1f};
    const float margin = self->visibleMargin;
    self->visibleArea = Rect{std::min(p.z, q.z) - margin, p.x - margin, std::fabs(q.z - p.z) + 2.0f * margin, q.x - p.x + 2.0f * margin};
    const float gained = float(PlayerCraft_GetFrameDistance(self->craft, nullptr));
    self->distanceSinceAmbient += gained;
    self->distanceRun += gained;
    WorldController_UpdateAmbient(self, nullptr);
    const Vector3 through{p.x - 10.0f, p.y, p.z};
    Plane_ctor(&self->cullPlaneA, Vector3{0.7f, 0.0f, 0.7f}, through, nullptr);
    Plane_ctor(&self->cullPlaneB, Vector3{0.7f, 0.0f, -0.7f}, through, nullptr);
    StepMover_Tick(nullptr, nullptr);
    if (WidgetKit::Alive(self->alternateBase))
        Transform_set_position(WidgetKit::TransformOf(self->alternateBase), Vector3{p.x, 0.0f, p.z}, nullptr);
}

int32_t WorldController_get_RegionIndex(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->region;
}

void WorldController_set_RegionIndex(WorldController_Instance* self, int32_t value, const MethodRecord*)
{
    NullCheck(self);
    self->region = value;
}

PlayerCraft_Instance* WorldController_get_Craft(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->craft;
}

void WorldController_set_Craft(WorldController_Instance* self, PlayerCraft_Instance* value, const MethodRecord*)
{
    NullCheck(self);
    self->craft = value;
}

int32_t WorldController_get_BlocksLeft(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->blocksLeft;
}

int32_t WorldController_get_StageBlockCounter(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->stageBlockCounter;
}

float WorldController_get_CellSize(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    return self->cellSize;
}

void WorldController_AdvanceStage(WorldController_Instance* self, ManagedBool immediate, const MethodRecord*)
{
    NullCheck(self);
    GameSession_Instance* session = Session();
    StageState_Instance* state = WorldController_CurrentStage(self, nullptr);
    if (immediate == 0)
    {
        // The session answers false when a return from a detour takes the place of this change.
        if (session != nullptr && GameSession_TryReturnFromDetour(session, nullptr) == 0)
            return;
        self->region += 1;
        if (state != nullptr)
            state->ready = 0;
    }
    else
        self->region += 1;
    GameRandom_Seed(nullptr, int32_t(uint32_t(self->region) + uint32_t(RunSeed(session))), nullptr);
    WorldData_Instance* world = self->world;
    if (world != nullptr && (world->ambientSpawns != 0 || world->ambientSpawnsAlways != 0))
    {
        self->ambientEnabled = 1;
        const float chance = std::clamp(world->ambientSpawnChance, 0.0f, 1.0f);
        const bool full = world->ambientSpawnsAlways != 0 || (self->region > 1 && GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr) > 0.5f);
        self->ambientChance = full ? chance : chance * 0.1f;
    }
    else
        self->ambientEnabled = 0;
    if (state != nullptr && state->ready == 0)
        WorldController_PrepareStage(self, self->region, 1, nullptr);
    if (WidgetKit::Alive(self->craft))
    {
        // The craft answers the stage from its own field (its speed limit rises with it).
        self->craft->regionIndex = self->region;
        PlayerCraft_OnRegionReached(self->craft, self->region, nullptr);
    }
    self->stageBlocks = WorldController_StageBlockCount(self, self->stageSeconds, nullptr);
    if (world != nullptr && world->stage_length_override != 0)
        self->stageBlocks = world->stage_length_override > 0 ? world->stage_length_override : -1;
    const int32_t gap = WorldController_StageBlockCount(self, self->introSeconds, nullptr);
    self->blocksLeft = self->stageBlocks + gap;
    self->stageBlockCounter = -gap;
}

int32_t WorldController_StageBlockCount(WorldController_Instance* self, float seconds, const MethodRecord*)
{
    NullCheck(self);
    const float speed = WidgetKit::Alive(self->craft) ? PlayerCraft_GetMaxForwardSpeed(self->craft, nullptr) : 0.0f;
    // In single precision, in this order (the file is built without fused multiply-add).
    const float perBlock = 1.0f / kWorldBlockSize;
    const float perSecond = speed * perBlock;
    const float blocks = std::ceil(perSecond * seconds);
    // A speed or length that is not a number, negative or beyond any course gives no blocks.
    if (!(blocks > 0.0f))
        return 0;
    return blocks < float(kWorldMaxStageBlocks) ? int32_t(blocks) : kWorldMaxStageBlocks;
}

void WorldController_OnStartupStep(WorldController_Instance* self, const MethodRecord*) { NullCheck(self); }

int32_t WorldController_FindSlot(WorldController_Instance* self, int32_t blockX, int32_t blockZ, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = self->slots != nullptr ? self->slots->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(self->slots, i);
        if (slot != nullptr && slot->active != 0 && slot->blockX == blockX && slot->blockZ == blockZ)
            return i;
    }
    return -1;
}

ManagedBool WorldController_FindSlotAt(WorldController_Instance* self, Vector3 position, int32_t* slot, const MethodRecord*)
{
    NullCheck(self);
    *slot = WorldController_FindSlot(self, BlockOf(position.x), BlockOf(position.z), nullptr);
    return *slot >= 0 ? 1 : 0;
}

Vector3 WorldController_SlotGridPoint(WorldController_Instance* self, int32_t slot, Vector3 position, const MethodRecord*)
{
    NullCheck(self);
    BlockSlot_Instance* block = SlotAt(self, slot);
    if (block == nullptr || !(self->cellSize > 0.0f))
        return Vector3{0.0f, 0.0f, 0.0f};
    return Vector3{(position.x - float(block->blockX) * kWorldBlockSize) / self->cellSize, 0.0f,
                   (position.z - float(block->blockZ) * kWorldBlockSize) / self->cellSize};
}

int32_t WorldController_SlotValue(WorldController_Instance* self, int32_t slot, const MethodRecord*)
{
    NullCheck(self);
    BlockSlot_Instance* block = SlotAt(self, slot);
    return block != nullptr ? block->pattern : -1;
}

void WorldController_UpdateBlocks(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->craft))
        return;
    const Vector3 p = CraftPosition(self);
    const int32_t x = std::max(BlockOf(p.x), -1);
    const int32_t z = BlockOf(p.z);
    if (x == self->craftBlockX && z == self->craftBlockZ)
    {
        WorldController_SpawnRows(self, nullptr);
        return;
    }
    const bool forward = x > self->craftBlockX;
    self->craftBlockX = x;
    self->craftBlockZ = z;
    GameSession_Instance* session = Session();
    if (forward && session != nullptr && session->state == kWorldRunState)
    {
        if (self->stageBlockCounter == kWorldShiftCounter && self->region > 0)
            WorldController_ShiftOrigin(self, nullptr);
        WorldController_ReleaseFarBlocks(self, nullptr);
        self->stageBlockCounter += 1;
        self->blocksLeft -= 1;
        if (self->blocksLeft == 0 && self->stageBlocks != -1)
            WorldController_AdvanceStage(self, 0, nullptr);
    }
    else
        WorldController_ReleaseFarBlocks(self, nullptr);
    WorldController_ActivateBlocksAround(self, nullptr);
    WorldController_SpawnRows(self, nullptr);
}

void WorldController_ReleaseFarBlocks(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = self->slots != nullptr ? self->slots->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        BlockSlot_Instance* slot = ArrayElement<BlockSlot_Instance*>(self->slots, i);
        if (slot == nullptr || slot->active == 0)
            continue;
        // Unsigned, so a block behind the craft is never in reach.
        const uint32_t ahead = uint32_t(slot->blockX) - uint32_t(self->craftBlockX);
        const int64_t side = int64_t(self->craftBlockZ) - int64_t(slot->blockZ);
        if (ahead <= 2u && side > -2 && side < 2)
            continue;
        ManagedList* pieces = slot->pieces != nullptr ? slot->pieces->items : nullptr;
        while (pieces != nullptr && Stack_get_Count(pieces, nullptr) > 0)
        {
            auto* piece = static_cast<SpawnedObject_Instance*>(Stack_Pop(pieces, nullptr));
            if (!WidgetKit::Alive(piece))
                continue;
            if (piece->poolIndex < 0)
            {
                if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
                    Game::LogWarning(kWorldPieceWithoutDefinitionMessage + Game::Utf8(Object_get_name(piece, nullptr)));
            }
            else if (piece->placementIndex == i)
                WorldController_Recycle(self, piece, piece->poolIndex, 1, 1, nullptr);
        }
        slot->active = 0;
    }
}

void WorldController_ActivateBlocksAround(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    static constexpr int32_t kAround[7][2] = {{0, 0}, {1, 0}, {1, -1}, {1, 1}, {2, 0}, {2, -1}, {2, 1}};
    self->activatingBlocks = 1;
    for (const auto& offset : kAround)
        WorldController_ActivateBlock(self, self->craftBlockX + offset[0], self->craftBlockZ + offset[1], self->region, nullptr);
    self->activatingBlocks = 0;
}

void WorldController_ActivateBlock(WorldController_Instance* self, int32_t blockX, int32_t blockZ, int32_t region, const MethodRecord*)
{
    NullCheck(self);
    if (WorldController_FindSlot(self, blockX, blockZ, nullptr) >= 0)
        return;
    BlockSlot_Instance* slot = nullptr;
    for (int32_t i = self->slots != nullptr ? self->slots->GetLength() - 1 : -1; i >= 0 && slot == nullptr; --i)
    {
        BlockSlot_Instance* candidate = ArrayElement<BlockSlot_Instance*>(self->slots, i);
        if (candidate != nullptr && candidate->active == 0)
            slot = candidate;
    }
    if (slot == nullptr)
        return;
    slot->active = 1;
    slot->blockX = blockX;
    slot->blockZ = blockZ;
    slot->region = region;
    slot->pattern = -1;
    const bool endless = self->stageBlocks == -1;
    if (blockX - self->craftBlockX + self->stageBlockCounter < 0 || (self->blocksLeft < 3 && !endless))
        return;
    PatternSet_Instance* patterns = self->world != nullptr ? self->world->patterns : nullptr;
    const int32_t patternCount = patterns != nullptr && patterns->items != nullptr ? List_get_Count(patterns->items) : 0;
    int32_t pattern = -1;
    bool forced = false;
    float weight = 0.0f;
    BlockSlot_Instance* behind = SlotAt(self, WorldController_FindSlot(self, blockX - 1, blockZ, nullptr));
    if (behind != nullptr && behind->pattern >= 0 && behind->pattern < patternCount)
    {
        auto* previous = List_get_Item<PatternData_Instance*>(patterns->items, behind->pattern);
        if (previous != nullptr && previous->NextPattern >= 1)
        {
            pattern = previous->NextPattern - 1;
            forced = true;
        }
    }
    if (!forced)
    {
        StageCandidate_Instance* chosen = WorldController_ChooseCandidate(self, blockX, blockZ, nullptr);
        if (chosen != nullptr)
        {
            pattern = chosen->pattern;
            weight = chosen->weight;
        }
    }
    if (pattern < 0 || pattern >= patternCount)
    {
        Game::LogError(std::string(kWorldNoSuchPatternMessage) + std::to_string(pattern) + kWorldBlockLabel + std::to_string(blockX) + ", " +
                       std::to_string(blockZ));
        return;
    }
    slot->pattern = pattern;
    slot->sequence = self->blockSequence;
    slot->rowsSpawned = 0;
    auto* data = List_get_Item<PatternData_Instance*>(patterns->items, pattern);
    if (data != nullptr && data->mMinStage == -1 && !forced)
        Game::LogError(std::string(kWorldUnlistedPatternMessage) + std::to_string(pattern) + kWorldWeightLabel + FloatText(weight));
    StageState_Instance* state = WorldController_CurrentStage(self, nullptr);
    if (state != nullptr && state->ready == 0)
    {
        Game::LogError(std::string(kWorldStageNotReadyMessage) + std::to_string(self->region));
        WorldController_PrepareStage(self, self->region, 0, nullptr);
    }
    self->blockSequence += 1;
}

StageCandidate_Instance* WorldController_ChooseCandidate(WorldController_Instance* self, int32_t blockX, int32_t blockZ, const MethodRecord*)
{
    NullCheck(self);
    StageState_Instance* state = WorldController_CurrentStage(self, nullptr);
    ManagedList* candidates = state != nullptr ? state->candidates : nullptr;
    const int32_t count = candidates != nullptr ? List_get_Count(candidates) : 0;
    const int32_t wrappedZ = ((blockZ % kWorldSeedRows) + kWorldSeedRows) % kWorldSeedRows;
    const uint32_t seed = uint32_t(blockX) * 20u + uint32_t(RunSeed(Session())) + uint32_t(wrappedZ);
    GameRandom_Seed(nullptr, int32_t(seed), nullptr);
    const float r = GameRandom_Range(nullptr, 0.0f, 1.0f, nullptr);
    StageCandidate_Instance* chosen = nullptr;
    StageCandidate_Instance* lastPositive = nullptr;
    float sum = 0.0f;
    for (int32_t i = 0; i < count && chosen == nullptr; ++i)
    {
        auto* candidate = List_get_Item<StageCandidate_Instance*>(candidates, i);
        if (candidate == nullptr)
            continue;
        sum += candidate->weight;
        if (candidate->weight > 0.0f)
            lastPositive = candidate;
        if (r < sum)
            chosen = candidate;
    }
    // A draw past the sum (rounding) reaches no candidate: the last one of positive weight.
    if (chosen == nullptr)
    {
        for (int32_t i = count - 1; i >= 0 && lastPositive == nullptr; --i)
        {
            auto* candidate = List_get_Item<StageCandidate_Instance*>(candidates, i);
            if (candidate != nullptr && candidate->weight > 0.0f)
                lastPositive = candidate;
        }
        chosen = lastPositive;
    }
    if (chosen != nullptr && chosen->weight == 0.0f && Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::LogError(std::string(kWorldZeroWeightMessage) + std::to_string(chosen->pattern));
    return chosen;
}

ManagedList* WorldController_BuildStageCandidates(WorldController_Instance* self, int32_t region, PatternSet_Instance* patterns, ManagedList* previous,
                                                  const MethodRecord*)
{
    NullCheck(self);
    auto* result = static_cast<ManagedList*>(CreateInstanceOfClass(StageCandidateListClass()));
    const int32_t patternCount = patterns != nullptr && patterns->items != nullptr ? List_get_Count(patterns->items) : 0;
    GameSession_Instance* session = Session();
    const int32_t only = session != nullptr && session->pendingRequest != nullptr ? session->pendingRequest->pattern : -1;
    // The eligible pattern numbers, in order (a plain buffer: ints are no managed references).
    std::vector<int32_t> eligible;
    if (only >= 0)
        eligible.push_back(only);
    else
        for (int32_t i = 0; i < patternCount; ++i)
        {
            auto* pattern = List_get_Item<PatternData_Instance*>(patterns->items, i);
            if (pattern != nullptr && pattern->mMinStage >= 0 && region >= pattern->mMinStage && (pattern->mMaxStage == -1 || pattern->mMaxStage >= region))
                eligible.push_back(i);
        }
    const int32_t perStage = StageStateStatics()->CandidatesPerStage;
    const int32_t previousCount = previous != nullptr ? List_get_Count(previous) : 0;
    for (int32_t i = 0; i < previousCount && int32_t(eligible.size()) > perStage; ++i)
    {
        auto* candidate = List_get_Item<StageCandidate_Instance*>(previous, i);
        if (candidate == nullptr)
            continue;
        auto found = std::find(eligible.begin(), eligible.end(), candidate->pattern);
        if (found != eligible.end())
            eligible.erase(found);
    }
    if (eligible.empty())
    {
        Game::LogError(std::string(kWorldNoCandidatesMessage) + std::to_string(region));
        return result;
    }
    int32_t drawn = 0;
    while (drawn < perStage && !eligible.empty())
    {
        const int32_t index = GameRandom_RangeInt(nullptr, 0, int32_t(eligible.size()), nullptr);
        const int32_t at = std::clamp(index, 0, int32_t(eligible.size()) - 1);
        List_Add<ManagedObjectHeader*>(result, NewStageCandidate(eligible[size_t(at)], 1.0f));
        eligible.erase(eligible.begin() + at);
        ++drawn;
    }
    auto frequencyOf = [&](int32_t number) {
        if (number < 0 || number >= patternCount)
            return 0.0f;
        auto* pattern = List_get_Item<PatternData_Instance*>(patterns->items, number);
        return pattern != nullptr ? pattern->StageFrequency : 0.0f;
    };
    float total = 0.0f;
    for (int32_t i = 0; i < drawn; ++i)
        total += frequencyOf(List_get_Item<StageCandidate_Instance*>(result, i)->pattern);
    if (!(total > 0.0f))
        Game::Log(std::string(kWorldEqualWeightsMessage) + std::to_string(region));
    for (int32_t i = 0; i < drawn; ++i)
    {
        auto* candidate = List_get_Item<StageCandidate_Instance*>(result, i);
        candidate->weight = total > 0.0f ? frequencyOf(candidate->pattern) / total : 1.0f / float(drawn);
    }
    ManagedDictionary* guard = WorldControllerStatics()->chainGuard;
    std::vector<int32_t> appended;  // this chain's entries in the guard, taken out after it
    for (int32_t i = drawn - 1; i >= 0; --i)
    {
        int32_t number = List_get_Item<StageCandidate_Instance*>(result, i)->pattern;
        while (number >= 0 && number < patternCount)
        {
            auto* pattern = List_get_Item<PatternData_Instance*>(patterns->items, number);
            const int32_t next = pattern != nullptr ? pattern->NextPattern : -1;
            if (next < 1 || next - 1 >= patternCount || Dictionary_ContainsKey<int32_t>(guard, next - 1) != 0)
                break;
            Dictionary_set_Item<int32_t, int32_t>(guard, next - 1, 1);
            appended.push_back(next - 1);
            List_Add<ManagedObjectHeader*>(result, NewStageCandidate(next - 1, 0.0f));
            number = next - 1;
        }
        for (int32_t key : appended)
            Dictionary_Remove<int32_t, int32_t>(guard, key);
        appended.clear();
    }
    return result;
}

void WorldController_ShiftOrigin(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(self->craft))
        return;
    const float craftX = CraftPosition(self).x;
    const int32_t blocks = int32_t(craftX / kWorldBlockSize);
    const Vector3 shift{-float(blocks) * kWorldBlockSize, 0.0f, 0.0f};
    int32_t moved = 0;
    auto move = [&](Transform_Instance* transform) {
        if (!WidgetKit::Alive(transform))
            return;
        Transform_set_position(transform, Vector3_op_Addition(nullptr, Transform_get_position(transform, nullptr), shift, nullptr), nullptr);
        ++moved;
    };
    move(WidgetKit::TransformOf(static_cast<Component_Instance*>(self->craft)));
    GameSession_Instance* session = Session();
    if (session != nullptr && WidgetKit::Alive(session->sky))
        move(WidgetKit::TransformOf(session->sky));
    // The session's base and second ground objects; its ground plane follows the camera anyway.
    if (session != nullptr)
        for (GameObject_Instance* object : {session->baseObject, session->secondObject})
            if (WidgetKit::Alive(object))
                move(WidgetKit::TransformOf(object));
    const int32_t looseCount = self->looseObjects != nullptr ? List_get_Count(self->looseObjects) : 0;
    for (int32_t i = 0; i < looseCount; ++i)
    {
        auto* object = List_get_Item<GameObject_Instance*>(self->looseObjects, i);
        if (!WidgetKit::Alive(object) || GameObject_get_activeSelf(object, nullptr) == 0)
            continue;
        Transform_Instance* transform = WidgetKit::TransformOf(object);
        if (Transform_get_parent(transform, nullptr) == nullptr)
            move(transform);
    }
    const int32_t markerCount = self->markers != nullptr ? List_get_Count(self->markers) : 0;
    for (int32_t i = 0; i < markerCount; ++i)
    {
        auto* marker = List_get_Item<MonoBehaviour_Instance*>(self->markers, i);
        if (WidgetKit::Alive(marker))
            move(WidgetKit::TransformOf(static_cast<Component_Instance*>(marker)));
    }
    const int32_t ambientCount = self->activeAmbient != nullptr ? Queue_get_Count(self->activeAmbient, nullptr) : 0;
    for (int32_t i = 0; i < ambientCount; ++i)
    {
        auto* piece = static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->activeAmbient, nullptr));
        if (WidgetKit::Alive(piece))
            move(WidgetKit::TransformOf(static_cast<Component_Instance*>(piece)));
        Queue_Enqueue(self->activeAmbient, piece, nullptr);
    }
    self->originOffset += double(blocks) * double(kWorldBlockSize);
    self->craftBlockX -= blocks;
    if (Debug_get_isDebugBuild(nullptr, nullptr) != 0)
        Game::Log(std::string(kWorldShiftMessage) + std::to_string(moved));
}

void WorldController_MakeSlots(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    const int32_t count = WorldControllerStatics()->SlotCount;
    self->slots = NewManagedArray(ArrayClassOf(&BlockSlot_Class), count);
    for (int32_t i = 0; i < count; ++i)
        ArrayElement<BlockSlot_Instance*>(self->slots, i) = NewBlockSlot();
}

StageState_Instance* WorldController_CurrentStage(WorldController_Instance* self, const MethodRecord*)
{
    NullCheck(self);
    if (self->stageStates == nullptr || self->stageStateIndex < 0 || self->stageStateIndex >= self->stageStates->GetLength())
        return nullptr;
    return ArrayElement<StageState_Instance*>(self->stageStates, self->stageStateIndex);
}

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
        .Field("pickupDefinitions", offsetof(T, pickupDefinitions), kTypeSzArray, ArrayClassOf(&PickupDefinition_Class))
        .StaticField("CellsPerRow", offsetof(S, CellsPerRow), kTypeI4, number)
        .StaticField("ParkingPosition", offsetof(S, ParkingPosition), kTypeValueType, &Vector3_Class)
        .StaticField("popupPools", offsetof(S, popupPools), kTypeSzArray, ArrayClassOf(&Queue_Class), kPrivate)
        .StaticField("TemplateTag", offsetof(S, TemplateTag), kTypeString, &::String_Class)
        .StaticField("MergedAwayTag", offsetof(S, MergedAwayTag), kTypeString, &::String_Class)
        .StaticField("SlotCount", offsetof(S, SlotCount), kTypeI4, number)
        .StaticField("chainGuard", offsetof(S, chainGuard), kTypeGenericInst, s_IntMapClass, kPrivate)
        .StaticField("SpawnDensity", offsetof(S, SpawnDensity), kTypeR4, real)
        .StaticField("current", offsetof(S, current), kTypeClass, &WorldController_Class, kPrivate)
        .StaticSize(sizeof(S))
        .StaticConstructor(s_Cctor)
        .Method(s_Ctor);
    for (MethodRecord& method : s_Methods)
        builder.Method(method);
}
