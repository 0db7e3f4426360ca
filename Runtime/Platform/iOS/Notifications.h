// The engine's side of the platform's user notifications: what the application delegate received,
// kept in arrival order for the script classes that read them. Main thread only.
#pragma once
#include <vector>
#include "Platform/UIKit/UILocalNotification.h"

// Copies of the local notifications received so far (also those of the launch options).
const std::vector<UILocalNotification>& GetReceivedLocalNotifications();
void ClearReceivedNotificationsForTests();
