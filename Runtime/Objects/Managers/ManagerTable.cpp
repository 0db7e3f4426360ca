#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/GameManager.h"

const char* const kManagerSlotClassNames[kManagerCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "DelayedCallManager", "PhysicsManager", "BuildSettings",
    "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface", "NavMeshAreas",
    "Physics2DSettings", "VexelAdsSettings", "ClusterInputManager", "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager", "VexelAnalyticsManager", "VexelConnectSettings", "SceneSettings",
    "RenderSettings", "LightmapSettings", "NavMeshSettings"};

namespace
{
    // Zero-filled before anything runs: plain data, constant-initialised.
    ManagerTable s_ManagerTable = {};

    enum { kPreloadDataClassID = 150 };

    Object* LoadLocalObject(const char* path, int localFileID)
    {
        IPersistentManager* manager = GetIPersistentManager();
        if (manager == nullptr)
            return nullptr;
        return IDToPointer(manager->GetInstanceIDOfPath(path, localFileID));
    }

    // The slot keeps the object only when it derives from the slot's class.
    void LoadManagerSlot(const char* path, int slot)
    {
        Object* object = LoadLocalObject(path, slot + 1);
        int classID = s_ManagerTable.classIDs[slot];
        if (object != nullptr && (classID == -1 || !IsDerivedFromClassID(object->GetClassID(), classID)))
            object = nullptr;
        SetManagerInContext(slot, static_cast<GameManager*>(object));
    }
}

bool IsWorldPlaying = true;

void ManagerTable::InitializeClassIDs(ManagerTable& table)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = StringToClassID(kManagerSlotClassNames[slot]);
}

ManagerTable& GetManagerTable() { return s_ManagerTable; }
GameManager* GetManagerFromContext(int slot) { return s_ManagerTable.managers[slot]; }
void* GetManagerPtrFromContext(int slot) { return s_ManagerTable.managers[slot]; }
bool IsManagerContextSlotFilled(int slot) { return s_ManagerTable.managers[slot] != nullptr; }
void SetManagerInContext(int slot, GameManager* manager) { s_ManagerTable.managers[slot] = manager; }

EngineString LoadFirstGlobalManagers(const char* path)
{
    static const int kFirstSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings, kRuntimeInitializeOnLoadManager};
    for (int slot : kFirstSlots)
    {
        LoadManagerSlot(path, slot);
        if (s_ManagerTable.managers[slot] == nullptr)
        {
            const char* className = s_ManagerTable.classIDs[slot] != -1 ? ClassIDToString(s_ManagerTable.classIDs[slot]) : kManagerSlotClassNames[slot];
            std::string text = FormatString("Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.", className, slot);
            return EngineString(text.c_str(), text.size());
        }
    }
    return EngineString();
}

EngineString LoadGameManagers(const char* managersPath, const char* preloadDataPath, uint32_t slotMask)
{
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
        if ((slotMask & (1u << slot)) != 0 && s_ManagerTable.classIDs[slot] != -1)
            LoadManagerSlot(managersPath, slot);

    Object* preloadData = LoadLocalObject(preloadDataPath, 1);
    if (preloadData != nullptr && !IsDerivedFromClassID(preloadData->GetClassID(), kPreloadDataClassID))
        preloadData = nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    if (preloadData == nullptr || manager == nullptr)
        return EngineString("PreloadData is missing. It should always be there.");

    dynamic_array<InstanceID> assets(kMemTempJobAlloc);
    manager->GetPreloadDataAssets(preloadData, assets);
    manager->LoadObjects(assets.data(), int(assets.size()), 0);
    if (manager->LoadFileCompletely(preloadDataPath) != 0)
        return EngineString("PlayerInitEngineGraphics: Loading game manager assets failed");
    // Both id counters move past the start-up range at the same moment.
    manager->ReserveLowInstanceIDs();
    ReserveRuntimeInstanceIDs();
    return EngineString();
}
