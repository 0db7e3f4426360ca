#include "Runtime/Mono/ScriptInitializeOnLoad.h"
#include <strings.h>
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"

namespace
{
    // Among the opened script assemblies only: a method of an assembly that is not loaded is not
    // run, even when another assembly has a class of the same name.
    ScriptingImagePtr FindLoadedAssembly(const char* name)
    {
        for (int32_t i = 0; i < ScriptingGetAssemblyImageCount(); ++i)
            if (ScriptingImagePtr image = ScriptingGetAssemblyImage(i))
                if (image->name != nullptr && strcasecmp(image->name, name) == 0)
                    return image;
        return nullptr;
    }
}

bool InvokeInitializeOnLoadMethod(const char* assembly, const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingImagePtr image = FindLoadedAssembly(assembly);
    ScriptingClassPtr klass = image != nullptr ? ScriptingClassFromName(image, nameSpace, className) : nullptr;
    ScriptingMethodPtr method = klass != nullptr ? ScriptingClassFindMethod(klass, methodName, -1, 2) : nullptr;
    if (method == nullptr)
        return false;
    if (ScriptingMethodGetParamCount(method) != 0)
    {
        WarningString(FormatString("The method %s%s%s.%s marked to run on load takes parameters; it is not called.", nameSpace,
                                   nameSpace[0] != '\0' ? "." : "", className, methodName)
                          .c_str());
        return false;
    }
    ScriptingInvocation invocation(method);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return true;
}

void InstallScriptInitializeOnLoad() { SetInitializeOnLoadInvoker(&InvokeInitializeOnLoadMethod); }

void UninstallScriptInitializeOnLoad() { SetInitializeOnLoadInvoker(nullptr); }
