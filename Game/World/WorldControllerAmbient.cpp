// Ambient objects, pooled sounds, popups, distance markers and unloading of the world controller.
#include "Game/World/WorldController.h"

using namespace VexelEngine;

void WorldController_UpdateAmbient(WorldController_Instance*, const MethodRecord*) {}
void WorldController_PrecreateAmbient(WorldController_Instance*, const MethodRecord*) {}
SpawnedObject_Instance* WorldController_CreateAmbientObject(WorldController_Instance*, const MethodRecord*) { return nullptr; }
SpawnedObject_Instance* WorldController_TakeAmbientObject(WorldController_Instance*, const MethodRecord*) { return nullptr; }
void WorldController_ReturnAmbientObject(WorldController_Instance*, SpawnedObject_Instance*, const MethodRecord*) {}
void WorldController_ReturnAllAmbient(WorldController_Instance*, const MethodRecord*) {}
void WorldController_ConfigureAmbient(WorldController_Instance*, MonoBehaviour_Instance*, GameObject_Instance*, const MethodRecord*) {}
ManagedObjectHeader* WorldController_FadeInAmbient(WorldController_Instance*, SpawnedObject_Instance*, const MethodRecord*) { return nullptr; }
void WorldController_ResetSoundPool(WorldController_Instance*, const MethodRecord*) {}
void WorldController_PlaySoundAt(WorldController_Instance*, Vector3, float, const MethodRecord*) {}
void WorldController_PreparePopupPools(WorldController_Instance*, const MethodRecord*) {}
MonoBehaviour_Instance* WorldController_ShowPopup(WorldController_Instance*, int32_t, int32_t, const MethodRecord*) { return nullptr; }
ManagedObjectHeader* WorldController_HidePopupLater(WorldController_Instance*, MonoBehaviour_Instance*, int32_t, const MethodRecord*) { return nullptr; }
void WorldController_DestroyPopupPools(void*, const MethodRecord*) {}
void WorldController_RequestMarkers(WorldController_Instance*, const MethodRecord*) {}
void WorldController_ShowDistanceMarkers(WorldController_Instance*, ManagedList*, const MethodRecord*) {}
void WorldController_DestroyMarkers(WorldController_Instance*, const MethodRecord*) {}
void WorldController_UnloadUnused(WorldController_Instance*, ManagedBool, const MethodRecord*) {}
float WorldController_SetSpawnDensity(void*, const MethodRecord*) { return 0.0f; }
void WorldController_OnProgressChanged(WorldController_Instance*, const MethodRecord*) {}
void WorldController_SkipToStageEnd(WorldController_Instance*, const MethodRecord*) {}
ManagedObjectHeader* WorldController_ScheduleBlockActivation(WorldController_Instance*, int32_t, int32_t, int32_t, int32_t, ManagedBool, const MethodRecord*) { return nullptr; }
ManagedObjectHeader* WorldController_DestroyWhenPassed(WorldController_Instance*, GameObject_Instance*, float, const MethodRecord*) { return nullptr; }
ManagedBool WorldController_MaySpawnEntry(WorldController_Instance*, ManagedObjectHeader*, int32_t, const MethodRecord*) { return 0; }
