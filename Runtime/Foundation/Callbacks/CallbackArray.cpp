#include "Runtime/Foundation/Callbacks/CallbackArray.h"
#include "Runtime/Foundation/Logging/LogAssert.h"

void ReportCallbackArrayFull()
{
    EmitLogMessage("Callback registration failed. Increase kMaxCallback.", 0, __FILE__, __LINE__,
                   kLogModeError | kLogModeFatal, 0, 0, 0);
}
