#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

static_assert(sizeof(EngineEventCallbacks) == EngineEventCallbacks::kArrayCount * sizeof(CallbackArray<>),
              "42 arrays of the same layout, in index order");

namespace
{
    // Constant-initialised: zeroed before any static constructor runs.
    EngineEventCallbacks s_EngineEventCallbacks;
}

EngineEventCallbacks& GetEngineEventCallbacks() { return s_EngineEventCallbacks; }
