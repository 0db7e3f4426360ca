// The one clock of the cloud services: the wall clock (seconds since 1970) stamps block ids and
// the monotonic clock (seconds since start) times the services' windows. Both are read through
// here, so that a caller can set its own source and step time by hand.
#pragma once
#include <cstdint>

namespace VexelEngine
{
namespace CloudWebService
{
    struct CloudClockSource
    {
        int64_t (*unixTime)();          // seconds since 1970-01-01 UTC
        double (*secondsSinceStart)();  // monotonic seconds
    };

    // Null members (or a null source) restore the system's time(nullptr) and GetSecondsSinceStart.
    void SetCloudClock(const CloudClockSource* source);
    int64_t CloudUnixTime();
    double CloudSecondsSinceStart();
}
}
