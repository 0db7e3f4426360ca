// VexelEngine.Analytics.Analytics: `CustomEvent` (name, values) records the event with the values'
// texts and the frame it was made in, in the process's local event queue, logs it, and sends
// nothing. Tests and the player's log read the queue; it keeps the latest kAnalyticsQueueCapacity.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "Platform/ManagedRuntime/CompiledCode.h"

namespace VexelEngine::Analytics
{
    extern ManagedClassRecord Analytics_Class;

    // Result codes of CustomEvent (script int32 values).
    enum AnalyticsResultCode : int32_t
    {
        kAnalyticsOk = 0,
        kAnalyticsInvalidData = 1,  // null or empty name, a value map that is no string-keyed dictionary
    };

    constexpr size_t kAnalyticsQueueCapacity = 256;

    struct AnalyticsEventRecord
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;  // key, the value's ToString ("" for null)
        int32_t frame = 0;                                          // Time.frameCount when recorded
    };

    // "VexelEngine.Analytics.Analytics::CustomEvent(System.String,System.Collections.Generic.IDictionary`2<System.String,System.Object>)":
    // `values` may be null (an event without values); otherwise a Dictionary`2 keyed by strings.
    int32_t Analytics_CustomEvent(void*, ManagedString* name, ManagedObjectHeader* values, const MethodRecord* method);

    // The queue, oldest first; any thread.
    std::vector<AnalyticsEventRecord> AnalyticsRecordedEvents();
    void AnalyticsClearRecordedEvents();

    void DefineAnalyticsClass(ManagedImage* image);
}
