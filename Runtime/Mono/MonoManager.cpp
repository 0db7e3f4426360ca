#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Foundation/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingAPI/ScriptingInvocation.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Serialization/Transfer/ObjectTransfers.h"

MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode), m_AssemblyImages(kMemScriptManager)
{
}

MonoManager::~MonoManager()
{
    // The hook may only outlive the manager when someone else installed it.
    if (GetPreLogHook() == &ExtractStackTraceForLog)
        SetPreLogHook(nullptr);
}

void MonoManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);

    // 1. One image per name; an empty name is never opened, a name that cannot be opened leaves
    // an empty entry (its classes are then not found, and the lookups that log say so).
    m_AssemblyImages.clear();
    m_AssemblyImages.resize_initialized(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (m_AssemblyNames[i].empty())
            continue;
        ScriptingImagePtr image = ManagedRuntimeOpenAssembly(m_AssemblyNames[i].c_str());
        MemoryBarrier();
        m_AssemblyImages[i] = image;
        MemoryBarrier();
    }
    // ScriptingFindClass searches the same list, from any attached thread.
    ScriptingSetAssemblyImages(m_AssemblyImages.data(), static_cast<int32_t>(m_AssemblyImages.size()));

    // 2. The invocation logs an exception of the catcher; the wake-up goes on.
    ScriptingInvocation catcher("VexelEngine.dll", "VexelEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
    if (catcher.method != nullptr)
    {
        ScriptingExceptionPtr exception = nullptr;
        catcher.Invoke(&exception);
    }

    // 3.-5.
    FillBuiltinScriptingClasses();
    RebuildClassIDToScriptingClass();
    SetPreLogHook(&ExtractStackTraceForLog);
}

ScriptingClassPtr MonoManager::FindClassInLoadedAssemblies(const char* namespaze, const char* name) const
{
    if (ScriptingClassPtr klass = ScriptingClassFromName(ScriptingGetCorlib(), namespaze, name))
        return klass;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
    {
        MemoryBarrier();
        ScriptingImagePtr image = m_AssemblyImages[i];
        MemoryBarrier();
        if (image == nullptr)
            continue;
        if (ScriptingClassPtr klass = ScriptingClassFromName(image, namespaze, name))
            return klass;
    }
    return nullptr;
}

ScriptingImagePtr MonoManager::GetAssemblyImage(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    MemoryBarrier();
    ScriptingImagePtr image = m_AssemblyImages[static_cast<size_t>(index)];
    MemoryBarrier();
    return image;
}

int MonoManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (GetAssemblyImage(static_cast<int>(i)) == image)
            return static_cast<int>(i);
    return -1;
}

MonoManager* GetMonoManagerPtr()
{
    GameManager* manager = GetManagerFromContext(kMonoManager);
    return manager != nullptr && manager->IsDerivedFrom(MonoManager::kClassID) ? static_cast<MonoManager*>(manager) : nullptr;
}

void RegisterMonoManagerClass()
{
    MonoManager::RegisterClass();
    Object::InitializeAllClasses();
    RegisterObjectTransfersOf<MonoManager>();
}
