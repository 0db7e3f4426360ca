#include "Runtime/Network/VexelConnectSettings.h"
#include "Runtime/Objects/Managers/ManagerTable.h"

VexelConnectSettings::VexelConnectSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_PurchasingSettings(this), m_AnalyticsSettings(this)
{
}

VexelConnectSettings::~VexelConnectSettings() = default;

void VexelConnectSettings::SetDefaultValues()
{
    Super::SetDefaultValues();
    m_AnalyticsSettings.SetDefaultValues();
}

VexelConnectSettings* GetVexelConnectSettingsPtr() { return static_cast<VexelConnectSettings*>(GetManagerPtrFromContext(kVexelConnectSettings)); }
