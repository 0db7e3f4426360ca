// VexelConnectSettings (class 310, manager slot 22): the project's settings of the connected
// services as they were saved with it, the purchasing block and the analytics block. Nothing
// changes them at run time; the analytics settings' internal calls read them.
#pragma once
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Objects/Managers/GameManager.h"

class VexelConnectSettings;

// The purchasing service's stored switches; nothing in the engine reads them beyond the load.
struct VexelPurchasingSettings
{
    explicit VexelPurchasingSettings(VexelConnectSettings* owner) : m_Owner(owner) {}

    VexelConnectSettings* m_Owner; // not stored
    bool m_Enabled = false;
    bool m_TestMode = false;

    static const char* GetTypeString() { return "VexelPurchasingSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
    }
};

// The analytics service's switches and its two test addresses.
struct VexelAnalyticsSettings
{
    explicit VexelAnalyticsSettings(VexelConnectSettings* owner) : m_Owner(owner) {}

    // The switches' defaults; the addresses are kept.
    void SetDefaultValues()
    {
        m_Enabled = false;
        m_InitializeOnStartup = true;
        m_TestMode = false;
    }

    VexelConnectSettings* m_Owner; // not stored
    bool m_Enabled = false;
    bool m_InitializeOnStartup = true;
    bool m_TestMode = false;
    EngineString m_TestEventUrl;
    EngineString m_TestConfigUrl;

    static const char* GetTypeString() { return "VexelAnalyticsSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_InitializeOnStartup, "m_InitializeOnStartup");
        transfer.Transfer(m_TestMode, "m_TestMode");
        transfer.Align();
        transfer.Transfer(m_TestEventUrl, "m_TestEventUrl");
        transfer.Align();
        transfer.Transfer(m_TestConfigUrl, "m_TestConfigUrl");
        transfer.Align();
    }
};

class VexelConnectSettings : public GlobalGameManager
{
    VEXEL_DECLARE_OBJECT_CLASS(VexelConnectSettings, GlobalGameManager, false)
public:
    VexelConnectSettings(MemoryLabel label, ObjectCreationMode mode);
    ~VexelConnectSettings() override;

    void CheckConsistency() override {}
    // The analytics switches back to their defaults; the addresses and the purchasing block stay.
    void SetDefaultValues() override;
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    VexelPurchasingSettings m_PurchasingSettings;
    VexelAnalyticsSettings m_AnalyticsSettings;
};

// Null when the global managers held none.
VexelConnectSettings* GetVexelConnectSettingsPtr();

template<class TransferFunction>
void VexelConnectSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PurchasingSettings, "VexelPurchasingSettings");
    transfer.Transfer(m_AnalyticsSettings, "VexelAnalyticsSettings");
}
