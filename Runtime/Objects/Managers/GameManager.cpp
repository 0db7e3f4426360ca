#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

void GameManager::CleanupBeforeDelete()
{
    ManagerTable& table = GetManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (table.managers[slot] == this)
            table.managers[slot] = nullptr;
}
