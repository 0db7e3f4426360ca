// Rows, pools and recycling of the world controller: the containers of a new world, the craft,
// the pools of a stage, row spawning, copies taken and given back.
#include "Game/World/WorldController.h"

using namespace VexelEngine;

void WorldController_NewWorld(WorldController_Instance*, WorldData_Instance*, const MethodRecord*) {}
void WorldController_CreateCraft(WorldController_Instance*, WorldData_Instance*, const MethodRecord*) {}
// Until the pools are filled here, the candidates are built and the stage counts as ready.
void WorldController_PrepareStage(WorldController_Instance* self, int32_t region, ManagedBool, const MethodRecord*)
{
    NullCheck(self);
    StageState_Instance* state = WorldController_CurrentStage(self, nullptr);
    if (state == nullptr || state->ready != 0 || self->world == nullptr)
        return;
    state->candidates = WorldController_BuildStageCandidates(self, region, self->world->patterns, state->candidates, nullptr);
    state->ready = region >= 0 ? 1 : 0;
}
ManagedObjectHeader* WorldController_FillPools(WorldController_Instance*, ManagedBool, int32_t, ManagedList*, const MethodRecord*) { return nullptr; }
void WorldController_SpawnRows(WorldController_Instance*, const MethodRecord*) {}
void WorldController_SpawnPatternRow(WorldController_Instance*, int32_t, int32_t, int32_t, int32_t, const MethodRecord*) {}
SpawnedObject_Instance* WorldController_SpawnFromPool(WorldController_Instance*, int32_t, ManagedBool, Vector3, Quaternion, const MethodRecord*) { return nullptr; }
SpawnedObject_Instance* WorldController_CreatePieceCopy(WorldController_Instance*, int32_t, Vector3, Quaternion, const MethodRecord*) { return nullptr; }
void WorldController_Recycle(WorldController_Instance*, SpawnedObject_Instance*, int32_t, ManagedBool, ManagedBool, const MethodRecord*) {}
void WorldController_ProcessReleaseQueue(WorldController_Instance*, int32_t, const MethodRecord*) {}
void WorldController_ReleaseSlots(WorldController_Instance*, ManagedBool, const MethodRecord*) {}
void WorldController_DestroyPools(WorldController_Instance*, StageState_Instance*, const MethodRecord*) {}
ManagedBool WorldController_IsPooled(WorldController_Instance*, SpawnedObject_Instance*, const MethodRecord*) { return 0; }
WorldObjectDef_Instance* WorldController_FindDefinitionOf(WorldController_Instance*, GameObject_Instance*, const MethodRecord*) { return nullptr; }
ManagedBool WorldController_IsInView(WorldController_Instance*, Vector3, float, const MethodRecord*) { return 0; }
void WorldController_AddLooseObject(WorldController_Instance*, GameObject_Instance*, const MethodRecord*) {}
PatternSet_Instance* WorldController_get_Patterns(WorldController_Instance*, const MethodRecord*) { return nullptr; }
void WorldController_set_Patterns(WorldController_Instance*, PatternSet_Instance*, const MethodRecord*) {}
PatternData_Instance* WorldController_GetPattern(WorldController_Instance*, int32_t, const MethodRecord*) { return nullptr; }
void WorldController_InsertPattern(WorldController_Instance*, int32_t, PatternData_Instance*, const MethodRecord*) {}
void WorldController_ShowPiece(void*, SpawnedObject_Instance*, ManagedBool, const MethodRecord*) {}
void WorldController_EnablePieceColliders(void*, SpawnedObject_Instance*, const MethodRecord*) {}
