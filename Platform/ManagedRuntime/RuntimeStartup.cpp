// The runtime's start-up configuration (command line, folders, root domain name) and the opening
// of script assemblies by file name.
#include <atomic>
#include <vector>
#include "Platform/ManagedRuntime/RuntimeInternal.h"
#include "Runtime/Foundation/Memory/StlLabelAllocator.h"
#include "Runtime/Foundation/Strings/EngineString.h"

namespace
{
    struct StartupConfiguration
    {
        Mutex lock;
        std::vector<EngineString, StlLabelAllocator<EngineString, kMemMono>> arguments;
        EngineString assemblyDirectory;
        EngineString configDirectory;
        EngineString rootDomainName;
    };

    // Lives for the process: the texts handed out stay valid after shutdown.
    StartupConfiguration& Configuration()
    {
        static StartupConfiguration* configuration = new (VEXEL_MALLOC(kMemMono, sizeof(StartupConfiguration))) StartupConfiguration();
        return *configuration;
    }

    std::atomic<int32_t> s_AssemblyOpenCount{0};
}

void ManagedRuntimeSetCommandLine(int argumentCount, const char* const* arguments)
{
    StartupConfiguration& configuration = Configuration();
    Mutex::AutoLock lock(configuration.lock);
    configuration.arguments.clear();
    for (int i = 0; i < argumentCount && arguments != nullptr; ++i)
        configuration.arguments.push_back(EngineString(arguments[i] != nullptr ? arguments[i] : ""));
}

void ManagedRuntimeSetDirectories(const char* assemblyDirectory, const char* configDirectory)
{
    StartupConfiguration& configuration = Configuration();
    Mutex::AutoLock lock(configuration.lock);
    configuration.assemblyDirectory = assemblyDirectory != nullptr ? assemblyDirectory : "";
    configuration.configDirectory = configDirectory != nullptr ? configDirectory : "";
}

bool ManagedRuntimeStartDomain(const char* rootDomainName, const char* metadataPath)
{
    {
        StartupConfiguration& configuration = Configuration();
        Mutex::AutoLock lock(configuration.lock);
        configuration.rootDomainName = rootDomainName != nullptr ? rootDomainName : "";
    }
    return ManagedRuntimeStart(metadataPath);
}

int ManagedRuntimeGetArgumentCount()
{
    StartupConfiguration& configuration = Configuration();
    Mutex::AutoLock lock(configuration.lock);
    return static_cast<int>(configuration.arguments.size());
}

const char* ManagedRuntimeGetArgument(int index)
{
    StartupConfiguration& configuration = Configuration();
    Mutex::AutoLock lock(configuration.lock);
    if (index < 0 || static_cast<size_t>(index) >= configuration.arguments.size())
        return nullptr;
    return configuration.arguments[static_cast<size_t>(index)].c_str();
}

const char* ManagedRuntimeGetAssemblyDirectory()
{
    return Configuration().assemblyDirectory.c_str();
}

const char* ManagedRuntimeGetConfigDirectory()
{
    return Configuration().configDirectory.c_str();
}

const char* ManagedRuntimeGetRootDomainName()
{
    return Configuration().rootDomainName.c_str();
}

ManagedImage* ManagedRuntimeOpenAssembly(const char* fileName)
{
    s_AssemblyOpenCount.fetch_add(1, std::memory_order_relaxed);
    if (fileName == nullptr || fileName[0] == '\0')
        return nullptr;
    return GetImageByName(fileName);
}

int32_t ManagedRuntimeGetAssemblyOpenCount()
{
    return s_AssemblyOpenCount.load(std::memory_order_relaxed);
}
