// FogSpawnTestPanel: a diagnostic panel with two buttons: one flips the scene's fog, the other
// scatters 100 copies of random prefabs of its list over the ground (x and z whole numbers in
// [0, 3000), height 0, the prefab's own rotation). An empty list is a content error: spawning raises.
#pragma once
#include "Game/GameScript.h"

constexpr const char* kFogButtonText = "Toggle fog";
constexpr const char* kSpawnButtonText = "Spawn 100";
constexpr int32_t kFogSpawnBatch = 100;
constexpr int32_t kFogSpawnExtent = 3000;

struct FogSpawnTestPanel_Instance : VexelEngine::MonoBehaviour_Instance
{
    ManagedBool fogOn;
    ManagedList* prefabs;  // List<GameObject>, scene
};

extern ManagedClassRecord FogSpawnTestPanel_Class;

void FogSpawnTestPanel_Start(FogSpawnTestPanel_Instance* self, const MethodRecord* method);
void FogSpawnTestPanel_OnGUI(FogSpawnTestPanel_Instance* self, const MethodRecord* method);
void FogSpawnTestPanel_ToggleFog(FogSpawnTestPanel_Instance* self, const MethodRecord* method);
void FogSpawnTestPanel_Spawn(FogSpawnTestPanel_Instance* self, int32_t count, const MethodRecord* method);

void DefineFogSpawnTestPanelClass(ManagedImage* image);
