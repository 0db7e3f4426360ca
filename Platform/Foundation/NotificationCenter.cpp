#include "Platform/Foundation/NotificationCenter.h"

NotificationCenter& NotificationCenter::Default()
{
    // Lives as long as the process: observers held by other statics remove themselves while the
    // process exits.
    static NotificationCenter* const center = new NotificationCenter();
    return *center;
}

NotificationObserverId NotificationCenter::AddObserver(const std::string& name, std::function<void(const Notification&)> callback)
{
    if (!callback)
        return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Observers.push_back(Observer{m_NextId, name, std::move(callback)});
    return m_NextId++;
}

void NotificationCenter::RemoveObserver(NotificationObserverId observer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (size_t i = 0; i < m_Observers.size(); ++i)
        if (m_Observers[i].id == observer)
        {
            m_Observers.erase(m_Observers.begin() + i);
            return;
        }
}

void NotificationCenter::Post(const std::string& name, const void* object, const void* userInfo)
{
    // Called outside the lock so that an observer may add or remove observers.
    std::vector<std::function<void(const Notification&)>> callbacks;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const Observer& observer : m_Observers)
            if (observer.name == name)
                callbacks.push_back(observer.callback);
    }
    const Notification notification{name, object, userInfo};
    for (auto& callback : callbacks)
        callback(notification);
}

void NotificationCenter::RemoveAllObservers()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Observers.clear();
}
