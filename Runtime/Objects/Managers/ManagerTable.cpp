#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Objects/Managers/GameManager.h"

namespace
{
    struct SlotNames
    {
        const char* names[kManagerCount];
    };

    // Each slot's row of the class table, checked to cover every slot exactly once.
    constexpr SlotNames MakeSlotNames()
    {
        SlotNames result{};
#define VEXEL_MANAGER_SLOT_NAME(Name, id, Base, abstract, slot) result.names[slot] = #Name;
#define VEXEL_EMPTY_SLOT_NAME(Name, slot) result.names[slot] = #Name;
        VEXEL_CLASS_TABLE(VEXEL_CLASS_ID_SKIP, VEXEL_MANAGER_SLOT_NAME, VEXEL_EMPTY_SLOT_NAME)
#undef VEXEL_MANAGER_SLOT_NAME
#undef VEXEL_EMPTY_SLOT_NAME
        return result;
    }
    constexpr SlotNames kSlotNames = MakeSlotNames();
    static_assert([] {
        for (const char* name : kSlotNames.names)
            if (name == nullptr)
                return false;
        return true;
    }(), "every manager-context slot has one row in the class table");
}

const char* const (&kManagerSlotClassNames)[kManagerCount] = kSlotNames.names;

namespace
{
    // Zero-filled before anything runs: plain data, constant-initialised.
    ManagerTable s_ManagerTable = {};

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
    {
        const int classID = ManagerSlotClassID(slot);
        if (classID != kClassID_None && Object::FindClassInfo(classID) != nullptr)
            table.classIDs[slot] = classID;
    }
}

ManagerTable& GetManagerTable() { return s_ManagerTable; }
GameManager* GetManagerFromContext(int slot) { return s_ManagerTable.managers[slot]; }
void* GetManagerPtrFromContext(int slot) { return s_ManagerTable.managers[slot]; }
bool IsManagerContextSlotFilled(int slot) { return s_ManagerTable.managers[slot] != nullptr; }
void SetManagerInContext(int slot, GameManager* manager) { s_ManagerTable.managers[slot] = manager; }

EngineString LoadFirstGlobalManagers(const char* path)
{
    for (int slot : kFirstGlobalManagerSlots)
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
    if (preloadData != nullptr && !IsDerivedFromClassID(preloadData->GetClassID(), kClassID_PreloadData))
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
