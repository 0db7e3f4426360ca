// The engine side of VexelEngine.Connect.VexelAnalyticsSettings: the analytics block of the
// VexelConnectSettings in manager slot 22. Without that manager the calls answer false and "".
#pragma once
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelAnalyticsSettingsScriptBindings
{
    ManagedBool get_enabled();
    ManagedBool get_testMode();
    // A new string each call; an empty address gives the empty string, never null.
    ManagedString* get_testEventUrl();
    ManagedString* get_testConfigUrl();
}

// Registers the network library's binding rows (VEXEL_NETWORK_INTERNAL_CALL_BINDINGS); the player
// runs it at start-up.
void RegisterNetworkInternalCalls();
