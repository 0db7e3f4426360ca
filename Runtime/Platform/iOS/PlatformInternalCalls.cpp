#include "Runtime/Platform/iOS/PlatformInternalCalls.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallList.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Platform/iOS/GameCenterScriptBindings.h"
#include "Runtime/Platform/iOS/InputPlatformScriptBindings.h"
#include "Runtime/Platform/iOS/KeyboardScriptBindings.h"
#include "Runtime/Platform/iOS/NotificationScriptBindings.h"
#include "Runtime/Platform/iOS/PlatformServiceScriptBindings.h"
#include "Runtime/Platform/iOS/ShellInterface/ShellEntryPoints.h"

namespace UnhandledExceptionHandlerScriptBindings
{
    void NativeUnhandledExceptionHandler()
    {
        if (CurrentThread::IsMainThread())
            ShellForceCrash();
    }
}

void RegisterPlatformInternalCalls() { VEXEL_PLATFORM_IOS_INTERNAL_CALL_BINDINGS(VEXEL_REGISTER_INTERNAL_CALL) }
