// Registers the input manager's transfers with the serialization backends' class table. Called
// by whoever brings up the serialization layer, after the classes themselves are registered.
#pragma once
#include "Runtime/Objects/Input/InputManager.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

inline void RegisterInputManagerTransfers() { RegisterObjectTransfersOf<InputManager>(); }
