#include "Runtime/Network/ConnectSettingsScriptBindings.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingSupport.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Network/VexelConnectSettings.h"

namespace
{
const VexelAnalyticsSettings* Analytics()
{
    const VexelConnectSettings* settings = GetVexelConnectSettingsPtr();
    return settings != nullptr ? &settings->m_AnalyticsSettings : nullptr;
}
} // namespace

namespace VexelAnalyticsSettingsScriptBindings
{
ManagedBool get_enabled()
{
    const VexelAnalyticsSettings* analytics = Analytics();
    return ScriptingBool(analytics != nullptr && analytics->m_Enabled);
}

ManagedBool get_testMode()
{
    const VexelAnalyticsSettings* analytics = Analytics();
    return ScriptingBool(analytics != nullptr && analytics->m_TestMode);
}

ManagedString* get_testEventUrl()
{
    const VexelAnalyticsSettings* analytics = Analytics();
    return ScriptingStringResult(analytics != nullptr ? analytics->m_TestEventUrl : EngineString());
}

ManagedString* get_testConfigUrl()
{
    const VexelAnalyticsSettings* analytics = Analytics();
    return ScriptingStringResult(analytics != nullptr ? analytics->m_TestConfigUrl : EngineString());
}
} // namespace VexelAnalyticsSettingsScriptBindings

void RegisterNetworkInternalCalls() { VEXEL_NETWORK_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
