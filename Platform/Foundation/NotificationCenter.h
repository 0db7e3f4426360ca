// The default notification centre: observers register for a notification name and are called, in
// registration order, on the thread that posts.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct Notification
{
    std::string name;
    // The posting object and the payload, owned by the poster for the duration of the call.
    const void* object;
    const void* userInfo;
};

typedef uint64_t NotificationObserverId;

class NotificationCenter
{
public:
    static NotificationCenter& Default();

    NotificationObserverId AddObserver(const std::string& name, std::function<void(const Notification&)> callback);
    void RemoveObserver(NotificationObserverId observer);
    void Post(const std::string& name, const void* object = nullptr, const void* userInfo = nullptr);
    // Drops every observer (tests).
    void RemoveAllObservers();

private:
    struct Observer
    {
        NotificationObserverId id;
        std::string name;
        std::function<void(const Notification&)> callback;
    };
    std::mutex m_Mutex;
    NotificationObserverId m_NextId = 1;
    std::vector<Observer> m_Observers;
};
