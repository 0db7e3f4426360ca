#include "Runtime/Network/NetworkModules.h"
#include "Runtime/Objects/Modules/ModuleCallbacks.h"

namespace
{
// Distinct functions, so that each module's entries can be told apart in the arrays.
void StartVexelAnalytics() {}
void VexelAnalyticsRegistered() {}
void StopVexelAnalytics() {}
void StartVexelConnect() {}
void VexelConnectRegistered() {}
void StopVexelConnect() {}
} // namespace

void RegisterVexelAnalyticsModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartVexelAnalytics);
    callbacks.moduleRegistered.Register(&VexelAnalyticsRegistered);
    callbacks.moduleStop.Register(&StopVexelAnalytics);
}

void RegisterVexelConnectModule(EngineModuleCallbacks& callbacks)
{
    callbacks.moduleStart.Register(&StartVexelConnect);
    callbacks.moduleRegistered.Register(&VexelConnectRegistered);
    callbacks.moduleStop.Register(&StopVexelConnect);
}
