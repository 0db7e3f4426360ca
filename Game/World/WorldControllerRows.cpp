// Rows, pools and recycling of the world controller: the containers of a new world, the craft,
// the pools of a stage, row spawning, copies taken and given back.
#include <algorithm>
#include "Game/Core/GameSession.h"
#include "Game/Core/PatternGrid.h"
#include "Game/Core/StepMover.h"
#include "Game/World/Steps/StepRecords.h"
#include "Game/World/Steps/SpawnStep.h"
#include "Game/World/Steps/StepRunner.h"
#include "Game/World/WorldController.h"
#include "Platform/ManagedRuntime/ClassLibrary/NumberParsing.h"
#include "ScriptApi/GameObjects/GameObject.h"
#include "ScriptApi/Objects/Object.h"
#include "ScriptApi/Physics/Colliders.h"
#include "ScriptApi/Physics/Rigidbody.h"
#include "ScriptApi/Transforms/Transform.h"

using namespace VexelEngine;

ManagedClassRecord WorldControllerFillPools_Class;

namespace
{
    using Controller = WorldController_Instance;

    ManagedDictionary* NewIntMap()
    {
        ManagedClassRecord* const pair[] = {&::Int32_Class, &::Int32_Class};
        return static_cast<ManagedDictionary*>(CreateInstanceOfClass(MakeGenericClass(&Dictionary_Class, pair, 2)));
    }

    int32_t DefinitionCount(Controller* self)
    {
        return self->world != nullptr && self->world->objects != nullptr ? List_get_Count(self->world->objects) : 0;
    }
    WorldObjectDef_Instance* DefinitionAt(Controller* self, int32_t index)
    {
        return static_cast<WorldObjectDef_Instance*>(List_get_Item<ManagedObjectHeader*>(self->world->objects, index));
    }
    int32_t PoolCount(Controller* self) { return self->definitionPools != nullptr ? self->definitionPools->GetLength() : 0; }
    PiecePool_Instance* PoolAt(Controller* self, int32_t index) { return self->definitionPools->At<PiecePool_Instance*>(uint32_t(index)); }
    int32_t PatternCount(Controller* self)
    {
        PatternSet_Instance* patterns = self->world != nullptr ? self->world->patterns : nullptr;
        return patterns != nullptr && patterns->items != nullptr ? List_get_Count(patterns->items) : 0;
    }
    PatternData_Instance* PatternAt(Controller* self, int32_t number)
    {
        return static_cast<PatternData_Instance*>(List_get_Item<ManagedObjectHeader*>(self->world->patterns->items, number));
    }
    std::string DefinitionId(WorldObjectDef_Instance* definition) { return definition != nullptr ? Game::Utf8(definition->id) : std::string(); }
    float CraftX(Controller* self)
    {
        return WidgetKit::Alive(self->craft) ? Transform_get_position(WidgetKit::TransformOf(self->craft), nullptr).x : 0.0f;
    }
    GameObject_Instance* PieceObject(SpawnedObject_Instance* piece) { return Component_get_gameObject(piece, nullptr); }

    // The pool-filling coroutine of PrepareStage.
    struct FillPools : ManagedObjectHeader
    {
        Controller* controller;
        ManagedList* candidates;  // List<StageCandidate>
        ManagedArray* need;       // int[] per definition
        int32_t region;
        int32_t state;  // 0 start, 1 filling, 2 the last frame's wait, 3 done
        int32_t definition;
        int32_t failures;
        int32_t made;
        float budget;
        ManagedBool spread;
    };

    void ComputeNeed(FillPools* self)
    {
        Controller* controller = self->controller;
        const int32_t definitions = DefinitionCount(controller);
        self->need = NewManagedArray(ArrayClassOf(&::Int32_Class), definitions);
        const int32_t candidates = self->candidates != nullptr ? List_get_Count(self->candidates) : 0;
        const int32_t patterns = PatternCount(controller);
        for (int32_t c = 0; c < candidates; ++c)
        {
            auto* candidate = static_cast<StageCandidate_Instance*>(List_get_Item<ManagedObjectHeader*>(self->candidates, c));
            if (candidate == nullptr)
                continue;
            PatternData_Instance* pattern = candidate->pattern >= 0 && candidate->pattern < patterns ? PatternAt(controller, candidate->pattern) : nullptr;
            if (pattern == nullptr || pattern->definitionCounts == nullptr)
            {
                Game::LogError(kWorldNoPatternCountsMessage + std::to_string(candidate->pattern));
                continue;
            }
            const int32_t counted = std::min(definitions, pattern->definitionCounts->GetLength());
            for (int32_t d = 0; d < counted; ++d)
            {
                int32_t& need = self->need->At<int32_t>(uint32_t(d));
                need = std::max(need, pattern->definitionCounts->At<int32_t>(uint32_t(d)));
            }
        }
    }

    // Fills the pools from the current definition on; answers true when it must wait a frame.
    bool FillStep(FillPools* self)
    {
        Controller* controller = self->controller;
        const int32_t definitions = std::min(DefinitionCount(controller), PoolCount(controller));
        const Vector3 parking = WorldControllerStatics()->ParkingPosition;
        for (; self->definition < definitions; ++self->definition, self->failures = 0)
        {
            const int32_t d = self->definition;
            WorldObjectDef_Instance* definition = DefinitionAt(controller, d);
            PiecePool_Instance* pool = PoolAt(controller, d);
            const bool stepPlaced = controller->stepSpawnCounts != nullptr && Dictionary_ContainsKey<int32_t>(controller->stepSpawnCounts, d) != 0;
            const int32_t target = (stepPlaced ? kWorldStepSpawnReserve : 0) + self->need->At<int32_t>(uint32_t(d)) * kWorldCopiesPerCell;
            while (PiecePool_get_Count(pool, nullptr) < target)
            {
                const int32_t size = PiecePool_get_Count(pool, nullptr);
                const Vector3 position{parking.x, parking.y + float(size) * kWorldPoolStackStep, parking.z + float(d) * kWorldPoolRowStep};
                SpawnedObject_Instance* copy = WorldController_CreatePieceCopy(controller, d, position, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
                if (copy == nullptr)
                {
                    Game::LogError(kWorldCopyFailedMessage + std::to_string(d));
                    if (++self->failures >= target)
                        return false;
                    continue;
                }
                const float cost = definition != nullptr ? definition->spawnCost : 0.0f;
                if (copy->spawnCost != cost)
                    Game::LogWarning(kWorldCopyCostMessage + std::to_string(copy->spawnCost) + kWorldCopyCostMiddle + std::to_string(cost) +
                                     kWorldCopyCostName + Game::Utf8(Object_get_name(copy, nullptr)));
                self->budget += cost;
                ++self->made;
                WorldController_Recycle(controller, copy, d, 0, 0, nullptr);
                if (self->spread != 0 && self->budget >= kWorldFillBudgetPerFrame)
                {
                    self->budget = 0.0f;
                    return true;
                }
            }
        }
        return false;
    }

    ManagedBool FillPools_MoveNext(FillPools* self, const MethodRecord*)
    {
        NullCheck(self);
        Controller* controller = self->controller;
        switch (self->state)
        {
            case 0:
                self->state = 1;
                if (self->spread != 0)
                    return 1;
                [[fallthrough]];
            case 1:
                if (self->need == nullptr)
                    ComputeNeed(self);
                if (FillStep(self))
                    return 1;
                if (self->definition < std::min(DefinitionCount(controller), PoolCount(controller)))
                {
                    // The copies of one definition could not be made: the stage stays not ready.
                    self->state = 3;
                    return 0;
                }
                if (self->region >= 0)
                {
                    StageState_Instance* stage = WorldController_CurrentStage(controller, nullptr);
                    if (stage != nullptr)
                        stage->ready = 1;
                }
                self->state = 2;
                return 1;
            default:
                self->state = 3;
                return 0;
        }
    }
    ManagedObjectHeader* FillPools_get_Current(FillPools*, const MethodRecord*) { return nullptr; }
    void FillPools_Reset(FillPools*, const MethodRecord*) { RaiseManagedException(GetNotSupportedException()); }

    void PushSteps(ManagedList* stack, Step_Instance* step)
    {
        ManagedList* children = Step_GetChildren(step);
        const int32_t count = children != nullptr ? List_get_Count(children) : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* child = static_cast<Step_Instance*>(List_get_Item<ManagedObjectHeader*>(children, i));
            if (child != nullptr)
                Stack_Push(stack, child, nullptr);
        }
    }

    // The spawn steps that place each definition.
    void CountSpawnSteps(Controller* self, WorldData_Instance* world)
    {
        if (world->steps == nullptr || world->steps->root == nullptr)
            return;
        auto* stack = static_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
        Stack_ctor(stack, nullptr);
        Stack_Push(stack, world->steps->root, nullptr);
        while (Stack_get_Count(stack, nullptr) > 0)
        {
            auto* step = static_cast<Step_Instance*>(Stack_Pop(stack, nullptr));
            if (auto* spawn = IsInst<SpawnStep_Instance>(step, &SpawnStep_Class))
            {
                ManagedString* id = spawn->objectRef != nullptr ? spawn->objectRef->objectID : nullptr;
                const int32_t index = WorldData_IndexOfObject(world, id, nullptr);
                if (index < 0)
                    Game::LogWarning(kWorldSpawnStepUnknownMessage + Game::Utf8(id));
                else
                {
                    int32_t count = 0;
                    Dictionary_TryGetValue<int32_t, int32_t>(self->stepSpawnCounts, index, &count);
                    Dictionary_set_Item<int32_t, int32_t>(self->stepSpawnCounts, index, count + 1);
                }
            }
            PushSteps(stack, step);
        }
    }

    // The seams the pieces, the builder and the mover reach the running world's controller through.
    Controller* Current()
    {
        Controller* current = WorldControllerStatics()->current;
        return WidgetKit::Alive(current) ? current : nullptr;
    }
    void RecycleThroughCurrent(SpawnedObject_Instance* piece, int32_t index, bool recursive, bool deferred)
    {
        if (Controller* current = Current())
            WorldController_Recycle(current, piece, index, recursive ? 1 : 0, deferred ? 1 : 0, nullptr);
    }
    SpawnedObject_Instance* SpawnThroughCurrent(int32_t index, Vector3 position, Quaternion rotation, bool startEvent)
    {
        Controller* current = Current();
        return current != nullptr ? WorldController_SpawnFromPool(current, index, startEvent ? 1 : 0, position, rotation, nullptr) : nullptr;
    }
    bool InViewOfCurrent(Vector3 position, float radius)
    {
        Controller* current = Current();
        return current == nullptr || WorldController_IsInView(current, position, radius, nullptr) != 0;
    }

    MethodRecord s_FillMoveNext = MakeMethod<&FillPools_MoveNext>("MoveNext", kMethodVirtual, &::Boolean_Class);
    MethodRecord s_FillCurrent = MakeMethod<&FillPools_get_Current>("get_Current", kMethodVirtual, &::Object_Class);
    MethodRecord s_FillReset = MakeMethod<&FillPools_Reset>("Reset", kMethodVirtual);
}

void WorldController_NewWorld(Controller* self, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(self);
    NullCheck(world);
    self->world = world;
    WorldController_MakeContainers(self, nullptr);
    WorldControllerStatics()->current = self;
    SetSpawnedObjectRecycler(&RecycleThroughCurrent);
    SetWorldPoolSpawner(&SpawnThroughCurrent);
    SetStepMoverViewTest(&InViewOfCurrent);
    WorldController_PrecreateAmbient(self, nullptr);
    WorldController_PreparePopupPools(self, nullptr);
    WorldController_CreateCraft(self, world, nullptr);
    if (!WidgetKit::Alive(self->craft))
    {
        Game::LogError(kWorldNoCraftMessage);
        return;
    }
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    if (WidgetKit::Alive(session) && WidgetKit::Alive(session->secondObject))
        GameObject_SetActive(session->secondObject, world->showSecondObject, nullptr);
    WorldController_ResetSoundPool(self, nullptr);
    if (WidgetKit::Alive(session) && WidgetKit::Alive(session->baseObject))
        GameObject_SetActive(session->baseObject, world->showBaseObject != 0 && world->useAlternateBase == 0 ? 1 : 0, nullptr);
    if (world->useAlternateBase != 0 && WidgetKit::Alive(self->alternateBasePrefab))
        self->alternateBase = IsInst<GameObject_Instance>(Object_Instantiate(nullptr, self->alternateBasePrefab, nullptr), &GameObject_Class);
    WorldController_MakeSlots(self, nullptr);
    const int32_t definitions = DefinitionCount(self);
    self->definitionPools = NewManagedArray(ArrayClassOf(&PiecePool_Class), definitions);
    for (int32_t d = 0; d < definitions; ++d)
        self->definitionPools->At<PiecePool_Instance*>(uint32_t(d)) = NewPiecePool(kPiecePoolDefinitionCapacity);
    self->stepSpawnCounts = NewIntMap();
    CountSpawnSteps(self, world);
    WorldController_RequestMarkers(self, nullptr);
}

void WorldController_CreateCraft(Controller* self, WorldData_Instance* world, const MethodRecord*)
{
    NullCheck(self);
    if (WidgetKit::Alive(self->craft))
        Object_Destroy(nullptr, PieceObject(reinterpret_cast<SpawnedObject_Instance*>(self->craft)), nullptr);
    self->craft = nullptr;
    GameSession_Instance* session = GameSession_GetInstance(nullptr, nullptr);
    ManagedArray* prefabs = WidgetKit::Alive(session) ? session->craftPrefabs : nullptr;
    auto* prefab = prefabs != nullptr && prefabs->GetLength() > 0 ? prefabs->At<GameObject_Instance*>(0) : nullptr;
    if (!WidgetKit::Alive(prefab))
        return;
    const Vector3 start = WidgetKit::Alive(session->craftStartPoint) ? Transform_get_position(session->craftStartPoint, nullptr) : Vector3{};
    auto* object = IsInst<GameObject_Instance>(
        Object_Instantiate_PositionRotation(nullptr, prefab, start, Quaternion{0.0f, 0.0f, 0.0f, 1.0f}, nullptr), &GameObject_Class);
    if (object == nullptr)
        return;
    self->craft = WidgetKit::FindComponent<PlayerCraft_Instance>(object, &PlayerCraft_Class);
    Object_set_name(object, Game::Text(kWorldCraftObjectName), nullptr);
    if (self->craft != nullptr)
        PlayerCraft_Setup(self->craft, world->craft, nullptr);
}

void WorldController_PrepareStage(Controller* self, int32_t region, ManagedBool spread, const MethodRecord*)
{
    NullCheck(self);
    StageState_Instance* state = WorldController_CurrentStage(self, nullptr);
    if (state == nullptr || state->ready != 0 || self->world == nullptr)
        return;
    state->candidates = WorldController_BuildStageCandidates(self, region, self->world->patterns, state->candidates, nullptr);
    MonoBehaviour_StartCoroutine(self, WorldController_FillPools(self, spread, region, state->candidates, nullptr), nullptr);
}

ManagedObjectHeader* WorldController_FillPools(Controller* self, ManagedBool spread, int32_t region, ManagedList* candidates, const MethodRecord*)
{
    auto* routine = static_cast<FillPools*>(NewManagedObject(&WorldControllerFillPools_Class));
    routine->controller = self;
    routine->spread = spread;
    routine->region = region;
    routine->candidates = candidates;
    return routine;
}

void WorldController_SpawnRows(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    self->piecesThisFrame = 0;
    if (self->slots == nullptr)
        return;
    const int32_t slots = self->slots->GetLength();
    const float craftX = CraftX(self);
    bool spawned = true;
    while (spawned && self->piecesThisFrame < kWorldPiecesPerFrame)
    {
        spawned = false;
        // A pass stops once the frame's pieces are placed; the cursor keeps the slots' turns fair.
        for (int32_t visit = 0; visit < slots && self->piecesThisFrame < kWorldPiecesPerFrame; ++visit)
        {
            const int32_t index = self->slotCursor;
            self->slotCursor = (self->slotCursor + 1) % slots;
            auto* slot = self->slots->At<BlockSlot_Instance*>(uint32_t(index));
            if (slot == nullptr || slot->active == 0 || slot->pattern < 0 || slot->rowsSpawned >= kWorldCellsPerRow)
                continue;
            const float ahead = float(slot->blockX) * kWorldBlockSize + float(slot->rowsSpawned) * self->cellSize - craftX;
            if (ahead > self->spawnAhead)
                continue;
            if (ahead < -self->cellSize)
            {
                slot->rowsSpawned += 1;
                continue;
            }
            WorldController_SpawnPatternRow(self, slot->blockX, slot->blockZ, slot->rowsSpawned, index, nullptr);
            slot->rowsSpawned += 1;
            spawned = true;
        }
    }
}

void WorldController_SpawnPatternRow(Controller* self, int32_t blockX, int32_t blockZ, int32_t row, int32_t slotIndex, const MethodRecord*)
{
    NullCheck(self);
    auto* slot = self->slots->At<BlockSlot_Instance*>(uint32_t(slotIndex));
    NullCheck(slot);
    const int32_t number = slot->pattern;
    if (number < 0 || number >= PatternCount(self) || PatternAt(self, number) == nullptr)
    {
        Game::LogError(kWorldBadPatternMessage + std::to_string(number));
        return;
    }
    PatternData_Instance* pattern = PatternAt(self, number);
    const int32_t first = PatternGrid_FindFirstInRow(nullptr, pattern, row, nullptr);
    if (first < 0)
        return;
    const int32_t lo = row * kWorldCellsPerRow;
    const int32_t hi = lo + kWorldCellsPerRow - 1;
    const int32_t definitions = std::min(DefinitionCount(self), PoolCount(self));
    const int32_t cells = List_get_Count(pattern->cells);
    const float cell = self->cellSize;
    for (int32_t i = first; i < cells; ++i)
    {
        auto* entry = static_cast<PatternCell_Instance*>(List_get_Item<ManagedObjectHeader*>(pattern->cells, i));
        if (entry == nullptr)
            continue;
        if (entry->index > hi)
            break;
        // Only cells of this row place: an index before it (out of order, or off the grid, which the
        // world's preparation reports) does not.
        if (entry->index < lo || entry->objectIndex < 0 || entry->objectIndex >= definitions || entry->merged != 0)
            continue;
        WorldObjectDef_Instance* definition = DefinitionAt(self, entry->objectIndex);
        if (definition == nullptr)
            continue;
        const int32_t column = entry->index - lo;
        Vector3 position{float(blockX) * kWorldBlockSize + cell * 0.5f + cell * float(row), 0.0f,
                         float(blockZ) * kWorldBlockSize + cell * 0.5f + cell * float(column)};
        if (definition->position != nullptr)
        {
            const Vector3 offset = Vector3Data_ToVector3(definition->position, nullptr);
            position = Vector3{position.x + offset.x, position.y + offset.y, position.z + offset.z};
        }
        const Vector3 angles = definition->rotation != nullptr ? Vector3Data_ToVector3(definition->rotation, nullptr) : Vector3{};
        SpawnedObject_Instance* piece =
            WorldController_SpawnFromPool(self, entry->objectIndex, 1, position, Quaternion_Euler_Vector(nullptr, angles, nullptr), nullptr);
        if (piece == nullptr)
        {
            Game::LogError(kWorldSpawnFailedMessage + DefinitionId(definition));
            return;
        }
        self->piecesThisFrame += 1;
        piece->placementIndex = slotIndex;
        PiecePool_Push(slot->pieces, piece, nullptr);
    }
}

SpawnedObject_Instance* WorldController_SpawnFromPool(Controller* self, int32_t index, ManagedBool startEvent, Vector3 position, Quaternion rotation,
                                                      const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= PoolCount(self) || index >= DefinitionCount(self))
    {
        Game::LogError(kWorldNoPoolMessage + std::to_string(index));
        return nullptr;
    }
    WorldObjectDef_Instance* definition = DefinitionAt(self, index);
    PiecePool_Instance* pool = PoolAt(self, index);
    while (PiecePool_get_Count(pool, nullptr) > 0 && !WidgetKit::Alive(PiecePool_Peek(pool, nullptr)))
    {
        PiecePool_Pop(pool, nullptr);
        Game::LogWarning(kWorldPooledGoneMessage + DefinitionId(definition));
    }
    SpawnedObject_Instance* piece = PiecePool_Pop(pool, nullptr);
    if (piece != nullptr)
    {
        Transform_Instance* transform = WidgetKit::TransformOf(piece);
        Transform_set_position(transform, position, nullptr);
        Transform_set_rotation(transform, rotation, nullptr);
        WorldData_RebuildChildren(self->world, piece, definition, nullptr);
    }
    else
        piece = WorldController_CreatePieceCopy(self, index, position, rotation, nullptr);
    if (piece == nullptr)
        return nullptr;
    GameObject_Instance* object = PieceObject(piece);
    GameObject_set_tag(object, WorldControllerStatics()->TemplateTag, nullptr);
    if (definition != nullptr && WidgetKit::Alive(definition->instance))
        GameObject_set_layer(object, GameObject_get_layer(definition->instance, nullptr), nullptr);
    piece->recycled = 0;
    if (definition != nullptr && definition->no_collision == 0 && WidgetKit::Alive(GameObject_GetComponent(object, TypeFromHandle(&Collider_Class), nullptr)) &&
        !WidgetKit::Alive(GameObject_GetComponent(object, TypeFromHandle(&Rigidbody_Class), nullptr)))
    {
        Game::LogWarning(kWorldAddedBodyMessage + DefinitionId(definition));
        auto* body = static_cast<Rigidbody_Instance*>(GameObject_AddComponent(object, TypeFromHandle(&Rigidbody_Class), nullptr));
        if (WidgetKit::Alive(body))
            Rigidbody_set_isKinematic(body, 1, nullptr);
    }
    SpawnedObject_SetActive(piece, 1);
    if (definition != nullptr && definition->isDynamic != 0 && startEvent != 0)
    {
        VirtualCall<void>(kSlotSpawnedOnBuilt, piece);
        StepRunner_Instance* runner = StepRunner_GetInstance(nullptr, nullptr);
        if (WidgetKit::Alive(runner))
            StepRunner_StartEventForPiece(runner, piece, definition, 0.0f, nullptr);
    }
    return piece;
}

SpawnedObject_Instance* WorldController_CreatePieceCopy(Controller* self, int32_t index, Vector3 position, Quaternion rotation, const MethodRecord*)
{
    NullCheck(self);
    WorldObjectDef_Instance* definition = index >= 0 && index < DefinitionCount(self) ? DefinitionAt(self, index) : nullptr;
    if (definition == nullptr || !WidgetKit::Alive(definition->instance))
    {
        Game::LogError(kWorldNoTemplateMessage + std::to_string(index) + kWorldNoTemplateId + DefinitionId(definition));
        return nullptr;
    }
    auto* object = IsInst<GameObject_Instance>(Object_Instantiate_PositionRotation(nullptr, definition->instance, position, rotation, nullptr), &GameObject_Class);
    if (object == nullptr)
    {
        Game::LogError(kWorldNoTemplateMessage + std::to_string(index) + kWorldNoTemplateId + DefinitionId(definition));
        return nullptr;
    }
    GameObject_set_tag(object, WorldControllerStatics()->TemplateTag, nullptr);
    Object_set_name(object, definition->id, nullptr);
    GameObject_SetActive(object, 1, nullptr);
    auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(object, &SpawnedObject_Class);
    if (piece == nullptr)
    {
        Game::LogError(kWorldCopyWithoutPieceMessage + DefinitionId(definition));
        return nullptr;
    }
    piece->recycled = 0;
    return piece;
}

void WorldController_Recycle(Controller* self, SpawnedObject_Instance* piece, int32_t index, ManagedBool deactivate, ManagedBool defer, const MethodRecord*)
{
    NullCheck(self);
    if (piece == nullptr)
        return;
    if (index < 0 || index >= DefinitionCount(self) || index >= PoolCount(self))
    {
        Game::LogWarning(kWorldRecycleIndexMessage + (WidgetKit::Alive(piece) ? Game::Utf8(Object_get_name(piece, nullptr)) : std::string()) +
                         kWorldRecycleIndexMiddle + std::to_string(index));
        return;
    }
    piece->recycled = 1;
    if (deactivate != 0 && WidgetKit::Alive(piece))
        SpawnedObject_ReleaseTree(piece, nullptr);
    if (!WidgetKit::Alive(piece) || !WidgetKit::Alive(PieceObject(piece)))
        return;
    piece->spawned = 0;
    piece->returnable = 0;
    piece->placementIndex = -1;
    if (defer != 0)
        Queue_Enqueue(self->releaseQueue, piece, nullptr);
    else
        SpawnedObject_SetActive(piece, 0);
    Transform_Instance* transform = WidgetKit::TransformOf(piece);
    if (Transform_get_parent(transform, nullptr) != nullptr)
        Transform_set_parent(transform, nullptr, nullptr);
    PiecePool_Push(PoolAt(self, index), piece, nullptr);
}

void WorldController_ProcessReleaseQueue(Controller* self, int32_t count, const MethodRecord*)
{
    NullCheck(self);
    if (self->releaseQueue == nullptr)
        return;
    const int32_t n = std::min(count, Queue_get_Count(self->releaseQueue, nullptr));
    for (int32_t i = 0; i < n; ++i)
    {
        auto* piece = static_cast<SpawnedObject_Instance*>(Queue_Dequeue(self->releaseQueue, nullptr));
        if (WidgetKit::Alive(piece) && piece->recycled != 0)
            SpawnedObject_SetActive(piece, 0);
    }
    self->releaseRemaining = Queue_get_Count(self->releaseQueue, nullptr);
}

void WorldController_ReleaseSlots(Controller* self, ManagedBool destroy, const MethodRecord*)
{
    NullCheck(self);
    if (self->slots == nullptr)
        Game::Log(kWorldNoSlotsMessage);
    else
    {
        for (int32_t s = 0; s < self->slots->GetLength(); ++s)
        {
            auto* slot = self->slots->At<BlockSlot_Instance*>(uint32_t(s));
            if (slot == nullptr)
                continue;
            while (SpawnedObject_Instance* piece = PiecePool_Pop(slot->pieces, nullptr))
            {
                if (destroy != 0)
                {
                    if (WidgetKit::Alive(piece))
                    {
                        SpawnedObject_ReleaseTree(piece, nullptr);
                        Object_Destroy(nullptr, PieceObject(piece), nullptr);
                    }
                }
                else
                    WorldController_Recycle(self, piece, piece->poolIndex, 1, 0, nullptr);
            }
            slot->region = -1;
            slot->blockX = kBlockSlotReleased;
            slot->blockZ = kBlockSlotReleased;
            slot->active = 0;
        }
    }
    StageState_Instance* stage = WorldController_CurrentStage(self, nullptr);
    if (destroy != 0)
        WorldController_DestroyPools(self, stage, nullptr);
    else if (stage != nullptr)
        stage->ready = 0;
}

void WorldController_DestroyPools(Controller* self, StageState_Instance* state, const MethodRecord*)
{
    NullCheck(self);
    if (self->definitionPools == nullptr)
    {
        Game::Log(kWorldNoPoolsMessage);
        return;
    }
    for (int32_t d = 0; d < PoolCount(self); ++d)
    {
        PiecePool_Instance* pool = PoolAt(self, d);
        if (pool == nullptr)
            continue;
        while (PiecePool_get_Count(pool, nullptr) > 0)
        {
            SpawnedObject_Instance* piece = PiecePool_Pop(pool, nullptr);
            if (WidgetKit::Alive(piece))
                Object_Destroy(nullptr, PieceObject(piece), nullptr);
            else
                Game::LogWarning(kWorldPooledGoneIndexMessage + std::to_string(d));
        }
    }
    if (state != nullptr)
        state->ready = 0;
}

ManagedBool WorldController_IsPooled(Controller* self, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(self);
    for (int32_t d = 0; d < PoolCount(self); ++d)
    {
        PiecePool_Instance* pool = PoolAt(self, d);
        if (pool != nullptr && PiecePool_Contains(pool, piece, nullptr) != 0)
            return 1;
    }
    return 0;
}

WorldObjectDef_Instance* WorldController_FindDefinitionOf(Controller* self, GameObject_Instance* object, const MethodRecord*)
{
    NullCheck(self);
    if (!WidgetKit::Alive(object))
        return nullptr;
    const int32_t definitions = DefinitionCount(self);
    auto* piece = WidgetKit::FindComponent<SpawnedObject_Instance>(object, &SpawnedObject_Class);
    if (piece != nullptr && piece->poolIndex >= 0 && piece->poolIndex < definitions)
        return DefinitionAt(self, piece->poolIndex);
    Transform_Instance* root = WidgetKit::TransformOf(object);
    while (Transform_Instance* parent = Transform_get_parent(root, nullptr))
        root = parent;
    int32_t index = -1;
    if (Int32_TryParse(nullptr, Object_get_name(root, nullptr), &index, nullptr) == 0 || index < 0 || index >= definitions)
        return nullptr;
    return DefinitionAt(self, index);
}

ManagedBool WorldController_IsInView(Controller* self, Vector3 point, float margin, const MethodRecord*)
{
    NullCheck(self);
    return Plane_GetDistanceToPoint(&self->cullPlaneA, point, nullptr) >= -margin && Plane_GetDistanceToPoint(&self->cullPlaneB, point, nullptr) >= -margin
               ? 1
               : 0;
}

void WorldController_AddLooseObject(Controller* self, GameObject_Instance* object, const MethodRecord*)
{
    NullCheck(self);
    List_Add<ManagedObjectHeader*>(self->looseObjects, object);
}

PatternSet_Instance* WorldController_get_Patterns(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    return self->world != nullptr ? self->world->patterns : nullptr;
}

void WorldController_set_Patterns(Controller* self, PatternSet_Instance* value, const MethodRecord*)
{
    NullCheck(self);
    if (self->world != nullptr)
        self->world->patterns = value;
}

PatternData_Instance* WorldController_GetPattern(Controller* self, int32_t index, const MethodRecord*)
{
    NullCheck(self);
    if (index < 0 || index >= PatternCount(self))
    {
        Game::LogError(kWorldBadPatternMessage + std::to_string(index));
        return nullptr;
    }
    return PatternAt(self, index);
}

void WorldController_InsertPattern(Controller* self, int32_t index, PatternData_Instance* pattern, const MethodRecord*)
{
    NullCheck(self);
    PatternSet_Instance* patterns = WorldController_get_Patterns(self, nullptr);
    const int32_t count = PatternCount(self);
    if (patterns == nullptr || patterns->items == nullptr || index < 0 || index > count)
    {
        Game::LogError(kWorldBadPatternMessage + std::to_string(index));
        return;
    }
    List_Add<ManagedObjectHeader*>(patterns->items, pattern);
    for (int32_t i = count; i > index; --i)
        List_set_Item<ManagedObjectHeader*>(patterns->items, i, List_get_Item<ManagedObjectHeader*>(patterns->items, i - 1));
    List_set_Item<ManagedObjectHeader*>(patterns->items, index, pattern);
}

void WorldController_ShowPiece(void*, SpawnedObject_Instance* piece, ManagedBool active, const MethodRecord*)
{
    NullCheck(piece);
    SpawnedObject_SetRenderersEnabled(piece, active, nullptr);
    GameObject_SetActive(PieceObject(piece), active, nullptr);
}

void WorldController_EnablePieceColliders(void*, SpawnedObject_Instance* piece, const MethodRecord*)
{
    NullCheck(piece);
    SpawnedObject_SetCollidersEnabled(piece, 1, nullptr);
}

void WorldController_MakeContainers(Controller* self, const MethodRecord*)
{
    NullCheck(self);
    auto newQueue = []() { return static_cast<ManagedQueue*>(NewManagedObject(&Queue_Class)); };
    if (self->releaseQueue == nullptr)
        self->releaseQueue = newQueue();
    if (self->ambientPool == nullptr)
        self->ambientPool = newQueue();
    if (self->activeAmbient == nullptr)
        self->activeAmbient = newQueue();
    if (self->looseObjects == nullptr)
        self->looseObjects = WidgetKit::NewList(&GameObject_Class);
    if (self->markers == nullptr)
        self->markers = WidgetKit::NewList(&MonoBehaviour_Class);
    if (self->soundPool == nullptr)
        self->soundPool = static_cast<ManagedList*>(NewManagedObject(&::Stack_Class));
    if (self->stepSpawnCounts == nullptr)
        self->stepSpawnCounts = NewIntMap();
    if (self->waitHalf == nullptr)
    {
        self->waitHalf = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        self->waitHalf->m_WaitSeconds = 0.5f;
    }
    if (self->waitThreeQuarters == nullptr)
    {
        self->waitThreeQuarters = static_cast<WaitForSeconds_Instance*>(NewManagedObject(&WaitForSeconds_Class));
        self->waitThreeQuarters->m_WaitSeconds = 0.75f;
    }
}

void DefineWorldControllerFillPoolsClass(ManagedImage* image)
{
    using R = FillPools;
    constexpr uint32_t kPrivate = kFieldAttrPrivate;
    ManagedClassBuilder(image, WorldControllerFillPools_Class, "", "WorldController/<FillPools>", &::Object_Class, sizeof(R))
        .Sealed()
        .Field("controller", offsetof(R, controller), kTypeClass, &WorldController_Class, kPrivate)
        .Field("candidates", offsetof(R, candidates), kTypeObject, &::Object_Class, kPrivate)
        .Field("need", offsetof(R, need), kTypeSzArray, ArrayClassOf(&::Int32_Class), kPrivate)
        .Field("region", offsetof(R, region), kTypeI4, &::Int32_Class, kPrivate)
        .Field("state", offsetof(R, state), kTypeI4, &::Int32_Class, kPrivate)
        .Field("definition", offsetof(R, definition), kTypeI4, &::Int32_Class, kPrivate)
        .Field("failures", offsetof(R, failures), kTypeI4, &::Int32_Class, kPrivate)
        .Field("made", offsetof(R, made), kTypeI4, &::Int32_Class, kPrivate)
        .Field("budget", offsetof(R, budget), kTypeR4, &::Single_Class, kPrivate)
        .Field("spread", offsetof(R, spread), kTypeBoolean, &::Boolean_Class, kPrivate)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorMoveNext, s_FillMoveNext)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorGetCurrent, s_FillCurrent)
        .Virtual(int32_t(kObjectVirtualSlotCount) + kEnumeratorReset, s_FillReset)
        .Implements(&IEnumerator_Class, kObjectVirtualSlotCount);
}
