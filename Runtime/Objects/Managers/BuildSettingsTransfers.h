// Registers the transfers of BuildSettings with the serialization backends' class table. Called by
// whoever brings up the serialization layer, after the class itself is registered.
#pragma once
#include "Runtime/Objects/Managers/BuildSettings.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

inline void RegisterBuildSettingsTransfers() { RegisterObjectTransfersOf<BuildSettings>(); }
