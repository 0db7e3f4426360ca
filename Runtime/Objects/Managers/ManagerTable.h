// The fixed slots through which every game manager is reached. Slots 0-22 hold global managers,
// 23-26 the level managers of the active scene; an empty slot is null and callers test for it.
#pragma once
#include <cstdint>
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/BaseClasses/ClassIDs.h"

class GameManager;

// One constant per manager row and slot row of the class table: kPlayerSettings = 0 ...
#define VEXEL_MANAGER_SLOT_CONSTANT(Name, id, Base, abstract, slot) k##Name = slot,
#define VEXEL_EMPTY_SLOT_CONSTANT(Name, slot) k##Name = slot,
#define VEXEL_SLOT_COUNT(...) +1
enum ManagerContextSlot : int32_t
{
    VEXEL_CLASS_TABLE(VEXEL_CLASS_ID_SKIP, VEXEL_MANAGER_SLOT_CONSTANT, VEXEL_EMPTY_SLOT_CONSTANT)
    // The first level manager's slot: every slot below it holds a global manager.
    kGlobalManagerCount = kSceneSettings,
    kManagerCount = 0 VEXEL_CLASS_TABLE(VEXEL_CLASS_ID_SKIP, VEXEL_SLOT_COUNT, VEXEL_SLOT_COUNT)
};
#undef VEXEL_MANAGER_SLOT_CONSTANT
#undef VEXEL_EMPTY_SLOT_CONSTANT
#undef VEXEL_SLOT_COUNT

// The slots start-up requires, in the order it loads them; every other slot is optional and may be
// empty for the whole run.
inline constexpr int kFirstGlobalManagerSlots[] = {kPlayerSettings, kInputManager, kBuildSettings, kGraphicsSettings, kQualitySettings, kRuntimeInitializeOnLoadManager};

// The class name of each slot, from the class table.
extern const char* const (&kManagerSlotClassNames)[kManagerCount];

// The class id of each slot's class, kClassID_None for the slots whose class this system lacks.
constexpr int ManagerSlotClassID(int slot)
{
    for (const ClassTableEntry& entry : kClassTable)
        if (entry.managerSlot == slot)
            return entry.classID;
    return kClassID_None;
}

struct ManagerTable
{
    GameManager* managers[kManagerCount];
    int32_t classIDs[kManagerCount]; // -1: the slot's class is not registered in this build

    // Every class id to -1, then each slot's id from the class table when that class is registered.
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
