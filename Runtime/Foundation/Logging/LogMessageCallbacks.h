// The log-message listeners: every dispatched message is offered to them with its stack trace, its
// type and whether it was raised on the main thread. It is the log-message array of the engine events.
#pragma once
#include <string>
#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

typedef CallbackArray<const std::string& /*message*/, const std::string& /*stackTrace*/, LogType, bool /*isMainThread*/>
    LogMessageCallbackArray;

LogMessageCallbackArray& GetLogMessageCallbacks();
