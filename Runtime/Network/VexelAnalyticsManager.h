// VexelAnalyticsManager (class 303, manager slot 21): the analytics service's global manager. It
// holds nothing of its own; the script API's three VexelAnalyticsManager calls ask for it before
// they answer with the device's advertising and device identifiers.
#pragma once
#include "Runtime/Objects/Managers/GameManager.h"

class VexelAnalyticsManager : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(VexelAnalyticsManager, GlobalGameManager, false)
public:
    VexelAnalyticsManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    void CheckConsistency() override {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }
};

// Null when the global managers held none.
VexelAnalyticsManager* GetVexelAnalyticsManagerPtr();
