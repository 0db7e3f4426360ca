#include "Runtime/Network/CloudWebServices/CloudClock.h"
#include <atomic>
#include <ctime>
#include "Runtime/Objects/Time/TimeManager.h"

namespace VexelEngine
{
namespace CloudWebService
{
    namespace
    {
        int64_t SystemUnixTime() { return int64_t(time(nullptr)); }

        // Read from the worker thread and the main thread alike.
        std::atomic<int64_t (*)()> s_UnixTime{&SystemUnixTime};
        std::atomic<double (*)()> s_SecondsSinceStart{&GetSecondsSinceStart};
    }

    void SetCloudClock(const CloudClockSource* source)
    {
        s_UnixTime.store(source != nullptr && source->unixTime != nullptr ? source->unixTime : &SystemUnixTime);
        s_SecondsSinceStart.store(source != nullptr && source->secondsSinceStart != nullptr ? source->secondsSinceStart : &GetSecondsSinceStart);
    }

    int64_t CloudUnixTime() { return s_UnixTime.load()(); }
    double CloudSecondsSinceStart() { return s_SecondsSinceStart.load()(); }
}
}
