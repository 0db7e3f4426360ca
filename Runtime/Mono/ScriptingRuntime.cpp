#include "Runtime/Mono/ScriptingRuntime.h"
#include "Platform/ManagedRuntime/ManagedRuntime.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Foundation/Logging/LogText.h"
#include "Runtime/Foundation/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingAPI/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingManager.h"
#include "Runtime/Objects/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Serialization/Preload/PreloadManager.h"


const char* const kScriptingRootDomainName = "Kavrel Root Domain";

namespace
{
    // The preload thread makes script instances and runs their constructors while it reads, so it
    // is attached to the runtime for its whole life.
    void* CurrentDomainForPreloading() { return ScriptingGetDomain(); }
    void* AttachPreloadThread(void* domain) { return ScriptingThreadAttach(static_cast<ScriptingDomainPtr>(domain)); }
    void DetachPreloadThread(void* thread) { ScriptingThreadDetach(static_cast<ScriptingThreadPtr>(thread)); }

    void SetPreloadThreadAttachment(bool attach)
    {
        PreloadManagerHooks hooks = GetPreloadManagerHooks();
        hooks.getCurrentDomain = attach ? &CurrentDomainForPreloading : nullptr;
        hooks.attachThread = attach ? &AttachPreloadThread : nullptr;
        hooks.detachThread = attach ? &DetachPreloadThread : nullptr;
        SetPreloadManagerHooks(hooks);
    }
}

bool InitializeScriptingRuntime(const char* managedFolder, const char* configFolder, int argumentCount, const char* const* arguments)
{
    // Every internal call is in the table before the first managed code can run.
    RegisterAllInternalCallsForRuntime();
    ManagedRuntimeSetCommandLine(argumentCount, arguments);
    ManagedRuntimeSetDirectories(managedFolder, configFolder);
    EngineString metadataPath(managedFolder != nullptr ? managedFolder : "");
    if (!metadataPath.empty() && metadataPath.back() != '/')
        metadataPath += '/';
    metadataPath += "Metadata/global-metadata.dat";
    if (!ManagedRuntimeStartDomain(kScriptingRootDomainName, metadataPath.c_str()))
    {
        ErrorString(FormatString("The managed-code runtime could not be started from '%s'", PathForLog(metadataPath.c_str()).c_str()).c_str());
        return false;
    }
    // Engine objects keep their managed wrappers (script instances among them) alive through
    // strong collector handles from now on.
    InstallScriptingWrapperHooks();
    SetPreloadThreadAttachment(true);
    return true;
}

void CleanupScriptingRuntime()
{
    SetPreLogHook(nullptr);
    SetPreloadThreadAttachment(false);
    SetScriptingWrapperHooks(ScriptingWrapperHooks());
    ManagedRuntimeShutdown();
}
