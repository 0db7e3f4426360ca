#include "Runtime/Objects/Lifetime/RuntimeInitializeOnLoadManager.h"
#include <atomic>
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/EngineEventCallbacks.h"

namespace
{
    std::atomic<InvokeStaticMethodByName> s_Invoker{nullptr};

    // Scene loads of mode 2 (the first scene) and 4 run the lists.
    bool RunsForMode(LoadSceneMode mode) { return mode == 2 || mode == 4; }

    void Execute(bool before)
    {
        if (RuntimeInitializeOnLoadManager* manager = static_cast<RuntimeInitializeOnLoadManager*>(GetManagerFromContext(kRuntimeInitializeOnLoadManager)))
            manager->ExecuteInitializeOnLoad(before);
    }
    void BeforeAwake(int32_t, AwakeFromLoadQueue*, LoadSceneMode mode)
    {
        if (RunsForMode(mode))
            Execute(true);
    }
    void AfterAwake(int32_t, AwakeFromLoadQueue*, LoadSceneMode mode)
    {
        if (RunsForMode(mode))
            Execute(false);
    }

    template<class T>
    const T* At(const std::vector<T>& list, int32_t index)
    {
        return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
    }
}

void SetInitializeOnLoadInvoker(InvokeStaticMethodByName invoker) { s_Invoker.store(invoker, std::memory_order_release); }

void RuntimeInitializeOnLoadManager::InitializeClass()
{
    GetEngineEventCallbacks().beforeLoadedObjectsAwake.Register(&BeforeAwake);
    GetEngineEventCallbacks().afterLoadedObjectsAwake.Register(&AfterAwake);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    GetEngineEventCallbacks().beforeLoadedObjectsAwake.Unregister(&BeforeAwake);
    GetEngineEventCallbacks().afterLoadedObjectsAwake.Unregister(&AfterAwake);
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(bool before)
{
    // Copies: a method may change the lists (by loading managers) while they run.
    const std::vector<int32_t> engine = before ? m_BeforeVexelMethodExecutionOrders : m_AfterVexelMethodExecutionOrders;
    RunList(engine);
    const std::vector<int32_t> game = before ? m_BeforeMethodExecutionOrders : m_AfterMethodExecutionOrders;
    RunList(game);
}

void RuntimeInitializeOnLoadManager::RunList(const std::vector<int32_t>& order)
{
    InvokeStaticMethodByName invoker = s_Invoker.load(std::memory_order_acquire);
    if (invoker == nullptr)
        return;
    for (int32_t index : order)
    {
        // Indices come from the data file: one that points nowhere is skipped like a missing method.
        const ClassMethodInfo* method = At(m_ClassMethodInfos, index);
        const ClassInfo* info = method != nullptr ? At(m_ClassInfos, method->m_ClassIndex) : nullptr;
        const std::string* assembly = info != nullptr ? At(m_AssemblyNames, info->m_AssemblyNameIndex) : nullptr;
        const std::string* nameSpace = info != nullptr ? At(m_NamespaceNames, info->m_NamespaceIndex) : nullptr;
        if (assembly == nullptr || nameSpace == nullptr)
            continue;
        invoker(assembly->c_str(), nameSpace->c_str(), info->m_ClassName.c_str(), method->m_MethodName.c_str());
    }
}
