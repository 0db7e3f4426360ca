#include "Runtime/Mono/ScriptLogListener.h"
#include "Runtime/Foundation/Logging/LogMessageCallbacks.h"
#include "Runtime/Mono/ScriptingAPI/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"

namespace
{
    void CallScriptLogCallback(const std::string& message, const std::string& stackTrace, LogType type, bool isMainThread)
    {
        ScriptingMethodPtr method = GetCommonScriptingClasses().application_CallLogCallback;
        ScriptingDomainPtr domain = ScriptingGetDomain();
        if (method == nullptr || domain == nullptr)
            return;
        // Managed code runs only on attached threads: a thread the runtime does not know yet is
        // attached for the call and detached after it. With the attach table full the entry is
        // not passed on (logging about it here would be dropped by the listener guard anyway).
        const bool attach = ScriptingThreadIsAttached() == nullptr;
        if (attach && AttachScriptingThread(domain) == nullptr)
            return;
        {
            ScriptingInvocation invocation(method);
            invocation.Arguments().AddString(message.c_str());
            invocation.Arguments().AddString(stackTrace.c_str());
            invocation.Arguments().AddInt(static_cast<int32_t>(type));
            invocation.Arguments().AddBoolean(isMainThread);
            ScriptingExceptionPtr exception = nullptr;
            invocation.Invoke(&exception);
        }
        if (attach)
            DetachScriptingThread();
    }
}

void SetScriptLogCallbackDefined(bool defined)
{
    LogMessageCallbackArray& listeners = GetLogMessageCallbacks();
    if (defined)
    {
        if (!listeners.IsRegistered(&CallScriptLogCallback))
            listeners.Register(&CallScriptLogCallback);
    }
    else
        listeners.Unregister(&CallScriptLogCallback);
}

bool IsScriptLogCallbackDefined()
{
    return GetLogMessageCallbacks().IsRegistered(&CallScriptLogCallback);
}
