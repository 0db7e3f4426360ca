// The online services' addresses vexel-player takes from its environment, in one place. Each
// variable is optional: without it the service has no address and nothing is sent.
//   VEXEL_HWSTATS_URL   the hardware statistics server ("http://127.0.0.1:<port>"); the reporter
//                       refuses any address that is not a numeric loopback one.
//   VEXEL_CLOUD_EVENTS_URL  where Driven.ServiceProbe posts the showcase's cloud events (and
//                       downloads its file from); refused unless numeric loopback.
#pragma once
#include <cstdlib>
#include "Runtime/Network/HardwareStats/HardwareInfoReporter.h"

namespace ServiceAddresses
{
    constexpr const char* kHardwareStatsURLVariable = "VEXEL_HWSTATS_URL";
    constexpr const char* kCloudEventsURLVariable = "VEXEL_CLOUD_EVENTS_URL";

    // The cloud events address, "" when the variable is not set.
    inline const char* CloudEventsURL()
    {
        const char* address = std::getenv(kCloudEventsURLVariable);
        return address != nullptr ? address : "";
    }

    // Hands each service the address its variable names, before the engine starts.
    inline void Apply()
    {
        HardwareReportSettings settings = GetHardwareReportSettings();
        const char* address = std::getenv(kHardwareStatsURLVariable);
        settings.serverAddress = address != nullptr ? address : "";
        SetHardwareReportSettings(settings);
    }
}
