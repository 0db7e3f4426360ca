// Invariant-culture text of numbers, as their ToString gives it with no format ("G"): integers
// in decimal, floats with 7 and doubles with 15 significant digits. The class library's
// primitives have no text conversion yet; this moves there when they do.
#pragma once
#include <cstdint>
#include "Platform/ManagedRuntime/ManagedObjectModel.h"

namespace VexelEngine::NumberText
{
    ManagedString* FromInt64(int64_t value);
    ManagedString* FromUInt64(uint64_t value);
    // "NaN", "Infinity", "-Infinity"; an exponent as "E+XX"/"E-XX"; negative zero as "0".
    ManagedString* FromSingle(float value);
    ManagedString* FromDouble(double value);
}
