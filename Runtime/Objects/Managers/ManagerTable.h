// The fixed slots through which every game manager is reached. Slots 0-22 hold global managers,
// 23-26 the level managers of the active scene; an empty slot is null and callers test for it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"

class GameManager;

enum ManagerContextSlot : int32_t
{
    kPlayerSettings = 0,
    kInputManager = 1,
    kTagManager = 2,
    kAudioManager = 3,
    kScriptMapper = 4,
    kMonoManager = 5,
    kGraphicsSettings = 6,
    kTimeManager = 7,
    kDelayedCallManager = 8,
    kPhysicsManager = 9,
    kBuildSettings = 10,
    kQualitySettings = 11,
    kResourceManager = 12,
    kNetworkManager = 13,
    kMasterServerInterface = 14,
    kNavMeshAreas = 15,
    kPhysics2DSettings = 16,
    kVexelAdsSettings = 17,
    kClusterInputManager = 18,
    kRuntimeInitializeOnLoadManager = 19,
    kCloudWebServicesManager = 20,
    kVexelAnalyticsManager = 21,
    kVexelConnectSettings = 22,
    kGlobalManagerCount = 23,
    kSceneSettings = 23,
    kRenderSettings = 24,
    kLightmapSettings = 25,
    kNavMeshSettings = 26,
    kManagerCount = 27
};

// The class name of each slot, looked up in the class registry by InitializeClassIDs.
extern const char* const kManagerSlotClassNames[kManagerCount];

struct ManagerTable
{
    GameManager* managers[kManagerCount];
    int32_t classIDs[kManagerCount]; // -1: the slot's class is not registered in this build

    // Every class id to -1, then each slot's id from its class name.
    static void InitializeClassIDs(ManagerTable& table);
};

ManagerTable& GetManagerTable();
GameManager* GetManagerFromContext(int slot);
void* GetManagerPtrFromContext(int slot);
bool IsManagerContextSlotFilled(int slot);
void SetManagerInContext(int slot, GameManager* manager);

// True for the whole life of the player.
extern bool IsWorldPlaying;

// Both return "" on success, else the error text.
EngineString LoadFirstGlobalManagers(const char* path);
EngineString LoadGameManagers(const char* managersPath, const char* preloadDataPath, uint32_t slotMask);
