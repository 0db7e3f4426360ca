#include "ScriptApi/Application/NumberText.h"
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include "Platform/ManagedRuntime/ManagedRuntime.h"

namespace VexelEngine::NumberText
{
    namespace
    {
        ManagedString* FromGeneral(double value, int significantDigits)
        {
            if (std::isnan(value))
                return StringFromUtf8("NaN");
            if (std::isinf(value))
                return StringFromUtf8(value < 0 ? "-Infinity" : "Infinity");
            if (value == 0.0)
                value = 0.0;  // no "-0"
            char text[48];
            std::snprintf(text, sizeof(text), "%.*G", significantDigits, value);
            return StringFromUtf8(text);
        }
    }

    ManagedString* FromInt64(int64_t value)
    {
        char text[24];
        std::snprintf(text, sizeof(text), "%" PRId64, value);
        return StringFromUtf8(text);
    }

    ManagedString* FromUInt64(uint64_t value)
    {
        char text[24];
        std::snprintf(text, sizeof(text), "%" PRIu64, value);
        return StringFromUtf8(text);
    }

    ManagedString* FromSingle(float value) { return FromGeneral(value, 7); }
    ManagedString* FromDouble(double value) { return FromGeneral(value, 15); }
}
