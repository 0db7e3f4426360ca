#include "Runtime/Network/VexelAnalyticsManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

VexelAnalyticsManager* GetVexelAnalyticsManagerPtr() { return static_cast<VexelAnalyticsManager*>(GetManagerPtrFromContext(kVexelAnalyticsManager)); }
