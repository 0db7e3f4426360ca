#include "ScriptApi/Math/Mathf.h"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include "Platform/ManagedRuntime/ClassLibrary/CoreLibrary.h"
#include "Platform/ManagedRuntime/ClassLibrary/Random.h"
#include "ScriptApi/Math/VectorClasses.h"

namespace VexelEngine
{
    ManagedClassRecord Mathf_Class;
    ManagedClassRecord FloatLimits_Class;

    namespace
    {
        Mathf_Statics* MathfStatics() { return static_cast<Mathf_Statics*>(Mathf_Class.staticFields); }
        FloatLimits_Statics* FloatLimitsStatics() { return static_cast<FloatLimits_Statics*>(FloatLimits_Class.staticFields); }

        void FloatLimits_cctor(void*, const MethodRecord*)
        {
            MemoryBarrier();
            FloatLimitsStatics()->minNormal = kFloatMinNormal;
        }

        void Mathf_cctor(void*, const MethodRecord*)
        {
            StaticConstructorGuard(&FloatLimits_Class);
            float minNormal = FloatLimitsStatics()->minNormal;
            MemoryBarrier();
            MemoryBarrier();
            MathfStatics()->Epsilon = minNormal;
        }

        // A whole number (or NaN) to a 32-bit integer: saturating, NaN gives 0.
        int32_t SaturateToInt32(double value)
        {
            if (std::isnan(value))
                return 0;
            if (value >= 2147483648.0)
                return std::numeric_limits<int32_t>::max();
            if (value < -2147483648.0)
                return std::numeric_limits<int32_t>::min();
            return static_cast<int32_t>(value);
        }

        // Round's value in double: exact ties to even.
        double RoundTiesToEven(float f)
        {
            double d = f;
            double integer = 0.0;
            double fraction = std::modf(d, &integer);
            bool even = std::fmod(integer, 2.0) == 0.0;
            if (f >= 0.0f)
            {
                if (fraction == 0.5)
                    return even ? integer : integer + 1.0;
                return std::floor(d + 0.5);
            }
            if (fraction == -0.5)
                return even ? integer : integer - 1.0;
            return std::ceil(d - 0.5);
        }

        // The walk of Min and Max over a float array: replace only when better holds strictly.
        template<bool (*Better)(float candidate, float current)>
        float WalkArray(ManagedArray* values)
        {
            NullCheck(values);
            int32_t length = values->GetLength();
            if (length == 0)
                return 0.0f;
            float result = ArrayElement<float>(values, 0);
            for (int32_t i = 1; i < length; ++i)
            {
                float value = ArrayElement<float>(values, i);
                if (Better(value, result))
                    result = value;
            }
            return result;
        }

        bool Less(float candidate, float current) { return candidate < current; }
        bool Greater(float candidate, float current) { return candidate > current; }

        MethodRecord s_Cctor = MakeMethod<&Mathf_cctor>(".cctor", kMethodStatic);
        MethodRecord s_FloatLimitsCctor = MakeMethod<&FloatLimits_cctor>(".cctor", kMethodStatic);

        MethodRecord s_AbsInt = MakeMathMethod<&Mathf_Abs_Int, &Int32_Class>("Abs", kMethodStatic, &Int32_Class);
        MethodRecord s_Abs = MakeMathMethod<&Mathf_Abs, &Single_Class>("Abs", kMethodStatic, &Single_Class);
        MethodRecord s_Sqrt = MakeMathMethod<&Mathf_Sqrt, &Single_Class>("Sqrt", kMethodStatic, &Single_Class);
        MethodRecord s_Sin = MakeMathMethod<&Mathf_Sin, &Single_Class>("Sin", kMethodStatic, &Single_Class);
        MethodRecord s_Cos = MakeMathMethod<&Mathf_Cos, &Single_Class>("Cos", kMethodStatic, &Single_Class);
        MethodRecord s_Tan = MakeMathMethod<&Mathf_Tan, &Single_Class>("Tan", kMethodStatic, &Single_Class);
        MethodRecord s_Acos = MakeMathMethod<&Mathf_Acos, &Single_Class>("Acos", kMethodStatic, &Single_Class);
        MethodRecord s_Pow = MakeMathMethod<&Mathf_Pow, &Single_Class, &Single_Class>("Pow", kMethodStatic, &Single_Class);
        MethodRecord s_Log = MakeMathMethod<&Mathf_Log, &Single_Class>("Log", kMethodStatic, &Single_Class);
        MethodRecord s_LogBase = MakeMathMethod<&Mathf_Log_Base, &Single_Class, &Single_Class>("Log", kMethodStatic, &Single_Class);
        MethodRecord s_Ceil = MakeMathMethod<&Mathf_Ceil, &Single_Class>("Ceil", kMethodStatic, &Single_Class);
        MethodRecord s_Floor = MakeMathMethod<&Mathf_Floor, &Single_Class>("Floor", kMethodStatic, &Single_Class);
        MethodRecord s_Round = MakeMathMethod<&Mathf_Round, &Single_Class>("Round", kMethodStatic, &Single_Class);
        MethodRecord s_CeilToInt = MakeMathMethod<&Mathf_CeilToInt, &Single_Class>("CeilToInt", kMethodStatic, &Int32_Class);
        MethodRecord s_FloorToInt = MakeMathMethod<&Mathf_FloorToInt, &Single_Class>("FloorToInt", kMethodStatic, &Int32_Class);
        MethodRecord s_RoundToInt = MakeMathMethod<&Mathf_RoundToInt, &Single_Class>("RoundToInt", kMethodStatic, &Int32_Class);
        MethodRecord s_Sign = MakeMathMethod<&Mathf_Sign, &Single_Class>("Sign", kMethodStatic, &Single_Class);
        MethodRecord s_ClampInt =
            MakeMathMethod<&Mathf_Clamp_Int, &Int32_Class, &Int32_Class, &Int32_Class>("Clamp", kMethodStatic, &Int32_Class);
        MethodRecord s_Clamp01 = MakeMathMethod<&Mathf_Clamp01, &Single_Class>("Clamp01", kMethodStatic, &Single_Class);
        // The parameter classes (System.Single[]) are array classes made at run time; none is named.
        MethodRecord s_MinArray = MakeMathMethod<&Mathf_Min_Array>("Min", kMethodStatic, &Single_Class);
        MethodRecord s_MaxArray = MakeMathMethod<&Mathf_Max_Array>("Max", kMethodStatic, &Single_Class);
        MethodRecord s_SmoothStep =
            MakeMathMethod<&Mathf_SmoothStep, &Single_Class, &Single_Class, &Single_Class>("SmoothStep", kMethodStatic, &Single_Class);
        MethodRecord s_Approximately =
            MakeMathMethod<&Mathf_Approximately, &Single_Class, &Single_Class>("Approximately", kMethodStatic, &Boolean_Class);
        MethodRecord s_RandomToLong = MakeMathMethod<&Mathf_RandomToLong, &::Random_Class>("RandomToLong", kMethodStatic, &Int64_Class);
        MethodRecord s_ClampFloat =
            MakeMathMethod<&Mathf_ClampFloat, &Single_Class, &Single_Class, &Single_Class>("Clamp", kMethodStatic, &Single_Class);
        MethodRecord s_MinFloat = MakeMathMethod<&Mathf_MinFloat, &Single_Class, &Single_Class>("Min", kMethodStatic, &Single_Class);
        MethodRecord s_MaxFloat = MakeMathMethod<&Mathf_MaxFloat, &Single_Class, &Single_Class>("Max", kMethodStatic, &Single_Class);
        MethodRecord s_MinInt = MakeMathMethod<&Mathf_MinInt, &Int32_Class, &Int32_Class>("Min", kMethodStatic, &Int32_Class);
        MethodRecord s_MaxInt = MakeMathMethod<&Mathf_MaxInt, &Int32_Class, &Int32_Class>("Max", kMethodStatic, &Int32_Class);
        MethodRecord s_LerpFloat =
            MakeMathMethod<&Mathf_LerpFloat, &Single_Class, &Single_Class, &Single_Class>("Lerp", kMethodStatic, &Single_Class);
    }

    float Mathf_ReadEpsilon()
    {
        StaticConstructorGuard(&Mathf_Class);
        float epsilon = MathfStatics()->Epsilon;
        MemoryBarrier();
        return epsilon;
    }

    int32_t Mathf_Abs_Int(void*, int32_t value, const MethodRecord*)
    {
        // Two's complement without an overflow check: the smallest int is its own absolute value.
        return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
    }

    float Mathf_Abs(void*, float f, const MethodRecord*) { return std::fabs(f); }

    float Mathf_Sqrt(void*, float f, const MethodRecord*) { return std::sqrt(f); }

    float Mathf_Sin(void*, float f, const MethodRecord*) { return static_cast<float>(std::sin(static_cast<double>(f))); }

    float Mathf_Cos(void*, float f, const MethodRecord*) { return static_cast<float>(std::cos(static_cast<double>(f))); }

    float Mathf_Tan(void*, float f, const MethodRecord*) { return static_cast<float>(std::tan(static_cast<double>(f))); }

    float Mathf_Acos(void*, float f, const MethodRecord*) { return static_cast<float>(std::acos(static_cast<double>(f))); }

    float Mathf_Pow(void*, float f, float p, const MethodRecord*)
    {
        return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
    }

    float Mathf_Log(void*, float f, const MethodRecord*) { return static_cast<float>(std::log(static_cast<double>(f))); }

    float Mathf_Log_Base(void*, float f, float p, const MethodRecord*)
    {
        double quotient = std::log(static_cast<double>(f)) / std::log(static_cast<double>(p));
        if (quotient == 0.0)
            quotient = 0.0;
        return static_cast<float>(quotient);
    }

    float Mathf_Ceil(void*, float f, const MethodRecord*) { return std::ceil(f); }

    float Mathf_Floor(void*, float f, const MethodRecord*) { return std::floor(f); }

    float Mathf_Round(void*, float f, const MethodRecord*) { return static_cast<float>(RoundTiesToEven(f)); }

    int32_t Mathf_CeilToInt(void*, float f, const MethodRecord*) { return SaturateToInt32(std::ceil(f)); }

    int32_t Mathf_FloorToInt(void*, float f, const MethodRecord*) { return SaturateToInt32(std::floor(f)); }

    int32_t Mathf_RoundToInt(void*, float f, const MethodRecord*) { return SaturateToInt32(RoundTiesToEven(f)); }

    float Mathf_Sign(void*, float f, const MethodRecord*) { return f >= 0.0f ? 1.0f : -1.0f; }

    int32_t Mathf_Clamp_Int(void*, int32_t value, int32_t min, int32_t max, const MethodRecord*)
    {
        return value < min ? min : (value > max ? max : value);
    }

    float Mathf_Clamp01(void*, float value, const MethodRecord*)
    {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }

    float Mathf_Min_Array(void*, ManagedArray* values, const MethodRecord*) { return WalkArray<&Less>(values); }

    float Mathf_Max_Array(void*, ManagedArray* values, const MethodRecord*) { return WalkArray<&Greater>(values); }

    float Mathf_SmoothStep(void*, float from, float to, float t, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        t = Mathf_Clamp01(nullptr, t, nullptr);
        t = t * (t * (t * -2.0f)) + t * (t * 3.0f);
        return to * t + from * (1.0f - t);
    }

    ManagedBool Mathf_Approximately(void*, float a, float b, const MethodRecord*)
    {
        float epsilon = Mathf_ReadEpsilon();
        float larger = Mathf_MaxFloat(nullptr, std::fabs(a), std::fabs(b), nullptr);
        float tolerance = Mathf_MaxFloat(nullptr, kApproximatelyRelative * larger, epsilon * kApproximatelyEpsilonFactor, nullptr);
        return std::fabs(b - a) < tolerance ? 1 : 0;
    }

    int64_t Mathf_RandomToLong(void*, ManagedObjectHeader* r, const MethodRecord*)
    {
        ManagedArray* bytes = NewManagedArray(ArrayClassOf(&Byte_Class), 8);
        VirtualCall<void, ManagedArray*>(kSlotRandomNextBytes, r, bytes);
        // The class library's byte conversion: little-endian, from index 0.
        uint64_t value = 0;
        for (int32_t i = 7; i >= 0; --i)
            value = (value << 8) | ArrayElement<uint8_t>(bytes, i);
        return static_cast<int64_t>(value & 0x7FFFFFFFFFFFFFFFull);
    }

    float Mathf_ClampFloat(void*, float value, float min, float max, const MethodRecord*)
    {
        return value < min ? min : (value > max ? max : value);
    }

    float Mathf_MinFloat(void*, float a, float b, const MethodRecord*) { return a < b ? a : b; }

    float Mathf_MaxFloat(void*, float a, float b, const MethodRecord*) { return a > b ? a : b; }

    int32_t Mathf_MinInt(void*, int32_t a, int32_t b, const MethodRecord*) { return a >= b ? b : a; }

    int32_t Mathf_MaxInt(void*, int32_t a, int32_t b, const MethodRecord*) { return a <= b ? b : a; }

    float Mathf_LerpFloat(void*, float a, float b, float t, const MethodRecord*)
    {
        StaticConstructorGuard(&Mathf_Class);
        return (b - a) * Mathf_Clamp01(nullptr, t, nullptr) + a;
    }

    void DefineMathfClasses(ManagedImage* image)
    {
        ManagedClassBuilder(image, FloatLimits_Class, "VexelEngine", "FloatLimits", &::Object_Class, sizeof(ManagedObjectHeader))
            .Sealed()
            .Abstract()
            .StaticField("minNormal", offsetof(FloatLimits_Statics, minNormal), kTypeR4, &Single_Class)
            .StaticSize(sizeof(FloatLimits_Statics))
            .StaticConstructor(s_FloatLimitsCctor);

        // An empty structure still has one byte, as the compiled code's layout gives it.
        ManagedClassBuilder(image, Mathf_Class, "VexelEngine", "Mathf", &ValueType_Class, 0)
            .ValueType(1)
            .StaticField("Epsilon", offsetof(Mathf_Statics, Epsilon), kTypeR4, &Single_Class, kFieldAttrPublic | kFieldAttrInitOnly)
            .StaticSize(sizeof(Mathf_Statics))
            .StaticConstructor(s_Cctor)
            .Method(s_AbsInt)
            .Method(s_Abs)
            .Method(s_Sqrt)
            .Method(s_Sin)
            .Method(s_Cos)
            .Method(s_Tan)
            .Method(s_Acos)
            .Method(s_Pow)
            .Method(s_Log)
            .Method(s_LogBase)
            .Method(s_Ceil)
            .Method(s_Floor)
            .Method(s_Round)
            .Method(s_CeilToInt)
            .Method(s_FloorToInt)
            .Method(s_RoundToInt)
            .Method(s_Sign)
            .Method(s_ClampInt)
            .Method(s_Clamp01)
            .Method(s_MinArray)
            .Method(s_MaxArray)
            .Method(s_SmoothStep)
            .Method(s_Approximately)
            .Method(s_RandomToLong)
            .Method(s_ClampFloat)
            .Method(s_MinFloat)
            .Method(s_MaxFloat)
            .Method(s_MinInt)
            .Method(s_MaxInt)
            .Method(s_LerpFloat);
    }
}
