// The analytics and connect modules' entries in the player's static-module list: each adds one
// empty callback to the start, registered and stop arrays; neither publishes an interface.
#pragma once

struct EngineModuleCallbacks;

void RegisterVexelAnalyticsModule(EngineModuleCallbacks& callbacks);
void RegisterVexelConnectModule(EngineModuleCallbacks& callbacks);
