#include "Runtime/Platform/iOS/Notifications.h"
#include "Runtime/Platform/iOS/EngineEntryPoints.h"

namespace
{
    std::vector<UILocalNotification>& ReceivedLocal()
    {
        static std::vector<UILocalNotification> received;
        return received;
    }
}

const std::vector<UILocalNotification>& GetReceivedLocalNotifications() { return ReceivedLocal(); }
void ClearReceivedNotificationsForTests() { ReceivedLocal().clear(); }

void EngineDidReceiveLocalNotification(void* notification)
{
    if (notification != nullptr)
        ReceivedLocal().push_back(*static_cast<const UILocalNotification*>(notification));
}
