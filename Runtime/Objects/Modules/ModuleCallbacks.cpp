#include "Runtime/Objects/Modules/ModuleCallbacks.h"
#include "Runtime/Foundation/StaticCallbacks/RuntimeStatic.h"

namespace
{
    RuntimeStatic<EngineModuleCallbacks> s_ModuleCallbacks(kMemManager, 16, "", "EngineModuleCallbacks", kRuntimeStaticCreateByOwner, 0);
    RegisterStaticModulesFunction s_RegisterStaticModules = nullptr;

    void SetUpModules()
    {
        EngineModuleCallbacks& callbacks = GetEngineModuleCallbacks();
        if (callbacks.isSetUp)
            return;
        if (s_RegisterStaticModules != nullptr)
            s_RegisterStaticModules(callbacks);
        StaticCallbackRegistry::RunInitCallbacks();
        callbacks.setUp.Invoke(&callbacks);
        callbacks.isSetUp = true;
    }
}

EngineModuleCallbacks& GetEngineModuleCallbacks()
{
    if (s_ModuleCallbacks.Get() == nullptr)
        s_ModuleCallbacks.Create();
    return *s_ModuleCallbacks.Get();
}

void SetRegisterStaticModules(RegisterStaticModulesFunction function) { s_RegisterStaticModules = function; }

void RunModuleInitializeCallbacks()
{
    SetUpModules();
    GetEngineModuleCallbacks().moduleStart.Invoke();
}

void RunModuleCleanupCallbacks()
{
    SetUpModules();
    GetEngineModuleCallbacks().moduleStop.Invoke();
}
