// The internal calls whose engine side is the iOS layer (its binding block in InternalCallList.h):
// the touches and controller names of VexelEngine.Input, the on-screen keyboard, the local and remote notifications and the end of the process after an
// unhandled script exception. The no-graphics start registers them once the script runtime is up,
// before any script runs.
#pragma once

void RegisterPlatformInternalCalls();

namespace UnhandledExceptionHandlerScriptBindings
{
    // On the main thread the process ends at once through the shell's forced crash, which the
    // crash reporter records; on any other thread nothing happens.
    void NativeUnhandledExceptionHandler();
}
