#include "Runtime/GraphicsDevice/Threaded/SecondaryStreamRegistry.h"
#include "Runtime/Foundation/Threads/CurrentThread.h"

void SecondaryStreamRegistry::Register(CommandStreamBuffer* stream)
{
    if (stream == nullptr)
        return;
    Mutex::AutoLock lock(m_Mutex);
    m_Active.push_back(stream);
}

void SecondaryStreamRegistry::Release(CommandStreamBuffer* stream)
{
    if (CurrentThread::IsMainThread())
        return;
    Mutex::AutoLock lock(m_Mutex);
    for (size_t i = 0; i < m_Active.size(); ++i)
        if (m_Active[i] == stream)
        {
            m_Finished.push_back(stream);
            m_Active[i] = m_Active.back();
            m_Active.pop_back();
            return;
        }
}

size_t SecondaryStreamRegistry::GetFinishedCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Finished.size();
}

size_t SecondaryStreamRegistry::GetActiveCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Active.size();
}

SecondaryStreamRegistry& GetSecondaryStreamRegistry()
{
    static SecondaryStreamRegistry registry;
    return registry;
}
