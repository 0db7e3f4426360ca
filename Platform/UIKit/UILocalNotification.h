// Local notifications (UILocalNotification) and their scheduling by the application: a scheduled
// notification fires on the main run loop's clock (virtual in tests) at its fire date and is
// delivered to the application delegate. Dates are seconds on that clock, which stands for the
// platform's absolute time (seconds since 1 January 2001). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Foundation/PropertyList.h"

struct UILocalNotification
{
    double fireDate = 0.0;
    std::string timeZone;
    int32_t repeatInterval = 0;
    // The repeat calendar's identifier (Calendar.h); empty: none.
    std::string repeatCalendar;
    std::string alertBody;
    std::string alertAction;
    std::string alertLaunchImage;
    std::string soundName;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    PlistValue userInfo;
};

// The name of the system's default notification sound.
extern const char* const UILocalNotificationDefaultSoundName;

// Schedules a copy; a fire date in the past fires on the next run-loop turn. Repeating
// notifications are delivered once (the stand-in keeps no calendar).
void UIApplicationScheduleLocalNotification(const UILocalNotification& notification);
// Notifications scheduled and not yet delivered, in fire-date order of scheduling.
std::vector<UILocalNotification> UIApplicationScheduledLocalNotifications();
void UIApplicationCancelAllLocalNotifications();
