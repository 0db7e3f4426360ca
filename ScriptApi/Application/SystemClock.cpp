#include "ScriptApi/Application/SystemClock.h"
#include <cmath>
#include <cstddef>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"

namespace VexelEngine
{
    ManagedClassRecord SystemClock_Class;

    namespace
    {
        SystemClock_Statics* Statics() { return static_cast<SystemClock_Statics*>(SystemClock_Class.staticFields); }

        void SystemClock_cctor(void*, const MethodRecord*)
        {
            DateTime_ctor_Parts_Kind(&Statics()->s_Epoch, 1970, 1, 1, 0, 0, 0, DateTimeKind_Utc, nullptr);
        }

        MethodRecord s_Cctor = MakeMethod<&SystemClock_cctor>(".cctor", kMethodStatic);
        MethodRecord s_ToUnixTimeMilliseconds =
            MakeMethod<&SystemClock_ToUnixTimeMilliseconds>("ToUnixTimeMilliseconds", kMethodStatic, &::Int64_Class);
    }

    int64_t SystemClock_ToUnixTimeMilliseconds(void*, ManagedDateTime date, const MethodRecord*)
    {
        StaticConstructorGuard(&SystemClock_Class);
        ManagedDateTime universal = DateTime_ToUniversalTime(&date, nullptr);
        // (date.ToUniversalTime() - s_Epoch).TotalMilliseconds, then Convert.ToInt64.
        const int64_t spanTicks = DateTime_get_Ticks(&universal, nullptr) - DateTime_get_Ticks(&Statics()->s_Epoch, nullptr);
        const double milliseconds = static_cast<double>(spanTicks) / 10000.0;
        const double rounded = std::nearbyint(milliseconds);  // the default rounding: half to even
        if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
            RaiseManagedException(GetOverflowException("Arithmetic operation resulted in an overflow."));
        return static_cast<int64_t>(rounded);
    }

    void DefineSystemClockClass(ManagedImage* image)
    {
        ManagedClassBuilder(image, SystemClock_Class, "VexelEngine", "SystemClock", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("s_Epoch", offsetof(SystemClock_Statics, s_Epoch), kTypeValueType, &::DateTime_Class, kFieldAttrPrivate)
            .StaticSize(sizeof(SystemClock_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_ToUnixTimeMilliseconds);
    }
}
