// The player's rows of the internal-call list (its binding block in InternalCallList.h): the
// screenshot request of Application.CaptureScreenshot and the run-in-background setting with the
// player's pause state. The player's start registers them before any managed code runs.
#pragma once
#include <cstdint>
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

namespace ApplicationPlayerScriptBindings
{
    // Requests a screenshot of the next presented frame into the documents folder joined with the
    // name; the factor is clamped to 0-16. A null name raises NullReferenceException; an empty or
    // absolute name, or one with a ".." component, raises ArgumentException.
    void CaptureScreenshot(ManagedString* fileName, int32_t superSize);
    // Stores the player setting; switching it on sets the pause state to running. Setting the value
    // it already has does nothing, and switching it off never pauses.
    void set_runInBackground(ManagedBool value);
}

void RegisterPlayerInternalCalls();
