// The frame methods one script playable class defines, found once per class by the director
// manager's method cache; null when the class lacks the method.
#pragma once
#include "Runtime/Mono/ScriptingAPI/ScriptingBridge.h"

struct ScriptPlayableMethods
{
    ScriptingMethodPtr prepareFrame = nullptr;
    ScriptingMethodPtr processFrame = nullptr;
    ScriptingMethodPtr onSetTime = nullptr;
    ScriptingMethodPtr onSetPlayState = nullptr;
};
