#include "Runtime/Foundation/StaticCallbacks/StaticCallbackRegistry.h"
#include <algorithm>
#include <cstdlib>

namespace
{
    // Constant-initialised (zero) before any dynamic initialiser runs.
    StaticCallbackRegistry g_StaticCallbackRegistry;
}

StaticCallbackRegistry& StaticCallbackRegistry::Get()
{
    return g_StaticCallbackRegistry;
}

void StaticCallbackRegistry::Add(Callback init, Callback cleanup, int32_t order, void* userData)
{
    // The table is sized for the program; overflowing it is a build error that shows up at start.
    if (m_Count >= kMaxEntries)
        std::abort();
    Entry& entry = m_Entries[m_Count++];
    entry.order = order;
    entry.userData = userData;
    entry.init = init;
    entry.cleanup = cleanup;
    entry.initDone = false;
}

void StaticCallbackRegistry::RunInits()
{
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is read again after every call: an init may register further entries.
    for (int32_t i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.init != nullptr && !entry.initDone)
        {
            entry.init(entry.userData);
            m_Entries[i].initDone = true;
        }
    }
}

void StaticCallbackRegistry::RunCleanups()
{
    for (int32_t i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].userData);
    }
}
